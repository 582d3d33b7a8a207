# SPDX-License-Identifier: MIT
# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# Every MinGW-w64 tool the build uses, found before CMake looks for any tool
# of its own: should one be missing, configuring stops here, before the
# host's strip or linker could be cached in its place and outlive the
# install that mends it.
set(mingw_missing "")
foreach(tool IN ITEMS g++ windres ar ranlib strip objcopy)
  string(TOUPPER "MINGW_${tool}" var)
  string(REPLACE "+" "X" var ${var})
  find_program(${var} x86_64-w64-mingw32-${tool} NO_CACHE)
  if(NOT ${var})
    list(APPEND mingw_missing x86_64-w64-mingw32-${tool})
  endif()
endforeach()
if(mingw_missing)
  list(JOIN mingw_missing ", " mingw_missing)
  message(FATAL_ERROR "MinGW-w64 is not installed: ${mingw_missing} not found. "
                      "Install the extras (bash .ci/install-extras, as root or through sudo), "
                      "or just g++-mingw-w64-x86-64, and configure again.")
endif()
set(CMAKE_CXX_COMPILER ${MINGW_GXX})
set(CMAKE_RC_COMPILER ${MINGW_WINDRES})
# Forced, so that they also mend a build folder whose cache holds the
# host's tools from an earlier configure.
set(CMAKE_AR ${MINGW_AR} CACHE FILEPATH "Archiver" FORCE)
set(CMAKE_RANLIB ${MINGW_RANLIB} CACHE FILEPATH "Archive indexer" FORCE)
set(CMAKE_STRIP ${MINGW_STRIP} CACHE FILEPATH "Strip" FORCE)
set(CMAKE_OBJCOPY ${MINGW_OBJCOPY} CACHE FILEPATH "Object copier" FORCE)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
# Build tools (groff) come from the host; libraries and headers from the target.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
