# SPDX-License-Identifier: MIT
# html_escape(<variable> <text>): <text> as HTML shows it, as text.
# The ampersand goes first, so that no entity is escaped twice.
function(html_escape variable text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()
