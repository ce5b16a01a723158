#pragma once
// `triform check [--content DIR]`: parses and checks every scene of the
// content with its navigation bake, as a run loads it, where a run checks only
// its start scene up front and the others when they load.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// `args` are the words after "triform check"; `defaultContent` is used without
// --content. Prints each warning as "warning: TEXT", then "checked N scenes".
// Returns 0 when every scene loads, 2 for bad usage; bad content throws
// ContentError naming the file and line.
int runCheckCommand(const std::vector<std::string>& args, const std::filesystem::path& defaultContent,
                    std::ostream& out, std::ostream& err);
