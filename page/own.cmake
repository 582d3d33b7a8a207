# SPDX-License-Identifier: MIT
# A page of a teacher's own programs, which the top CMakeLists.txt includes
# in place of the project's when OWN_PAGE names their list: each program is
# declared with add_program(), as the project's are, and so built and shown
# as they are. page/make-page.py writes the list, as JSON:
#
#   {"title": "...", "programs": [{"name": "...", "source": "...",
#                                  "description": "...", "pair": "..."}]}
#
# An empty title leaves the page its own. A program's pair is the other
# program that it is shown beside, or empty; two programs that name each
# other are a pair (PROGRAM_PAIR, as finish_programs() sets it for the
# project's). A teacher's program has no manual page and no typical input:
# the web page needs neither.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "WASI")
  message(FATAL_ERROR "OWN_PAGE is for a WebAssembly build: configure with the web preset")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${OWN_PAGE})
file(READ ${OWN_PAGE} own)
string(JSON title GET "${own}" title)
if(NOT title STREQUAL "")
  set(PAGE_TITLE "${title}")
endif()
string(JSON count LENGTH "${own}" programs)
if(count EQUAL 0)
  message(FATAL_ERROR "${OWN_PAGE} lists no program")
endif()
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  foreach(field IN ITEMS name source description pair)
    string(JSON ${field} GET "${own}" programs ${i} ${field})
  endforeach()
  add_program(${name} SOURCE "${source}" DESCRIPTION "${description}")
  set_target_properties(${name} PROPERTIES PROGRAM_PAIR "${pair}")
endforeach()
