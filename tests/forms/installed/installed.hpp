// SPDX-License-Identifier: MIT
// What the installed form shares with its other tests: where it installs
// the build.
#pragma once

#include <filesystem>

// Where the build is installed.
std::filesystem::path install_prefix();
