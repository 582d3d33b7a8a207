# SPDX-License-Identifier: MIT
# cmake -DCOMPILER=x86_64-w64-mingw32-g++ -DPROGRAMS=a;b -DOUT=THIRD-PARTY-NOTICES.txt -P notices.cmake
# Writes the notices that the statically linked Windows programs owe to the
# code they hold of the MinGW-w64 runtime and of GCC's runtime libraries.
# The texts are the copyright files of the Debian packages that the
# compiler took those libraries from, as installed on the building machine,
# and the GPL that those files refer to; Windows line ends.
set(parts crt2.o libmingw32.a libmingwex.a libmsvcrt.a libstdc++.a libgcc.a libgcc_eh.a libssp.a)
set(packages "")
foreach(part IN LISTS parts)
  execute_process(COMMAND ${COMPILER} -print-file-name=${part} OUTPUT_VARIABLE path
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  file(REAL_PATH "${path}" path)
  execute_process(COMMAND dpkg-query --search "${path}" OUTPUT_VARIABLE owner RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${part} (${path}) belongs to no Debian package, so its notices cannot be found")
  endif()
  string(REGEX REPLACE ":.*" "" owner "${owner}")
  list(APPEND packages ${owner})
endforeach()
list(REMOVE_DUPLICATES packages)
list(SORT packages)

list(TRANSFORM PROGRAMS APPEND .exe OUTPUT_VARIABLE files)
list(JOIN files ", " files)
set(text "Third-party notices
====================

Each program in this folder (${files}) is linked
statically, and so holds code of:

- the MinGW-w64 runtime: the start-up code and the parts of the C runtime
  that Windows' own msvcrt.dll lacks, mostly under the Zope Public License
  2.1 (ZPL-2.1), whose clause 2 asks that a redistribution in binary form
  reproduce its notice, and in the public domain;
- GCC's runtime libraries: libstdc++ (the C++ standard library), libgcc
  and libssp (the stack protector), under the GNU General Public License,
  version 3, with the GCC Runtime Library Exception, version 3.1, which
  lets programs that GCC compiled be passed on under terms of their own.

The programs themselves are under the MIT licence (LICENSE.txt).

What follows are the copyright files of the Debian packages that the
programs were built with, which give these notices and licences in full,
and the GNU General Public License, version 3, which they refer to.
")
# Packages built from one source share one copyright file: it is given once,
# under the names of all of them.
set(files "")
foreach(package IN LISTS packages)
  execute_process(COMMAND dpkg-query --show --showformat=\${Version} ${package} OUTPUT_VARIABLE version
                  COMMAND_ERROR_IS_FATAL ANY)
  file(REAL_PATH /usr/share/doc/${package}/copyright file)
  string(MAKE_C_IDENTIFIER "${file}" key)
  if(NOT DEFINED names_${key})
    list(APPEND files ${file})
    set(names_${key} "Debian package ${package} ${version}")
  else()
    string(APPEND names_${key} ", ${package} ${version}")
  endif()
endforeach()
set(titles "")
foreach(file IN LISTS files)
  string(MAKE_C_IDENTIFIER "${file}" key)
  list(APPEND titles "The copyright file of ${names_${key}}")
endforeach()
list(APPEND files /usr/share/common-licenses/GPL-3)
list(APPEND titles "The GNU General Public License, version 3")
foreach(file title IN ZIP_LISTS files titles)
  file(READ "${file}" body)
  string(REGEX REPLACE "." "=" rule "${title}")
  string(APPEND text "\n\n${title}\n${rule}\n\n${body}")
endforeach()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUT}" "${text}")
