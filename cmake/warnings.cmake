# SPDX-License-Identifier: MIT
# The interface target `warnings`: the warnings that the programs, the tests
# and the benchmark are built with. CMAKE_COMPILE_WARNING_AS_ERROR makes
# them errors.
add_library(warnings INTERFACE)
target_compile_options(warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
  -Wold-style-cast -Wcast-qual -Wformat=2 -Wundef -Wnull-dereference
  -Wimplicit-fallthrough
  "$<$<CXX_COMPILER_ID:GNU>:-Wduplicated-cond;-Wlogical-op;-Wuseless-cast>")
