// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>

// Where the build is installed.
std::filesystem::path install_prefix();
