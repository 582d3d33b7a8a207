# SPDX-License-Identifier: MIT
# The interface target `warnings`: the warnings that the programs, the tests
# and the benchmark are built with. CMAKE_COMPILE_WARNING_AS_ERROR makes
# them errors.
# The warnings that both compilers know, which the tracer's tests also
# build the watched copies with.
set(WARNING_FLAGS
  -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
  -Wold-style-cast -Wcast-qual -Wformat=2 -Wundef -Wnull-dereference
  -Wimplicit-fallthrough)
add_library(warnings INTERFACE)
target_compile_options(warnings INTERFACE ${WARNING_FLAGS}
  "$<$<CXX_COMPILER_ID:GNU>:-Wduplicated-cond;-Wlogical-op;-Wuseless-cast>")
