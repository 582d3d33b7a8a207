# SPDX-License-Identifier: MIT
# Fails if a WebAssembly program was built from a header or linked from a
# file that is not WASI's own: the host's headers and libraries are for
# another target, and may compile or link by chance.
#
#   cmake -DBUILD_DIR=... -DNINJA=... -DALLOWED=dir;dir... -DMAPS=map;map... -P wasi-files.cmake
#
# The headers are those that ninja recorded from the compiler's dependency
# files; the linked files are those that the linker's maps name. Each must
# lie in one of the ALLOWED folders.
execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -t deps OUTPUT_VARIABLE deps RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "ninja -t deps failed in ${BUILD_DIR}")
endif()
string(REGEX MATCHALL "\n    [^\n]+" headers "${deps}")
set(linked "")
foreach(map IN LISTS MAPS)
  # The input column: an object, or an archive with its member in brackets,
  # then a colon where a symbol follows.
  file(STRINGS ${map} lines REGEX " [^ (]+\\.(a|o|obj)(\\(|:|$)")
  list(REMOVE_DUPLICATES lines)
  foreach(line IN LISTS lines)
    string(REGEX MATCH " [^ (]+\\.(a|o|obj)(\\(|:|$)" file "${line}")
    string(REGEX REPLACE "^ |[(:]$" "" file "${file}")
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${BUILD_DIR})
    list(APPEND linked ${file})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES linked)
set(strays "")
set(count 0)
foreach(file IN LISTS headers linked)
  string(STRIP "${file}" file)
  math(EXPR count "${count} + 1")
  set(allowed FALSE)
  foreach(folder IN LISTS ALLOWED)
    cmake_path(IS_PREFIX folder "${file}" NORMALIZE inside)
    if(inside)
      set(allowed TRUE)
      break()
    endif()
  endforeach()
  if(NOT allowed)
    list(APPEND strays ${file})
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "no header or linked file was recorded in ${BUILD_DIR}: build it first")
endif()
list(REMOVE_DUPLICATES strays)
if(strays)
  list(JOIN strays "\n  " strays)
  message(FATAL_ERROR "these files are not WASI's:\n  ${strays}")
endif()
message(STATUS "${count} headers and linked files, all WASI's or the project's")
