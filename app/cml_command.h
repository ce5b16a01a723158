#pragma once
// `triform cml`: checks, formats and queries markup documents.
#include <ostream>
#include <string>
#include <vector>

// `args` are the words after "triform cml". Returns the exit status: 0 on
// success, 1 when a document cannot be read or fails its check or query, 2
// for bad usage.
int runCmlCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
