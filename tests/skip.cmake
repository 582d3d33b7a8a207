# SPDX-License-Identifier: MIT
# cmake -DTEST=<name> -DWHY=<reason> -DNOTES=<folder> [-DREQUIRE=ON] -P skip.cmake
# A test that cannot even be built here (add_skipped_test() in
# CMakeLists.txt): it notes why, for the list that ends the test run
# (skipped.cmake), and says "skipped: <reason>", which ctest takes for a
# skip. With REQUIRE, where every tool should be there, it fails instead.
cmake_minimum_required(VERSION 3.25)
if(REQUIRE)
  message(FATAL_ERROR "${WHY}")
endif()
file(WRITE "${NOTES}/${TEST}" "${TEST}\n${WHY}\n")
message("skipped: ${WHY}")
