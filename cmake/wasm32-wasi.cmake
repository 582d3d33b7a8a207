# SPDX-License-Identifier: MIT
# Builds WebAssembly command modules for WASI with Debian's clang 14 and its
# WASI libraries (wasi-libc, libc++-14-dev-wasm32, libc++abi-14-dev-wasm32,
# libclang-rt-14-dev-wasm32).
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
# Platform/WASI.cmake, which CMake lacks.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})

set(wasi_include /usr/include/wasm32-wasi)
set(wasi_lib /usr/lib/wasm32-wasi)

# The compiler and the libraries, found before CMake looks for any tool of
# its own: should one be missing, configuring stops here, before anything is
# cached.
find_program(WASI_CLANG clang++-14 NO_CACHE)
if(NOT WASI_CLANG OR NOT EXISTS ${wasi_lib}/libc++.a OR NOT EXISTS ${wasi_lib}/libc.a)
  message(FATAL_ERROR "The WebAssembly toolchain is not installed: clang++-14 and the wasm32-wasi "
                      "libraries are needed. Install the extras (bash .ci/install-extras, as root or "
                      "through sudo), or just clang-14, wasi-libc, libc++-14-dev-wasm32, "
                      "libc++abi-14-dev-wasm32 and libclang-rt-14-dev-wasm32, and configure again.")
endif()
set(CMAKE_CXX_COMPILER ${WASI_CLANG})
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)

# The sysroot holds WASI's folders alone. With /usr as the sysroot, clang
# would also search the host's /usr/include and /usr/include/c++/v1, and a
# header that WASI lacks, or the host's libc++, would be taken from there.
set(CMAKE_SYSROOT ${CMAKE_BINARY_DIR}/wasi-sysroot)
file(MAKE_DIRECTORY ${CMAKE_SYSROOT}/include ${CMAKE_SYSROOT}/lib)
file(CREATE_LINK ${wasi_include} ${CMAKE_SYSROOT}/include/wasm32-wasi SYMBOLIC)
file(CREATE_LINK ${wasi_lib} ${CMAKE_SYSROOT}/lib/wasm32-wasi SYMBOLIC)

# libc++ for WASI is built without exceptions. The programs are downloaded
# by whoever opens them, so they are made as small as clang makes them, and
# stripped. The stack that a program's arrays and locals take is 8 MiB, as
# Linux gives a program, and lies first in its memory: a recursion too deep
# then stops the program, as a native one's faults, where the stack's
# default place below the data would let it write over them.
set(CMAKE_CXX_FLAGS_INIT -fno-exceptions)
# MinSizeRel keeps CMake's -Os. Measured once wasm-opt -Oz has run,
# clang's -Oz makes the calculators larger, by 0.1 KiB compressed, and the
# other programs smaller by at most 0.25 KiB: the calculators' visits are
# the heaviest.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--gc-sections -Wl,--strip-all -Wl,--stack-first -Wl,-z,stack-size=8388608")

# The copies of the programs' sources that the page watches are made with
# the commands that compile them (trace/rewriter/watch.py).
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
