#pragma once
// Text resources read from a folder of the content (files named NAME or NAME.txt).
#include "host/resources.h"

#include <filesystem>

namespace engine {

class FolderTextResources : public host::TextResources {
public:
    explicit FolderTextResources(std::filesystem::path root);

    // Names that are absolute, hold "..", or lead outside the folder (through
    // a link, say) are refused.
    std::optional<std::string> loadText(std::string_view name) const override;

    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

} // namespace engine
