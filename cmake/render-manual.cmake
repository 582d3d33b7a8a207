# SPDX-License-Identifier: MIT
# cmake -DGROFF=groff -DPAGE=page.1 -DTEXT=page.txt -P render-manual.cmake
# Renders a manual page for Windows as plain ASCII text with Windows line
# ends, without the overstriking or escape sequences that a terminal would
# turn into bold and underline; the page's examples take cmd's form. A text
# file has no manual sections, so the running header, which names the page
# as NAME(1), goes, and so does that name in the footer, which keeps the
# version and date.
execute_process(COMMAND ${GROFF} -t -man -rwindows=1 -Tascii -ww -P-c -P-b -P-u ${PAGE}
  OUTPUT_VARIABLE text ERROR_VARIABLE warnings RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR warnings)
  message(FATAL_ERROR "groff could not render ${PAGE} (${status}):\n${warnings}")
endif()
string(REGEX REPLACE "^[A-Z_]+\\([0-9]\\)[^\n]*\n\n*" "" text "${text}")
string(REGEX REPLACE "\n\n+([^\n]*[^ \n]) +[A-Z_]+\\([0-9]\\)\n$" "\n\n\\1\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${TEXT} "${text}")
