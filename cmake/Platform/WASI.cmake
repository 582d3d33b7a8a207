# SPDX-License-Identifier: MIT
# What CMake knows of the WASI platform, which it does not ship: a program
# is a WebAssembly module, named .wasm, and libraries are static archives.
# The toolchain file (wasm32-wasi.cmake) puts this folder on the module
# path, where CMake looks for a platform before its own.
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
set(CMAKE_STATIC_LIBRARY_PREFIX lib)
set(CMAKE_STATIC_LIBRARY_SUFFIX .a)
set(CMAKE_FIND_LIBRARY_PREFIXES lib)
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
