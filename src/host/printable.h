#pragma once
// Messages quote what a user gave (file names, script words, content keys); bytes a terminal would act on
// or drop are shown as \xNN so a message stays one readable line.
#include <string>
#include <string_view>

namespace host {

std::string printable(std::string_view message);

} // namespace host
