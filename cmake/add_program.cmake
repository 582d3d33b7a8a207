# SPDX-License-Identifier: MIT
# add_program(), with which each program's folder declares it, and
# finish_programs(), which the top CMakeLists.txt calls once they all are.
# Everything that concerns all the programs takes the list from the global
# property PROGRAMS that add_program() fills, in the order of the
# add_subdirectory() lines.
include(CheckPIESupported)
check_pie_supported()

# add_program(<name> SOURCE <file> MANUAL <page> DESCRIPTION <text>
#             [INPUT <text>] [FIRST_PROMPT <text>] [ORACLE_INPUTS <text>...])
# Adds program <name>, built from <file> into an executable of that name,
# warning-free, hardened, linked statically where STATIC_PROGRAMS says so,
# the same bytes from every build of the same source, and installed with
# its manual page <page>, which may serve several programs. <text> of
# DESCRIPTION says in a few words what the program does, for the package,
# the Windows file properties and Start here.cmd. The tests and the
# benchmark learn of it too: INPUT is a typical run's whole input, with
# which the program ends normally, and FIRST_PROMPT what it writes before
# its first read; a program that reads nothing has neither. ORACLE_INPUTS
# are the whole inputs of the runs on which a debugger judges the web
# page's record of the program (trace/tests/oracle.py): by default, INPUT's
# run alone, or for a program without INPUT, a run on empty input. A
# WebAssembly build installs no manual page, as the web page tells what
# each program does: there MANUAL may be left out, as a teacher's own
# programs leave it (page/own.cmake).
function(add_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SOURCE;MANUAL;DESCRIPTION;INPUT;FIRST_PROMPT" "ORACLE_INPUTS")
  set(needed SOURCE DESCRIPTION)
  if(NOT CMAKE_SYSTEM_NAME STREQUAL "WASI")
    list(APPEND needed MANUAL)
  endif()
  foreach(required IN LISTS needed)
    if(NOT DEFINED arg_${required})
      message(FATAL_ERROR "add_program(${name}): ${required} is missing")
    endif()
  endforeach()
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "add_program(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  set_property(GLOBAL APPEND PROPERTY PROGRAMS ${name})
  cmake_path(ABSOLUTE_PATH arg_SOURCE)
  if(NOT DEFINED arg_ORACLE_INPUTS)
    string(REPLACE ";" "\\;" arg_ORACLE_INPUTS "${arg_INPUT}") # one run: a ";" in it splits nothing
  endif()

  if(CMAKE_SYSTEM_NAME STREQUAL "WASI")
    # The web page shows the program run: the steps of each answer in
    # order, where it waits, and its values (trace/).
    watch_program(${name} ${arg_SOURCE})
  else()
    add_executable(${name} ${arg_SOURCE})
  endif()
  target_link_libraries(${name} PRIVATE warnings hardening)
  # Nothing of the machine reaches the program: the source folder is named
  # relative, should a path ever reach an object (__FILE__, debug
  # information), and the linker, which stamps a Windows program with a
  # link time, takes the release time as SOURCE_DATE_EPOCH.
  target_compile_options(${name} PRIVATE -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
  set_property(TARGET ${name} PROPERTY CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${RELEASE_TIME})
  if(CMAKE_SYSTEM_NAME STREQUAL "WASI")
    # A WebAssembly module is linked whole, with nothing to place: neither
    # static nor position-independent applies. wasm-opt then makes it
    # smaller, doing the same.
    set_property(TARGET ${name} PROPERTY SUFFIX .wasm)
    # The C library's support for long double, where the program's object
    # asks for it (long-double.cmake, which the link runs first).
    set(long_double ${CMAKE_CURRENT_BINARY_DIR}/${name}.long-double)
    add_custom_command(TARGET ${name} PRE_LINK
      COMMAND ${CMAKE_COMMAND} "-DOBJECTS=$<TARGET_OBJECTS:${name}>" -DOUTPUT=${long_double}
              -P ${PROJECT_SOURCE_DIR}/cmake/long-double.cmake VERBATIM)
    target_link_options(${name} PRIVATE @${long_double})
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${WASM_OPT} -Oz $<TARGET_FILE:${name}> -o $<TARGET_FILE:${name}> VERBATIM)
  elseif(STATIC_PROGRAMS AND CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
    # A static PIE, which relocates itself at start: packed relative
    # relocations, and no unused sections to relocate, keep that work small.
    # CMake's own PIE flags are left out, as its -pie would undo -static-pie.
    target_compile_options(${name} PRIVATE -fPIE -ffunction-sections -fdata-sections)
    target_link_options(${name} PRIVATE -static-pie LINKER:--gc-sections LINKER:-z,pack-relative-relocs)
  else()
    set_property(TARGET ${name} PROPERTY POSITION_INDEPENDENT_CODE ON)
    if(STATIC_PROGRAMS)
      target_link_options(${name} PRIVATE -static)
    endif()
  endif()

  # The .comment section that a linked ELF program gathers names the
  # compilers that built each of its objects, which it does not need at run
  # time; Debian's packaging strips it, and so does this. A Windows program
  # carries the version information that Explorer shows, and a manifest.
  if(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:${name}> VERBATIM)
  elseif(WIN32)
    set(NAME ${name})
    set(DESCRIPTION ${arg_DESCRIPTION})
    set(MANIFEST ${PROJECT_SOURCE_DIR}/packaging/windows/program.manifest)
    string(REPLACE "." "," VERSION_COMMAS "${PROJECT_VERSION},0")
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${name}.rc @ONLY)
    target_sources(${name} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc)
    set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc APPEND PROPERTY OBJECT_DEPENDS ${MANIFEST})
  endif()
  # A program that holds the libraries it links (Windows, WebAssembly) has
  # notices of them; the linker's map says what of them went in, which the
  # notices must name.
  if(WIN32 OR CMAKE_SYSTEM_NAME STREQUAL "WASI")
    target_link_options(${name} PRIVATE LINKER:-Map=${CMAKE_CURRENT_BINARY_DIR}/${name}.map)
  endif()

  install(TARGETS ${name})
  if(DEFINED arg_MANUAL)
    cmake_path(ABSOLUTE_PATH arg_MANUAL)
  endif()
  set_target_properties(${name} PROPERTIES PROGRAM_SOURCE ${arg_SOURCE} PROGRAM_MANUAL_SOURCE "${arg_MANUAL}"
    PROGRAM_DESCRIPTION "${arg_DESCRIPTION}" PROGRAM_INPUT "${arg_INPUT}" PROGRAM_FIRST_PROMPT "${arg_FIRST_PROMPT}"
    PROGRAM_ORACLE_INPUTS "${arg_ORACLE_INPUTS}")
endfunction()

# Once all the programs are declared: installs their manual pages; pairs
# the programs; and writes programs.txt in the build folder, each program's
# path relative to it, a line each, which .ci/reproducible reads.
#
# Two programs built from sources of one folder, and no others, are a
# pair: one program built twice, in two ways. Each names the other in its
# property PROGRAM_PAIR (empty for a program without a pair), which the web
# page and the tests read.
function(finish_programs)
  get_property(programs GLOBAL PROPERTY PROGRAMS)
  install_manuals("${programs}")
  foreach(program IN LISTS programs)
    get_target_property(source ${program} PROGRAM_SOURCE)
    cmake_path(GET source PARENT_PATH folder)
    set(others "")
    foreach(other IN LISTS programs)
      get_target_property(other_source ${other} PROGRAM_SOURCE)
      cmake_path(GET other_source PARENT_PATH other_folder)
      if(NOT other STREQUAL program AND other_folder STREQUAL folder)
        list(APPEND others ${other})
      endif()
    endforeach()
    list(LENGTH others count)
    if(NOT count EQUAL 1)
      set(others "")
    endif()
    set_target_properties(${program} PROPERTIES PROGRAM_PAIR "${others}")
  endforeach()
  set(paths "")
  foreach(program IN LISTS programs)
    string(APPEND paths "$<PATH:RELATIVE_PATH,$<TARGET_FILE:${program}>,${CMAKE_BINARY_DIR}>\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/programs.txt CONTENT "${paths}")
endfunction()
