# SPDX-License-Identifier: MIT
# Builds WebAssembly command modules for WASI with Debian's clang 14 and its
# WASI sysroot (wasi-libc, libc++-14-dev-wasm32, libc++abi-14-dev-wasm32,
# libclang-rt-14-dev-wasm32).
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)

# The compiler and the sysroot, found before CMake looks for any tool of its
# own: should one be missing, configuring stops here, before anything is
# cached.
find_program(WASI_CLANG clang++-14 NO_CACHE)
if(NOT WASI_CLANG OR NOT EXISTS /usr/lib/wasm32-wasi/libc++.a OR NOT EXISTS /usr/lib/wasm32-wasi/libc.a)
  message(FATAL_ERROR "The WebAssembly toolchain is not installed: clang++-14 and the wasm32-wasi "
                      "libraries are needed. Install the extras (bash .ci/install-extras, as root or "
                      "through sudo), or just clang-14, wasi-libc, libc++-14-dev-wasm32, "
                      "libc++abi-14-dev-wasm32 and libclang-rt-14-dev-wasm32, and configure again.")
endif()
set(CMAKE_CXX_COMPILER ${WASI_CLANG})
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_SYSROOT /usr)
# libc++ for WASI is built without exceptions. The programs are downloaded
# by whoever opens them, so they are made as small as clang makes them, and
# stripped.
set(CMAKE_CXX_FLAGS_INIT -fno-exceptions)
set(CMAKE_CXX_FLAGS_MINSIZEREL_INIT "-Oz -DNDEBUG")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--gc-sections -Wl,--strip-all")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
