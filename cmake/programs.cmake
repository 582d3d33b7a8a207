# SPDX-License-Identifier: MIT
# The programs: how each is built, installed and described to the tests.
# Each program's folder declares it with one add_program() call; everything
# that concerns all the programs takes the list from the global property
# PROGRAMS that those calls fill, in the order of the add_subdirectory()
# lines.

# Warnings, for the programs and for the code that tests them.
add_library(warnings INTERFACE)
target_compile_options(warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
  -Wold-style-cast -Wcast-qual -Wformat=2 -Wundef -Wnull-dereference
  -Wimplicit-fallthrough
  "$<$<CXX_COMPILER_ID:GNU>:-Wduplicated-cond;-Wlogical-op;-Wuseless-cast>")

# Hardening, as Debian's dpkg-buildflags applies it with hardening=+all:
# stack protector and stack clash protection, control-flow protection,
# position-independent executables (set by add_program()), relocations
# read-only and bound at start, and fortified library calls, which need the
# optimiser. The linker hears of the stack protector too: where the C
# library lacks its runtime (MinGW), the compiler then links libssp.
include(CheckPIESupported)
check_pie_supported()
add_library(hardening INTERFACE)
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

# Installs `file` (a path) compressed with gzip -9n, as Debian ships manual
# pages and changelogs; -n leaves out the name and time, so the bytes depend
# on the text alone.
function(install_gzipped file destination)
  find_program(GZIP gzip REQUIRED)
  cmake_path(GET file FILENAME name)
  set(copy ${CMAKE_CURRENT_BINARY_DIR}/gz/${name})
  add_custom_command(OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${copy}
    COMMAND ${GZIP} -9nf ${copy}
    DEPENDS ${file} VERBATIM)
  add_custom_target(gzip-${name} ALL DEPENDS ${copy}.gz)
  install(FILES ${copy}.gz DESTINATION ${destination})
endfunction()

# Installs manual page `page` (configured) as program `name`'s: compressed
# into section 1 of the manual, or on Windows, which has no man, rendered by
# groff as plain text, `name`.txt. A page that serves several programs is
# installed once, under its own name; the others get a link to it, or on
# Windows a copy.
function(install_manual name page)
  cmake_path(GET page STEM stem)
  if(NOT WIN32)
    if(name STREQUAL stem)
      install_gzipped(${page} ${CMAKE_INSTALL_MANDIR}/man1)
    else()
      file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/gz)
      file(CREATE_LINK ${stem}.1.gz ${CMAKE_CURRENT_BINARY_DIR}/gz/${name}.1.gz SYMBOLIC)
      install(FILES ${CMAKE_CURRENT_BINARY_DIR}/gz/${name}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endif()
    return()
  endif()
  set(text ${CMAKE_CURRENT_BINARY_DIR}/${stem}.txt)
  if(name STREQUAL stem)
    find_program(GROFF groff REQUIRED)
    add_custom_command(OUTPUT ${text}
      COMMAND ${CMAKE_COMMAND} -DGROFF=${GROFF} -DPAGE=${page} -DTEXT=${text}
              -P ${PROJECT_SOURCE_DIR}/cmake/render-manual.cmake
      DEPENDS ${page} ${PROJECT_SOURCE_DIR}/cmake/render-manual.cmake VERBATIM)
    add_custom_target(render-${name} ALL DEPENDS ${text})
  endif()
  install(FILES ${text} DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME ${name}.txt)
endfunction()

# add_program(<name> SOURCE <file> MANUAL <page> DESCRIPTION <text>
#             [INPUT <text>] [FIRST_PROMPT <text>])
# Adds program <name>, built from <file> into an executable of that name,
# warning-free, hardened, linked statically where STATIC_PROGRAMS says so,
# and installed with its manual page <page>, which may serve several
# programs (finish_programs() installs the pages). <text> of DESCRIPTION
# says in a few words what the program does, for the package, the Windows
# file properties and Start here.cmd. The tests and the benchmark learn of
# it too: INPUT is a typical run's whole input, with which the program ends
# normally, and FIRST_PROMPT what it writes before its first read; a
# program that reads nothing has neither.
function(add_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SOURCE;MANUAL;DESCRIPTION;INPUT;FIRST_PROMPT" "")
  foreach(required IN ITEMS SOURCE MANUAL DESCRIPTION)
    if(NOT DEFINED arg_${required})
      message(FATAL_ERROR "add_program(${name}): ${required} is missing")
    endif()
  endforeach()
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "add_program(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  set_property(GLOBAL APPEND PROPERTY PROGRAMS ${name})

  add_executable(${name} ${arg_SOURCE})
  target_link_libraries(${name} PRIVATE warnings hardening)
  if(STATIC_PROGRAMS AND CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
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
    # The linker's map says what of the runtime libraries went in, for the
    # notices that the program owes.
    target_link_options(${name} PRIVATE LINKER:-Map=${CMAKE_CURRENT_BINARY_DIR}/${name}.map)
    set_target_properties(${name} PROPERTIES PROGRAM_MAP ${CMAKE_CURRENT_BINARY_DIR}/${name}.map)
  endif()

  install(TARGETS ${name})
  cmake_path(ABSOLUTE_PATH arg_MANUAL)
  set_target_properties(${name} PROPERTIES PROGRAM_MANUAL_SOURCE ${arg_MANUAL}
    PROGRAM_DESCRIPTION "${arg_DESCRIPTION}" PROGRAM_INPUT "${arg_INPUT}" PROGRAM_FIRST_PROMPT "${arg_FIRST_PROMPT}")
endfunction()

# Sets `out` to `text` as a C++ string literal.
function(cxx_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# Once all the programs are declared: installs their manual pages, and
# writes what the tests, the benchmark and the release checks know of them.
#
# A page is installed as the build makes it, in man/ of the build folder:
# its source with the project's version and release date, the Windows
# folder's name, and its SEE ALSO references to the other pages, filled in
# (@SEE_ALSO@ for man, @SEE_ALSO_TEXT@ for the Windows text files).
#
# In the build folder, programs.inc holds the rows of a C++ table {name,
# path, manual page, input, first prompt}, and programs.txt each program's
# path relative to the build folder, a line each.
function(finish_programs)
  get_property(programs GLOBAL PROPERTY PROGRAMS)
  set(pages "")
  foreach(program IN LISTS programs)
    get_target_property(source ${program} PROGRAM_MANUAL_SOURCE)
    if(NOT source IN_LIST pages)
      list(APPEND pages ${source})
    endif()
  endforeach()
  set(WINDOWS_FOLDER ${WINDOWS_PACKAGE})
  foreach(page IN LISTS pages)
    set(SEE_ALSO "")
    set(SEE_ALSO_TEXT "")
    foreach(other IN LISTS pages)
      if(NOT other STREQUAL page)
        cmake_path(GET other STEM stem)
        list(APPEND SEE_ALSO ".BR ${stem} (1)")
        list(APPEND SEE_ALSO_TEXT "${stem}.txt")
      endif()
    endforeach()
    list(JOIN SEE_ALSO ",\n" SEE_ALSO)
    list(JOIN SEE_ALSO_TEXT ", " SEE_ALSO_TEXT)
    cmake_path(GET page FILENAME file)
    configure_file(${page} ${CMAKE_BINARY_DIR}/man/${file} @ONLY)
  endforeach()
  foreach(program IN LISTS programs)
    get_target_property(source ${program} PROGRAM_MANUAL_SOURCE)
    cmake_path(GET source FILENAME file)
    set_target_properties(${program} PROPERTIES PROGRAM_MANUAL ${CMAKE_BINARY_DIR}/man/${file})
    install_manual(${program} ${CMAKE_BINARY_DIR}/man/${file})
  endforeach()

  set(rows "// Made by the build from the programs' add_program() calls.\n")
  set(paths "")
  foreach(program IN LISTS programs)
    set(row "{\"${program}\", \"$<TARGET_FILE:${program}>\"")
    foreach(fact IN ITEMS PROGRAM_MANUAL PROGRAM_INPUT PROGRAM_FIRST_PROMPT)
      get_target_property(value ${program} ${fact})
      cxx_string(value "${value}")
      string(APPEND row ", ${value}")
    endforeach()
    string(APPEND rows "${row}},\n")
    string(APPEND paths "$<PATH:RELATIVE_PATH,$<TARGET_FILE:${program}>,${CMAKE_BINARY_DIR}>\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/programs.inc CONTENT "${rows}")
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/programs.txt CONTENT "${paths}")
endfunction()
