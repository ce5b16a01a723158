#pragma once
// The canonical layout of content files, the one `python3 -m json.tool
// --indent 2 --no-ensure-ascii` prints, so a re-save with that tool changes
// nothing: two spaces a level, every member and element on a line of its own,
// `"key": value`, `[]` and `{}` when empty, one newline at the end. Members
// keep their order, numbers the text the document wrote them in, and strings
// are escaped only where JSON requires it (UTF-8 is kept).
#include "engine/content/json.h"

#include <string>

namespace engine::json {

// A number without its text (built in code) is written in its shortest form
// that reads back the same; one that is not finite, which JSON cannot hold,
// as null.
std::string write(const Value& document);

} // namespace engine::json
