# SPDX-License-Identifier: MIT
# cmake -DGROFF=groff -DPAGE=page.1 -DTEXT=page.txt -P render-manual.cmake
# Renders a manual page as plain ASCII text, without the overstriking or
# escape sequences that a terminal would turn into bold and underline.
execute_process(COMMAND ${GROFF} -man -Tascii -ww -P-c -P-b -P-u ${PAGE}
  OUTPUT_FILE ${TEXT} ERROR_VARIABLE warnings RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR warnings)
  file(REMOVE ${TEXT})
  message(FATAL_ERROR "groff could not render ${PAGE} (${status}):\n${warnings}")
endif()
