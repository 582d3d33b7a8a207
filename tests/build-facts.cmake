# SPDX-License-Identifier: MIT
# Writes what the tests and the benchmark know of this build, in the build
# tree: build.hpp for C++, and facts.json, the same facts, for the page's
# tests in JavaScript. They are its folders and names, its options, the
# release time, the programs as add_program() declares them, where each of
# the tools in `test_tools` is, found here, or why it is missing, and the
# browsers of `page_browsers`.

# Sets `out` to `text` as a C++ string literal, which is a JSON string too.
function(cxx_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\r" "\\r" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

set(facts "// Made by the build (tests/build-facts.cmake): what the tests and the benchmark know of it.
#pragma once

namespace build {
")
set(json "{\n")
foreach(pair IN ITEMS source_dir:PROJECT_SOURCE_DIR binary_dir:CMAKE_BINARY_DIR project_name:PROJECT_NAME
                      project_title:PROJECT_TITLE version:PROJECT_VERSION windows_package:WINDOWS_PACKAGE
                      windows_build_dir:WINDOWS_BUILD_DIR web_package:WEB_PACKAGE web_build_dir:WEB_BUILD_DIR
                      forms_dir:FORMS_DIR cmake:CMAKE_COMMAND cpack:CMAKE_CPACK_COMMAND
                      ninja:CMAKE_MAKE_PROGRAM cxx:CMAKE_CXX_COMPILER)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 name)
  list(GET pair 1 fact)
  cxx_string(value "${${fact}}")
  string(APPEND facts "inline constexpr const char *${name} = ${value};\n")
  string(APPEND json "  \"${name}\": ${value},\n")
endforeach()
foreach(fact IN ITEMS STATIC_PROGRAMS REQUIRE_TEST_TOOLS RELEASE_CHECKS)
  string(TOLOWER ${fact} name)
  string(APPEND facts "inline constexpr bool ${name} = $<BOOL:${${fact}}>;\n")
  string(APPEND json "  \"${name}\": $<IF:$<BOOL:${${fact}}>,true,false>,\n")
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
// first prompt; and the other of its pair, if it has one
// (finish_programs()).
#define BUILD_PROGRAMS")
string(APPEND json "  \"programs\": [")
get_property(programs GLOBAL PROPERTY PROGRAMS)
set(separator "")
foreach(program IN LISTS programs)
  set(row "{\"${program}\", \"$<TARGET_FILE:${program}>\"")
  string(APPEND json "${separator}\n    {\"name\": \"${program}\", \"path\": \"$<TARGET_FILE:${program}>\"")
  set(separator ",")
  foreach(fact IN ITEMS source:PROGRAM_SOURCE manual:PROGRAM_MANUAL description:PROGRAM_DESCRIPTION
                        input:PROGRAM_INPUT first_prompt:PROGRAM_FIRST_PROMPT pair:PROGRAM_PAIR)
    string(REPLACE ":" ";" fact ${fact})
    list(GET fact 0 name)
    list(GET fact 1 property)
    get_target_property(value ${program} ${property})
    cxx_string(value "${value}")
    string(APPEND row ", ${value}")
    string(APPEND json ", \"${name}\": ${value}")
  endforeach()
  string(APPEND facts " \\\n\t${row}},")
  string(APPEND json "}")
endforeach()
string(APPEND facts "

// The tools that some tests need: name, Debian package, path (\"\" if it
// was not found), and why a test that needs it cannot run (\"\" if it
// can).
#define BUILD_TOOLS")
string(APPEND json "\n  ],\n  \"tools\": {")
set(separator "")
foreach(pair IN LISTS test_tools)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 tool)
  list(GET pair 1 package)
  string(MAKE_C_IDENTIFIER "TOOL_${tool}" var)
  find_program(${var} ${tool} PATHS /usr/lib/wine)
  set(path "")
  set(missing "${tool} is not installed (Debian: ${package})")
  if(${var})
    set(path ${${var}})
    set(missing "")
  endif()
  set(missing_${tool} "${missing}")
  string(APPEND facts " \\\n\t{\"${tool}\", \"${package}\", \"${path}\", \"${missing}\"},")
  string(APPEND json "${separator}\n    \"${tool}\": {\"package\": \"${package}\", \"path\": \"${path}\", \"missing\": \"${missing}\"}")
  set(separator ",")
endforeach()
string(APPEND facts "

// The browsers that show the web page in the tests: as the tests name
// them, as the tool that runs it, and as puppeteer names it.
#define BUILD_BROWSERS")
string(APPEND json "\n  },\n  \"browsers\": [")
set(separator "")
foreach(browser IN LISTS page_browsers)
  string(REPLACE ":" ";" browser ${browser})
  list(GET browser 0 name)
  list(GET browser 1 tool)
  list(GET browser 2 puppeteer)
  string(APPEND facts " \\\n\t{\"${name}\", \"${tool}\", \"${puppeteer}\"},")
  string(APPEND json "${separator}\n    {\"name\": \"${name}\", \"tool\": \"${tool}\", \"puppeteer\": \"${puppeteer}\"}")
  set(separator ",")
endforeach()
string(APPEND facts "\n")
# The typist, which types at a native program on a Linux terminal for the
# page's tests (support/typist.cpp).
string(APPEND json "\n  ],\n  \"typist\": \"$<TARGET_FILE:typist>\"\n}\n")
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/build.hpp CONTENT "${facts}")
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/facts.json CONTENT "${json}")
