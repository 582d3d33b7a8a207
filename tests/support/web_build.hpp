// SPDX-License-Identifier: MIT
// Where the web build (cmake --workflow --preset web) puts what the web
// page's tests and the benchmark take from it.
#pragma once

#include "programs.hpp"
#include "zip.hpp"

#include <filesystem>
#include <string>

namespace web_build {

// The page's zip.
const Zip &zip();

// Where a program is in the page's folder.
std::string program_file(const Program &p);

// The node_modules folder of the tests' own packages (puppeteer-core),
// apart from the page's.
std::filesystem::path test_modules();

} // namespace web_build
