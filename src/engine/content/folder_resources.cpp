#include "engine/content/folder_resources.h"

#include "host/file_read.h"

namespace engine {

namespace fs = std::filesystem;

FolderTextResources::FolderTextResources(fs::path root) : root_(std::move(root)) {}

std::optional<std::string> FolderTextResources::loadText(std::string_view name) const {
    if (name.empty() || name.find("..") != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return std::nullopt;
    const fs::path relative(name);
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        return std::nullopt;
    for (const fs::path& candidate : {root_ / relative, root_ / fs::path(std::string(name) + ".txt")}) {
        try {
            return host::readFileInside(root_, candidate);
        } catch (const host::FileReadError&) {
            // A missing NAME may still be there as NAME.txt; any other fault reads as absent too.
        }
    }
    return std::nullopt;
}

} // namespace engine
