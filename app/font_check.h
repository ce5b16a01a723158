#pragma once
// The font the window's widgets draw with is read by a TrueType library that
// trusts every offset and count in the file. It is checked here first, without
// a window: the table directory, the tables the library reads and the parts
// of them it follows (character maps, glyph locations, outlines, metrics).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// What is wrong with `bytes` as such a font, or nothing when it can be used.
std::optional<std::string> fontFault(std::string_view bytes);

// What keeps `file` from being used as the font, said after its name: "is
// missing", "is a folder", "is damaged: ...", or nothing.
std::optional<std::string> fontFileProblem(const std::filesystem::path& file);

} // namespace app
