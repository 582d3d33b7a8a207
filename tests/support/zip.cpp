// SPDX-License-Identifier: MIT
// Another build's zip, checked against the files it is made from and
// unpacked (zip.hpp).
#include "zip.hpp"

#include "process.hpp"
#include "text.hpp"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

// path_ is made from the member build_dir_, since the parameter has been moved from by then; this
// needs build_dir_ declared before path_.
Zip::Zip(fs::path build_dir, const std::string &package, std::string preset)
    : build_dir_(std::move(build_dir)), path_(build_dir_ / "zip" / (package + ".zip")), preset_(std::move(preset))
{
}

std::string Zip::missing() const
{
	if (access(path_.c_str(), R_OK) != 0)
		return path_.string() + " is not built (cmake --workflow --preset " + preset_ + ")";
	return "";
}

std::vector<fs::path> Zip::sources() const
{
	// What ninja prints: a file a line for the inputs; for the headers and
	// the configuration's files, a file a line, indented, among other lines.
	const struct {
		std::vector<std::string> args;
		std::string indent;
	} asked[] = {
		{{"-t", "inputs", "all"}, ""}, {{"-t", "deps"}, "    "}, {{"-t", "query", "build.ninja"}, "    | "}};
	// A set, as the answers can overlap and a header can turn up for several objects; it also
	// sorts the result.
	std::set<fs::path> files;
	for (const auto &[args, indent] : asked) {
		proc::Options options;
		options.args = {"-C", build_dir_.string()};
		options.args.insert(options.args.end(), args.begin(), args.end());
		const auto o = proc::run(build::ninja, "", options);
		if (o.exit_code != 0)
			throw std::runtime_error("ninja " + args[1] + " failed in " + build_dir_.string() + ": " +
						 o.err);
		for (const auto &line : lines_of(o.out)) {
			// The length check comes before front(), which an empty line does not allow. With the
			// indent "    | ", the line "    | ../CMakeLists.txt" leaves "../CMakeLists.txt"; a
			// heading without the indent is skipped.
			if (line.compare(0, indent.size(), indent) != 0 || line.size() == indent.size() ||
			    (indent.empty() && line.front() == ' '))
				continue;
			// A relative name starts at the build folder, while an absolute one replaces
			// build_dir_ here; folding each ".." lets the folders be compared by name alone.
			const fs::path file = (build_dir_ / line.substr(indent.size())).lexically_normal();
			// A file of the source tree, not one that a build made.
			const auto outside = [&](const fs::path &folder) {
				// For /src/a.cpp and the folder /src/build this is "../a.cpp", so the file is
				// outside; it is empty when no relative path can be formed.
				const auto relative = file.lexically_relative(folder);
				return relative.empty() || *relative.begin() == "..";
			};
			// The build folder may lie inside the source tree, so both are asked; names that are
			// no file on disk, such as phony targets, drop out.
			if (!outside(build::source_dir) && outside(build_dir_) && fs::is_regular_file(file))
				files.insert(file);
		}
	}
	return {files.begin(), files.end()};
}

std::vector<fs::path> Zip::newer_than(fs::file_time_type made) const
{
	std::vector<fs::path> newer;
	for (const auto &file : sources())
		if (fs::last_write_time(file) > made)
			newer.push_back(file);
	return newer;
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
	if (const auto newer = newer_than(made); !newer.empty()) {
		std::string names;
		for (std::size_t i = 0; i < newer.size() && i < 3; i++)
			names += (i ? ", " : "") + fs::relative(newer[i], build::source_dir).string();
		if (newer.size() > 3)
			names += " and " + std::to_string(newer.size() - 3) + " more";
		throw std::runtime_error(path_.filename().string() + " is stale: it is older than " + names +
					 ", which it is made from" + rebuild);
	}
	// A stale zip has thrown by now and left the folder as it was. The old contents go, or files
	// of an earlier unpacking could satisfy the check for the programs below.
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
