// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>

// The Debian package that cpack makes of this build, in its folder beside
// the source tarball and the checksums, and where it is unpacked.
std::filesystem::path package();
std::filesystem::path unpacked();
