# SPDX-License-Identifier: MIT
# cmake -DTEST=<name> -DWHY=<reason> -DNOTES=<folder> -P skip.cmake
# A test that cannot even be built here: it notes why, for the list that
# ends the test run (skipped.cmake), and says "skipped: <reason>", which
# ctest takes for a skip.
cmake_minimum_required(VERSION 3.25)
file(WRITE "${NOTES}/${TEST}" "${TEST}\n${WHY}\n")
message("skipped: ${WHY}")
