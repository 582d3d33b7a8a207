# SPDX-License-Identifier: MIT
# watch_program(<name> <source>), which add_program() calls in a
# WebAssembly build: the program is built from a copy of its source with
# markers that record what ran (rewriter/watch.py), and the copy includes
# the runtime that keeps the record (runtime/watch.hpp). The page reads the
# record through the two names that the program exports.
set(TRACE_DIR ${CMAKE_CURRENT_LIST_DIR})
# The runtime's headers, on which each watched copy depends.
file(GLOB TRACE_RUNTIME CONFIGURE_DEPENDS ${TRACE_DIR}/runtime/*.hpp)
# The rewriter's files, each a part of it: a change to any makes the copies
# anew.
file(GLOB TRACE_REWRITER CONFIGURE_DEPENDS ${TRACE_DIR}/rewriter/*.py)

# How a watched program stops abnormally, as natively (runtime/stops.cpp),
# linked into each: the link puts its functions "__wrap_NAME" in the place
# of NAME, abort() and the library's string conversions, and exports
# watch_stop, which says why it stopped. Its assert() (runtime/wasi/) says
# what glibc's says.
if(CMAKE_SYSTEM_NAME STREQUAL "WASI")
  add_library(watch_stops STATIC ${TRACE_DIR}/runtime/stops.cpp)
  target_link_libraries(watch_stops PRIVATE warnings)
  file(STRINGS ${TRACE_DIR}/runtime/stops.cpp wrapped REGEX "__asm__\\(\"__wrap_[^\"]+\"\\)")
  list(TRANSFORM wrapped REPLACE ".*__asm__\\(\"__wrap_([^\"]+)\"\\).*" "LINKER:--wrap=\\1")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TRACE_DIR}/runtime/stops.cpp)
  target_link_options(watch_stops INTERFACE ${wrapped} LINKER:--export=watch_stop)
  target_include_directories(watch_stops SYSTEM INTERFACE ${TRACE_DIR}/runtime/wasi)
endif()

# clang parses the source for the rewriter with the command that compiles
# the copy, which compile_commands.json gives: the target's own flags,
# defines and include folders. The program's property PROGRAM_WATCHED names
# the description of main's variables that the rewriter writes, for the
# page.
function(watch_program name source)
  set(watched ${CMAKE_CURRENT_BINARY_DIR}/watched/${name})
  add_custom_command(OUTPUT ${watched}.cpp ${watched}.hpp ${watched}.json
    COMMAND ${PYTHON3} ${TRACE_DIR}/rewriter/watch.py ${source} ${watched}.cpp ${watched}.hpp ${watched}.json
            --commands ${CMAKE_BINARY_DIR}/compile_commands.json
    DEPENDS ${source} ${TRACE_REWRITER} ${CMAKE_BINARY_DIR}/compile_commands.json VERBATIM)
  add_executable(${name} ${watched}.cpp)
  set_target_properties(${name} PROPERTIES PROGRAM_WATCHED ${watched}.json)
  target_include_directories(${name} PRIVATE ${TRACE_DIR}/runtime)
  target_link_libraries(${name} PRIVATE watch_stops)
  # The program keeps its asserts, as a build by hand does: a release
  # build's NDEBUG is undone.
  target_compile_options(${name} PRIVATE -UNDEBUG)
  # The copy lies in the build folder: a header that the source includes
  # from its own folder is looked for there as well.
  cmake_path(GET source PARENT_PATH folder)
  target_compile_options(${name} PRIVATE -iquote ${folder})
  # A source of a folder of its own, a teacher's, is named as a build by
  # hand in that folder names it (__FILE__, which a failed assert says):
  # sum.cpp, and no path of this machine.
  cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${source} NORMALIZE in_project)
  if(NOT in_project)
    target_compile_options(${name} PRIVATE -ffile-prefix-map=${folder}/=)
  endif()
  target_compile_options(${name} PRIVATE -include ${watched}.hpp)
  target_link_options(${name} PRIVATE -Wl,--export=watch_record -Wl,--export=watch_layout)
  set_property(SOURCE ${watched}.cpp APPEND PROPERTY OBJECT_DEPENDS ${watched}.hpp ${TRACE_RUNTIME})
endfunction()
