# SPDX-License-Identifier: MIT
# The tools that the web page's build needs beyond the compiler, found once
# for the whole WebAssembly build: the programs' folders use Python too, to
# make the copies of their sources that the page watches run (watch.py),
# and wasm-opt.

# node runs the page's tests, and npm fetches its packages. Debian 12's
# node 18 is the oldest that runs them all (puppeteer-core needs it).
set(node_minimum 18)
find_program(NODE node NO_CACHE)
if(NODE)
  execute_process(COMMAND ${NODE} --version OUTPUT_VARIABLE node_version OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REGEX REPLACE "^v" "" node_version "${node_version}")
endif()
if(NOT NODE OR node_version VERSION_LESS node_minimum)
  if(NODE)
    set(found "node ${node_version} is installed")
  else()
    set(found "node is not installed")
  endif()
  message(FATAL_ERROR "${found}; the web page's build and tests need node ${node_minimum} or later: "
                      "install Debian's nodejs (bash .ci/install-extras installs it), and configure again.")
endif()
find_program(NPM npm NO_CACHE)
if(NOT NPM)
  message(FATAL_ERROR "npm is not installed: the web page takes its terminal and WASI runtime from npm. "
                      "Install Debian's npm (bash .ci/install-extras installs it), and configure again.")
endif()

# Pygments, Debian's python3-pygments, highlights each program's source
# for its page, at build time. Debian's python3 has it; one first on PATH may
# not.
find_program(PYTHON3 python3 HINTS /usr/bin NO_CACHE)
if(PYTHON3)
  execute_process(COMMAND ${PYTHON3} -c "import pygments" RESULT_VARIABLE no_pygments OUTPUT_QUIET ERROR_QUIET)
endif()
if(NOT PYTHON3 OR no_pygments)
  message(FATAL_ERROR "Pygments is not installed: the web page shows each program's source highlighted by it. "
                      "Install Debian's python3-pygments (bash .ci/install-extras installs it), and configure again.")
endif()

# Binaryen's wasm-opt makes each program smaller after the link than clang
# alone does: every visit downloads one.
find_program(WASM_OPT wasm-opt NO_CACHE)
if(NOT WASM_OPT)
  message(FATAL_ERROR "wasm-opt is not installed: the web page's programs are made smaller by it. "
                      "Install Debian's binaryen (bash .ci/install-extras installs it), and configure again.")
endif()
