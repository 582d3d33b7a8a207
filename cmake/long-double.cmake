# SPDX-License-Identifier: MIT
# Writes to OUTPUT the link options that a WebAssembly program needs for
# long double, as its OBJECTS show: WASI's C library writes and reads a
# long double only with its long-double part linked
# (-lc-printscan-long-double), and stops the program otherwise. That part
# weighs 5 KiB compressed on every visit, so a program takes it only where
# its objects call one of the C++ library's functions that write or read a
# long double. add_program() runs this as a step of the link.
#
#   cmake -DOBJECTS=a.o;b.o -DOUTPUT=FILE -P long-double.cmake
#
# The functions, by a part of their names as the objects hold them (the
# library's "long double" is "e" there): << and >> of a stream, to_string,
# to_wstring and stold.
set(entries
  "_ZNSt3__213basic_ostreamI[cw]NS_11char_traitsI[cw]EEElsEe"
  "_ZNSt3__213basic_istreamI[cw]NS_11char_traitsI[cw]EEErsERe"
  "_ZNSt3__29to_stringEe"
  "_ZNSt3__210to_wstringEe"
  "_ZNSt3__25stoldE")
list(JOIN entries "|" pattern)
set(options "")
foreach(object IN LISTS OBJECTS)
  file(STRINGS ${object} found REGEX "${pattern}")
  if(found)
    set(options -lc-printscan-long-double)
  endif()
endforeach()
# The file changes only with what it says: the link reads it each time.
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT "${options}\n")
