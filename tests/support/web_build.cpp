// SPDX-License-Identifier: MIT
// Where the web build puts its zip, the programs in the page, and the
// tests' own node modules (web_build.hpp).
#include "web_build.hpp"

namespace web_build {

namespace fs = std::filesystem;

const Zip &zip()
{
	// Made at the first call and then shared by every caller; making it only puts paths together
	// and looks at no file.
	static const Zip zip(build::web_build_dir, build::web_package, "web");
	return zip;
}

std::string program_file(const Program &p) { return "programs/" + std::string(p.name) + ".wasm"; }

fs::path test_modules() { return fs::path(build::web_build_dir) / "page/npm-tests/node_modules"; }

} // namespace web_build
