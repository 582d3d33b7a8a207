# SPDX-License-Identifier: MIT
# The manual pages: configured with the project's facts, installed
# compressed into section 1 of the manual, or on Windows, which has no man,
# rendered as plain text.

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
# into section 1 of the manual, or on Windows rendered by groff as plain
# text, `name`.txt. A page that serves several programs is installed once,
# under its own name; the others get a link to it, or on Windows a copy.
function(install_manual name page)
  if(CMAKE_SYSTEM_NAME STREQUAL "WASI") # the page tells what each program does
    return()
  endif()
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

# Configures and installs the pages of `programs`, each of which names its
# page's source in the target property PROGRAM_MANUAL_SOURCE, and sets their
# PROGRAM_MANUAL to the page as built, in man/ of the build folder. A page
# may use @PROJECT_NAME@, @PROJECT_VERSION@, @RELEASE_DATE@,
# @WINDOWS_FOLDER@, and @SEE_ALSO@ and @SEE_ALSO_TEXT@: its references to
# the other pages, for man and for the Windows text files.
function(install_manuals programs)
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
endfunction()
