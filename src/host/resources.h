#pragma once
// Text resources shipped with the content (its "resources" folder).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace host {

class TextResources {
public:
    virtual ~TextResources() = default;
    // The text of the named resource, or nothing when there is none or the
    // name would reach outside the resource folder.
    virtual std::optional<std::string> loadText(std::string_view name) const = 0;
};

TextResources& textResources();
void installTextResources(TextResources* resources);

} // namespace host
