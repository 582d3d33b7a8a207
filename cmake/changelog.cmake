# SPDX-License-Identifier: MIT
# What the build takes from packaging/changelog, whose latest entry is the
# release: CHANGELOG_VERSION, its version; CHANGELOG_MAINTAINER, who signs
# it, as "Name <address>"; and RELEASE_TIME, the one time
# that every artifact carries, in seconds since 1970-01-01 00:00:00 UTC.
# The release time is SOURCE_DATE_EPOCH when the environment sets it, and
# otherwise the time of the latest entry, as dpkg-parsechangelog -STimestamp
# reads it, so that a build from a source tarball with no history gets the
# same time as one from a clone. Included before project().

set(changelog ${CMAKE_CURRENT_LIST_DIR}/../packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
file(STRINGS ${changelog} latest LIMIT_COUNT 1)
if(NOT latest MATCHES "^console-dialogues \\(([0-9]+\\.[0-9]+\\.[0-9]+)\\) ")
  message(FATAL_ERROR "packaging/changelog: the latest entry names no version of console-dialogues: ${latest}")
endif()
set(CHANGELOG_VERSION ${CMAKE_MATCH_1})

# The trailer line of the latest entry: " -- Name <address>  Wed, 16 Dec 2026 18:00:00 +0000".
file(STRINGS ${changelog} trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT trailer MATCHES "^ -- ([^<]+ <[^>]+>)  ")
  message(FATAL_ERROR "packaging/changelog: no \"Name <address>\" in the latest entry's trailer line")
endif()
set(CHANGELOG_MAINTAINER ${CMAKE_MATCH_1})

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(RELEASE_TIME $ENV{SOURCE_DATE_EPOCH})
  if(NOT RELEASE_TIME MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a whole number of seconds: ${RELEASE_TIME}")
  endif()
  return()
endif()

set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
if(NOT trailer MATCHES "  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([-+])([0-9][0-9])([0-9][0-9])$")
  message(FATAL_ERROR "packaging/changelog: no date in the latest entry's trailer line")
endif()
# Save the parts: every later regular expression overwrites CMAKE_MATCH_<n>.
foreach(i RANGE 1 9)
  set(part${i} ${CMAKE_MATCH_${i}})
endforeach()
# A leading zero would read as octal.
foreach(i 1 4 5 6 8 9)
  string(REGEX REPLACE "^0([0-9])" "\\1" part${i} ${part${i}})
endforeach()
list(FIND months ${part2} month)
if(month LESS 0)
  message(FATAL_ERROR "packaging/changelog: unknown month ${part2}")
endif()
# Days since 1970-01-01 of a proleptic Gregorian date, with the year taken to
# start in March so that the leap day comes last.
math(EXPR m "${month} + 1")
set(y ${part3})
if(m LESS_EQUAL 2)
  math(EXPR y "${y} - 1")
  math(EXPR m "${m} + 9")
else()
  math(EXPR m "${m} - 3")
endif()
math(EXPR days "${y} * 365 + ${y} / 4 - ${y} / 100 + ${y} / 400 + (153 * ${m} + 2) / 5 + ${part1} - 1 - 719468")
math(EXPR RELEASE_TIME "${days} * 86400 + ${part4} * 3600 + ${part5} * 60 + ${part6} - ${part7}(${part8} * 3600 + ${part9} * 60)")
