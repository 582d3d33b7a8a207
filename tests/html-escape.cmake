# SPDX-License-Identifier: MIT
# cmake -P html-escape.cmake
# A description with HTML's own characters, escaped for the page's list,
# holds none of them raw, and reads back as the same text.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/html.cmake)
set(text "Adds <b>, & \"quotes\" & &amp; as text")
html_escape(escaped "${text}")
if(escaped MATCHES "[<>\"]" OR escaped MATCHES "&[^a-z]")
  message(FATAL_ERROR "HTML's own characters left raw: ${escaped}")
endif()
# What a browser reads: each entity as its character, &amp; last.
string(REPLACE "&lt;" "<" read "${escaped}")
string(REPLACE "&gt;" ">" read "${read}")
string(REPLACE "&quot;" "\"" read "${read}")
string(REPLACE "&amp;" "&" read "${read}")
if(NOT read STREQUAL text)
  message(FATAL_ERROR "read back as \"${read}\", not \"${text}\"")
endif()
