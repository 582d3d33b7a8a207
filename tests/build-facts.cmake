# SPDX-License-Identifier: MIT
# Writes build.hpp, in the build tree, which holds what the tests and the
# benchmark know of this build: its folders and names, its options, the
# release time, the programs as add_program() declares them, and where
# each of the tools in `test_tools` is, found here.

# Sets `out` to `text` as a C++ string literal.
function(cxx_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

set(facts "// Made by the build (tests/build-facts.cmake): what the tests and the benchmark know of it.
#pragma once

namespace build {
")
foreach(pair IN ITEMS source_dir:PROJECT_SOURCE_DIR binary_dir:CMAKE_BINARY_DIR project_name:PROJECT_NAME
                      project_title:PROJECT_TITLE version:PROJECT_VERSION windows_package:WINDOWS_PACKAGE
                      windows_build_dir:WINDOWS_BUILD_DIR web_package:WEB_PACKAGE web_build_dir:WEB_BUILD_DIR
                      cmake:CMAKE_COMMAND cpack:CMAKE_CPACK_COMMAND)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 name)
  list(GET pair 1 fact)
  cxx_string(value "${${fact}}")
  string(APPEND facts "inline constexpr const char *${name} = ${value};\n")
endforeach()
foreach(fact IN ITEMS STATIC_PROGRAMS REQUIRE_TEST_TOOLS RELEASE_CHECKS)
  string(TOLOWER ${fact} name)
  string(APPEND facts "inline constexpr bool ${name} = $<BOOL:${${fact}}>;\n")
endforeach()
# The release time that the artifacts carry, and whether it was taken from
# SOURCE_DATE_EPOCH rather than from packaging/changelog.
string(APPEND facts "inline constexpr long long release_time = ${RELEASE_TIME};\n")
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  string(APPEND facts "inline constexpr bool release_time_from_environment = true;\n")
else()
  string(APPEND facts "inline constexpr bool release_time_from_environment = false;\n")
endif()
string(APPEND facts "} // namespace build

// Whether the package's own checks run, for #if.
#define BUILD_RELEASE_CHECKS $<BOOL:${RELEASE_CHECKS}>

// The programs, as their add_program() calls declare them: name,
// executable, source, manual page (as built), description, typical input,
// first prompt.
#define BUILD_PROGRAMS")
get_property(programs GLOBAL PROPERTY PROGRAMS)
foreach(program IN LISTS programs)
  set(row "{\"${program}\", \"$<TARGET_FILE:${program}>\"")
  foreach(fact IN ITEMS PROGRAM_SOURCE PROGRAM_MANUAL PROGRAM_DESCRIPTION PROGRAM_INPUT PROGRAM_FIRST_PROMPT)
    get_target_property(value ${program} ${fact})
    cxx_string(value "${value}")
    string(APPEND row ", ${value}")
  endforeach()
  string(APPEND facts " \\\n\t${row}},")
endforeach()
string(APPEND facts "

// The tools that some tests need: name, Debian package, path (\"\" if it
// was not found).
#define BUILD_TOOLS")
foreach(pair IN LISTS test_tools)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 tool)
  list(GET pair 1 package)
  string(MAKE_C_IDENTIFIER "TOOL_${tool}" var)
  find_program(${var} ${tool} PATHS /usr/lib/wine)
  set(path "")
  if(${var})
    set(path ${${var}})
  endif()
  string(APPEND facts " \\\n\t{\"${tool}\", \"${package}\", \"${path}\"},")
endforeach()
string(APPEND facts "\n")
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/build.hpp CONTENT "${facts}")
