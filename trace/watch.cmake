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
  # The copy lies in the build folder: a header that the source includes
  # from its own folder is looked for there as well.
  cmake_path(GET source PARENT_PATH folder)
  target_compile_options(${name} PRIVATE -iquote ${folder})
  target_compile_options(${name} PRIVATE -include ${watched}.hpp)
  target_link_options(${name} PRIVATE -Wl,--export=watch_record -Wl,--export=watch_layout)
  set_property(SOURCE ${watched}.cpp APPEND PROPERTY OBJECT_DEPENDS ${watched}.hpp ${TRACE_RUNTIME})
endfunction()
