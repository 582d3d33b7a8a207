# SPDX-License-Identifier: MIT
# The interface target `hardening`, which add_program() links: the
# hardening that Debian's dpkg-buildflags applies with hardening=+all.
# Stack protector and stack clash protection, control-flow protection,
# relocations read-only and bound at start, and fortified library calls,
# which need the optimiser; position-independent executables are
# add_program()'s, with the static linking. The linker hears of the stack
# protector too: where the C library lacks its runtime (MinGW), the compiler
# then links libssp.
add_library(hardening INTERFACE)
# WebAssembly keeps the call stack and its return addresses out of the
# linear memory that a program's arrays live in, and checks the target of
# every indirect call: these protections are for native code, and WASI's C
# library has no stack protector's runtime.
if(CMAKE_SYSTEM_NAME STREQUAL "WASI")
  return()
endif()
target_compile_options(hardening INTERFACE -fstack-protector-strong)
# Stack clash and control-flow protection exist for some targets only.
include(CheckCXXCompilerFlag)
foreach(flag IN ITEMS -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "HAVE${flag}" have)
  check_cxx_compiler_flag(${flag} ${have})
  if(${have})
    target_compile_options(hardening INTERFACE ${flag})
  endif()
endforeach()
target_compile_definitions(hardening INTERFACE $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
target_link_options(hardening INTERFACE -fstack-protector-strong)
if(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
  target_link_options(hardening INTERFACE LINKER:-z,relro LINKER:-z,now)
endif()
