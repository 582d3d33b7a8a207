// SPDX-License-Identifier: MIT
#include "zip.hpp"

#include "process.hpp"

#include <algorithm>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

Zip::Zip(const fs::path &build_dir, const std::string &package, std::string preset, fs::path packaging)
    : path_(build_dir / "zip" / (package + ".zip")), packaging_(std::move(packaging)), preset_(std::move(preset))
{
}

std::string Zip::missing() const
{
	if (access(path_.c_str(), R_OK) != 0)
		return path_.string() + " is not built (cmake --workflow --preset " + preset_ + ")";
	return "";
}

fs::path Zip::unpack(const fs::path &folder, std::string (*file)(const Program &)) const
{
	const std::string rebuild = ": run `cmake --workflow --preset " + preset_ + "`";
	// The zip was last made when its checksum was written: cpack leaves a
	// zip of the same bytes as it was, with its old time.
	fs::path checksum = path_;
	checksum += ".sha256";
	const auto made = std::max(fs::last_write_time(path_),
				   fs::exists(checksum) ? fs::last_write_time(checksum) : fs::file_time_type::min());
	// The newest of the files that the zip is made from: each program's
	// folder, and the packaging's.
	std::vector<fs::path> sources = {packaging_};
	for (const auto &p : all_programs)
		sources.push_back(fs::path(p.source).parent_path());
	for (const auto &source : sources)
		for (const auto &e : fs::directory_iterator(source))
			if (e.is_regular_file() && fs::last_write_time(e) > made)
				throw std::runtime_error(path_.filename().string() + " is older than " +
							 fs::relative(e.path(), build::source_dir).string() + rebuild);
	fs::remove_all(folder);
	fs::create_directories(folder);
	proc::Options options;
	options.args = {"-E", "tar", "xf", path_.string()};
	options.directory = folder.string();
	if (const auto o = proc::run(build::cmake, "", options); o.exit_code != 0)
		throw std::runtime_error("cannot unpack " + path_.string() + ": " + o.err);
	fs::path top = folder / path_.stem();
	for (const auto &p : all_programs)
		if (!fs::exists(top / file(p)))
			throw std::runtime_error(path_.filename().string() + " has no " + file(p) + rebuild);
	return top;
}
