// Feeds arbitrary text to the scene loader as a scene of the built-in
// content (its component kinds, assets and layers), and checks what must hold
// for every input:
//  - nothing but ContentError escapes, naming the file and a place in it;
//  - a scene that loads has a type for every component, a target for every
//    reference, and as many objects as its tree holds.
#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/content/scene_names.h"
#include "engine/content/scene_parser.h"
#include "host/printable.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace {

constexpr const char* kFile = "fuzz.json";

void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "scene property broken: %s\n", what);
    std::abort();
}

const engine::Content& content() {
    static const std::unique_ptr<engine::Content> opened =
        engine::Content::open(std::string(TRIFORM_SOURCE_DIR) + "/content");
    return *opened;
}

void checkValue(const engine::FieldValue& v) {
    if (const auto* ref = std::get_if<engine::RefRecord>(&v.data))
        require(ref->object, "a reference has a target");
    if (const auto* list = std::get_if<std::vector<engine::FieldValue>>(&v.data))
        for (const engine::FieldValue& item : *list)
            checkValue(item);
}

size_t checkObject(const engine::ObjectRecord& o) {
    require(o.source, "an object knows where it was written");
    for (const engine::ComponentRecord& c : o.components) {
        require(c.type, "a component has a kind");
        for (const engine::FieldRecord& f : c.fields) {
            require(f.field, "a field is known");
            checkValue(f.value);
        }
    }
    size_t count = 1;
    for (const engine::ObjectRecord& child : o.children)
        count += checkObject(child);
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::Content& c = content();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<engine::SceneRecord> scene;
    try {
        scene = engine::parseScene(std::string(text), kFile, c.sceneContext());
    } catch (const engine::ContentError& e) {
        require(e.file() == kFile, "an error names the file");
        require(e.line() >= 1 && e.column() >= 1, "an error points at a place in the scene");
        require(!e.message().empty(), "an error says what is wrong");
        // What an error says is shown with its control bytes escaped.
        require(std::string(e.what()).ends_with(": " + host::printable(e.message())),
                "the message ends what an error says");
        return 0;
    }
    require(scene->document != nullptr, "a scene keeps its document");
    // The names the content opens with are those the scene is loaded under.
    if (const auto names = engine::skimSceneNames(std::string(text)))
        require(names->name == scene->name && names->aliases == scene->aliases,
                "the skim finds the scene's names");
    size_t count = 0;
    for (const engine::ObjectRecord& root : scene->roots)
        count += checkObject(root);
    require(count == scene->objectCount, "the object count matches the tree");
    return 0;
}
