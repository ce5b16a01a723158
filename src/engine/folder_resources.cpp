/*
 * Finds a text by its relative name under one root folder. The name is checked as text first, then
 * each candidate path is resolved and compared with the root before it is opened. A refused name,
 * a missing file and a failed read all give an empty optional.
 */
#include "engine/folder_resources.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

// True when `path`, with links resolved, lies inside `root` (already resolved).
bool isInside(const fs::path& root, const fs::path& path) {
    std::error_code ec;
    const fs::path resolved = fs::weakly_canonical(path, ec);
    if (ec) return false;
    auto r = root.begin(), p = resolved.begin();
    // Compared part by part, not as strings, so a root ending in "data" does not admit a folder
    // named "database". An empty last part, left by a trailing separator, ends the root.
    for (; r != root.end() && !r->empty(); ++r, ++p)
        if (p == resolved.end() || *p != *r) return false;
    return p != resolved.end();
}

std::optional<std::string> readFile(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

} // namespace

FolderTextResources::FolderTextResources(fs::path root) : root_(std::move(root)) {}

std::optional<std::string> FolderTextResources::loadText(std::string_view name) const {
    // Two dots are refused anywhere in the name, so "a..b" is turned down too.
    if (name.empty() || name.find("..") != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return std::nullopt;
    const fs::path relative(name);
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        return std::nullopt;
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(root_, ec);
    if (ec) return std::nullopt;
    // The exact name wins: "intro" tries that file first, then "intro.txt".
    for (const fs::path& candidate : {root / relative, root / fs::path(std::string(name) + ".txt")}) {
        if (!isInside(root, candidate)) continue;
        if (auto text = readFile(candidate)) return text;
    }
    return std::nullopt;
}

} // namespace engine
