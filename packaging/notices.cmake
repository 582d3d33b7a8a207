# SPDX-License-Identifier: MIT
# cmake -DCOMPILER=x86_64-w64-mingw32-g++ -DPROGRAMS="a;b" -DMAPS="a.map;b.map"
#       -DOUT=THIRD-PARTY-NOTICES.txt -P notices.cmake
# Writes the notices that the statically linked Windows programs owe to the
# code they hold of the MinGW-w64 runtime and of GCC's runtime libraries.
# What they hold is read from the link itself, the linker maps of the
# programs: each archive member and start file that went in. Each is given
# its licence from the copyright files of the Debian packages that the
# compiler took it from, as installed on the building machine: MinGW-w64's
# in Debian's machine-readable format, stanza by stanza; GCC's for its
# runtime library exception; libstdc++'s headers for the notices of the HP
# and SGI code that its containers and algorithms come from; and the GPL.
# A file of the link that this script knows no licence for stops the build.
# The text opens with a table of what is linked, and carries the full texts
# of those licences alone; Windows line ends.

cmake_minimum_required(VERSION 3.25)

# Semicolons would split CMake's lists; the texts hold some.
set(semicolon "<semicolon>")
function(read_lines file out)
  file(READ "${file}" text)
  string(REPLACE ";" "${semicolon}" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# What the programs hold: archive name and member (or start file name and
# "") pairs, from the maps' "Archive member included" lines and the start
# files that they load.
set(linked "")
foreach(map IN LISTS MAPS)
  file(STRINGS "${map}" members REGEX "^/[^ (]+\\.a\\([^)]+\\)")
  foreach(line IN LISTS members)
    string(REGEX MATCH "^/[^ (]+/([^ /(]+\\.a)\\(([^)]+)\\)" _ "${line}")
    list(APPEND linked "${CMAKE_MATCH_1}:${CMAKE_MATCH_2}")
  endforeach()
  file(STRINGS "${map}" loads REGEX "^LOAD /.*\\.o$")
  foreach(line IN LISTS loads)
    string(REGEX MATCH "[^/]+\\.o$" object "${line}")
    list(APPEND linked "${object}:")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES linked)
list(SORT linked)
if(NOT linked)
  message(FATAL_ERROR "notices: the linker maps (${MAPS}) name nothing linked")
endif()

# The Debian copyright file of the package that holds a file of the
# compiler's; asked of dpkg once a file.
function(copyright_of file out)
  if(NOT DEFINED CACHE_copyright_${file})
    execute_process(COMMAND ${COMPILER} -print-file-name=${file} OUTPUT_VARIABLE path
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    file(REAL_PATH "${path}" path)
    execute_process(COMMAND dpkg-query --search "${path}" OUTPUT_VARIABLE owner RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "notices: ${file} (${path}) belongs to no Debian package, so its licence cannot be found")
    endif()
    string(REGEX REPLACE ":.*" "" owner "${owner}")
    file(REAL_PATH /usr/share/doc/${owner}/copyright copyright)
    set(CACHE_copyright_${file} ${copyright} PARENT_SCOPE)
    set(${out} ${copyright} PARENT_SCOPE)
  else()
    set(${out} ${CACHE_copyright_${file}} PARENT_SCOPE)
  endif()
endfunction()

# MinGW-w64's copyright file, as stanzas: for stanza i, files_<i> (its
# patterns as regular expressions), copyright_<i>, license_<i> (the name)
# and text_<i>; and license text of standalone License paragraphs, as
# standalone_<name>.
copyright_of(crt2.o mingw_copyright)
read_lines(${mingw_copyright} lines)
set(stanzas 0)
set(field "")
foreach(line IN LISTS lines)
  if(line MATCHES "^Files: *(.*)")
    math(EXPR stanzas "${stanzas} + 1")
    set(i ${stanzas})
    set(files_${i} "")
    set(copyright_${i} "")
    set(text_${i} "")
    set(field files)
    set(line " ${CMAKE_MATCH_1}")
  elseif(line MATCHES "^Copyright: *(.*)")
    set(field copyright)
    set(line " ${CMAKE_MATCH_1}")
  elseif(line MATCHES "^License: *([^ ]*)")
    set(name ${CMAKE_MATCH_1})
    if(field STREQUAL "files" OR field STREQUAL "copyright")
      set(license_${i} ${name})
      set(field text)
    else()
      set(field standalone)
      set(standalone_${name} "")
    endif()
    continue()
  elseif(line STREQUAL "")
    set(field "")
    continue()
  elseif(NOT line MATCHES "^[ \t]")
    set(field "")
  endif()
  string(STRIP "${line}" line)
  if(field STREQUAL "files")
    # A pattern as a regular expression: * stands for anything, / too.
    foreach(pattern IN ITEMS ${line})
      string(REGEX REPLACE "([.+?()^$])" "\\\\\\1" pattern "${pattern}")
      string(REPLACE "*" ".*" pattern "${pattern}")
      list(APPEND files_${i} "^${pattern}$")
    endforeach()
  elseif(field STREQUAL "copyright")
    string(APPEND copyright_${i} "${line}\n")
  elseif(field STREQUAL "text")
    if(line STREQUAL ".")
      set(line "")
    endif()
    string(APPEND text_${i} "${line}\n")
  elseif(field STREQUAL "standalone")
    if(line STREQUAL ".")
      set(line "")
    endif()
    string(APPEND standalone_${name} "${line}\n")
  endif()
endforeach()

# The stanza that covers a MinGW-w64 source: the last one that names it.
function(stanza_of source out)
  set(found 0)
  foreach(i RANGE 1 ${stanzas})
    foreach(pattern IN LISTS files_${i})
      if(source MATCHES "${pattern}")
        set(found ${i})
      endif()
    endforeach()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Where a MinGW-w64 object comes from. The archives' members are named
# lib64_<archive>_a-<source>.o; of the folder of the source, only the start
# files' (crt/) and gdtoa's are told apart by name, which is all the
# copyright file's folder-wide stanzas need for what a program links. Any
# other source is matched by its name alone.
set(gdtoa arithchk dmisc dtoa g__fmt g_dfmt g_ffmt g_xfmt g_xfmt_D2A gdtoa gethex gmisc hd_init hexnan misc qnan
    smisc strtodg strtodnrp strtof strtopx sum ulp)
function(mingw_source archive member out)
  string(REGEX REPLACE "^lib64_[^-]*-|\\.o$" "" stem "${member}")
  if(archive STREQUAL "crt2.o" OR archive STREQUAL "libmingw32.a")
    set(folder crt)
  elseif(stem IN_LIST gdtoa)
    set(folder gdtoa)
  else()
    set(folder "(unknown)")
  endif()
  if(archive STREQUAL "crt2.o")
    set(stem crtexe)
  endif()
  set(${out} "mingw-w64-crt/${folder}/${stem}.c" PARENT_SCOPE)
endfunction()

# Each file linked, to its row of the table: the component it belongs to,
# and the licences of the parts of it that went in, each the title of a
# section below that gives its full text.
set(gcc_parts libstdc++.a libsupc++.a libgcc.a libgcc_eh.a libssp.a libssp_nonshared.a crtbegin.o crtend.o)
set(gcc_licence "GPL-3.0+ with the GCC Runtime Library Exception")
set(hp_sgi "HP and SGI notices")
set(archives "")
set(licences "")
foreach(entry IN LISTS linked)
  string(REPLACE ":" ";" entry "${entry}")
  list(GET entry 0 archive)
  list(LENGTH entry length)
  set(member "")
  if(length GREATER 1)
    list(GET entry 1 member)
  endif()
  if(archive IN_LIST gcc_parts)
    set(component "GCC's runtime libraries")
    set(licence ${gcc_licence})
    if(archive MATCHES "^lib(std|sup)c\\+\\+")
      set(component "GCC's C++ library")
      list(APPEND licence ${hp_sgi})
    endif()
  else()
    # Anything else must be MinGW-w64's, its runtime or an import library.
    copyright_of(${archive} copyright)
    if(NOT copyright STREQUAL mingw_copyright)
      message(FATAL_ERROR "notices: ${archive} is neither GCC's nor MinGW-w64's: its licence is not known here")
    endif()
    mingw_source(${archive} "${member}" source)
    if(NOT DEFINED stanza_${source})
      stanza_of("${source}" stanza_${source})
    endif()
    set(i ${stanza_${source}})
    if(i EQUAL 0)
      message(FATAL_ERROR "notices: no stanza of ${mingw_copyright} covers ${archive}(${member})")
    endif()
    set(component "MinGW-w64 runtime")
    set(licence ${license_${i}})
    set(stanza_of_${licence} ${i})
  endif()
  if(NOT archive IN_LIST archives)
    list(APPEND archives ${archive})
    set(component_${archive} "${component}")
    set(licences_${archive} "")
  endif()
  foreach(name IN LISTS licence)
    if(NOT name IN_LIST licences_${archive})
      list(APPEND licences_${archive} "${name}")
    endif()
    if(NOT name IN_LIST licences)
      list(APPEND licences "${name}")
    endif()
  endforeach()
endforeach()

# The full texts, each under its licence's name.
set(sections "")
function(add_section title body)
  string(REGEX REPLACE "." "=" rule "${title}")
  set(sections "${sections}\n\n${title}\n${rule}\n\n${body}" PARENT_SCOPE)
endfunction()
foreach(name IN LISTS licences)
  if(DEFINED stanza_of_${name})
    set(i ${stanza_of_${name}})
    set(body "${text_${i}}")
    if(body STREQUAL "" AND DEFINED standalone_${name})
      set(body "${standalone_${name}}")
    endif()
    if(body STREQUAL "")
      set(body "These files carry no licence text.\n")
    endif()
    add_section("${name}" "Copyright: ${copyright_${i}}\n${body}")
  elseif(name STREQUAL gcc_licence)
    # GCC's copyright statement and its runtime library exception, from the
    # copyright file of GCC's runtime; and the GPL they refer to.
    copyright_of(libgcc.a gcc_copyright)
    file(READ ${gcc_copyright} text)
    if(NOT text MATCHES "(GCC is Copyright [^\n]*\n([^\n]+\n)*)")
      message(FATAL_ERROR "notices: no copyright statement in ${gcc_copyright}")
    endif()
    set(statement "${CMAKE_MATCH_1}")
    if(NOT text MATCHES "(GCC RUNTIME LIBRARY EXCEPTION\n.*requirements of the license of GCC\\.\n)")
      message(FATAL_ERROR "notices: no runtime library exception in ${gcc_copyright}")
    endif()
    set(exception "${CMAKE_MATCH_1}")
    file(READ /usr/share/common-licenses/GPL-3 gpl)
    add_section("${name}" "${statement}\n${exception}\n\n${gpl}")
  elseif(name STREQUAL hp_sgi)
    # The HP and SGI notices in libstdc++'s headers ask to appear in the
    # documentation of what holds their code: each distinct one, once.
    execute_process(COMMAND ${COMPILER} -print-file-name=include/c++ OUTPUT_VARIABLE headers
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    file(GLOB_RECURSE files LIST_DIRECTORIES false "${headers}/*")
    list(SORT files)
    set(notices "")
    foreach(file IN LISTS files)
      file(STRINGS "${file}" top LIMIT_COUNT 80)
      set(block "")
      foreach(line IN LISTS top)
        if(line MATCHES "^ \\* Copyright \\(c\\) [0-9]")
          set(block "")
        endif()
        if(line MATCHES "^ \\*( (.*))?$")
          string(APPEND block "${CMAKE_MATCH_2}\n")
        endif()
        if(line MATCHES "without express or implied warranty\\.$")
          string(REGEX REPLACE "^\n+" "" block "${block}")
          if(block MATCHES "distribute and sell this software" AND NOT block IN_LIST notices)
            list(APPEND notices "${block}")
          endif()
          set(block "")
        endif()
      endforeach()
    endforeach()
    if(NOT notices)
      message(FATAL_ERROR "notices: no HP or SGI notices in ${headers}")
    endif()
    list(JOIN notices "\n" notices)
    add_section("${name}" "libstdc++'s containers and algorithms come from code of Hewlett-Packard and Silicon
Graphics, whose notices, as libstdc++'s headers carry them, follow.\n\n${notices}")
  endif()
endforeach()

set(header "Linked from|Component|Licences")
set(table "")
foreach(archive IN LISTS archives)
  list(JOIN licences_${archive} ", " names)
  list(APPEND table "${archive}|${component_${archive}}|${names}")
endforeach()

# The table, in columns.
set(widths 0 0)
foreach(line IN LISTS header table)
  string(REPLACE "|" ";" cells "${line}")
  foreach(c RANGE 1)
    list(GET cells ${c} cell)
    string(LENGTH "${cell}" length)
    list(GET widths ${c} width)
    if(length GREATER width)
      list(REMOVE_AT widths ${c})
      list(INSERT widths ${c} ${length})
    endif()
  endforeach()
endforeach()
set(rendered "")
foreach(line IN LISTS header table)
  string(REPLACE "|" ";" cells "${line}")
  set(out "")
  foreach(c RANGE 2)
    list(GET cells ${c} cell)
    if(c LESS 2)
      string(LENGTH "${cell}" length)
      list(GET widths ${c} width)
      math(EXPR pad "${width} - ${length} + 2")
      string(REPEAT " " ${pad} blanks)
      string(APPEND cell "${blanks}")
    endif()
    string(APPEND out "${cell}")
  endforeach()
  string(APPEND rendered "${out}\n")
endforeach()

list(TRANSFORM PROGRAMS APPEND .exe OUTPUT_VARIABLE exes)
list(JOIN exes ", " exes)
set(text "Third-party notices
===================

Each program in this folder is linked statically, and so holds code of the
MinGW-w64 runtime and of GCC's runtime libraries:

    ${exes}

Their linker maps name the files that went in; here they are, with the
licences of what went in of each, whose full texts follow under their
names.

${rendered}
The programs themselves are under the MIT licence (LICENSE.txt).

The full texts follow, taken from the copyright files of the Debian
packages that the programs were built with and from the headers of
libstdc++.${sections}")
string(REPLACE "${semicolon}" ";" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUT}" "${text}")
