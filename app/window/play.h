#pragma once
// `triform play`: the game in a window, with sound, screenshots and stats.
#include "command_line.h"

#include <ostream>

namespace window {

// The log goes to `out`, one message for a start that cannot go ahead to
// `err`; returns the exit status. Script, content and settings errors are
// thrown as for `triform run`.
int runPlay(const app::CommandLine& cl, std::ostream& out, std::ostream& err);

} // namespace window
