# SPDX-License-Identifier: MIT
# cmake -DIN=text -DOUT=copy -P crlf.cmake
# Copies a text file with Windows line ends ("\r\n"), as the Windows
# folder's texts have them.
file(READ "${IN}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUT}" "${text}")
