#pragma once
// A scene file's own "name" and "aliases", read at open without parsing the
// rest of the file: the content opens knowing every scene's names, and parses
// and checks a scene only when a run needs it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SceneNames {
    std::string name;
    std::vector<std::string> aliases;
};

// The top-level names of a scene's JSON text, or nothing when the text is not
// plain enough to be sure of them (escapes or bytes outside printable ASCII in
// a name, a repeated key, text that is not one object...): the full parse
// then gives the names or says what is wrong. Values other than the names are
// skipped, not checked.
std::optional<SceneNames> skimSceneNames(const std::string& text);

} // namespace engine
