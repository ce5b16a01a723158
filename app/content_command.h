#pragma once
// `triform content fmt [--check] [--content DIR] [FILE...]`: puts content
// files in their canonical layout (engine/content/json_writer.h), by default
// every .json file under the content folder.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// `args` are the words after "triform content"; `defaultContent` is used
// without --content. Rewrites each file that is not canonical and names it on
// `out`; with --check writes nothing and names them instead. Returns the exit
// status: 0 when done (or, under --check, every file is canonical), 1 when
// --check finds a file that is not, 2 for bad usage or a file that cannot be
// read, parsed or written (each named on `err` with its line and column).
int runContentCommand(const std::vector<std::string>& args, const std::filesystem::path& defaultContent,
                      std::ostream& out, std::ostream& err);
