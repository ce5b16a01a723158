#pragma once
// `triform bake [--content DIR] [--check]`: writes each scene's navigation
// mesh next to the scene, or with --check only says which bakes are stale.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// `args` are the words after "triform bake"; `defaultContent` is used without
// --content. Returns the exit status: 0 when done (or every bake is fresh), 1
// when a bake is stale, missing or damaged under --check (each one named with
// what is wrong), 2 for bad usage. Bad content throws ContentError.
int runBakeCommand(const std::vector<std::string>& args, const std::filesystem::path& defaultContent,
                   std::ostream& out, std::ostream& err);
