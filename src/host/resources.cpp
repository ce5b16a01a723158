/*
 * Routes text lookups to the one installed source, or to an empty one while none is set.
 */
#include "host/resources.h"

namespace host {

namespace {

TextResources* g_resources = nullptr;

class NoResources : public TextResources {
public:
    std::optional<std::string> loadText(std::string_view) const override { return std::nullopt; }
};

} // namespace

TextResources& textResources() {
    static NoResources none;
    return g_resources ? *g_resources : none;
}

// Only the pointer is kept, so uninstall with null before destroying the object.
void installTextResources(TextResources* resources) { g_resources = resources; }

} // namespace host
