#pragma once
// `triform play`: the game in a window, with sound, screenshots and stats.
// Live frames wait for their slot at the game's target frame rate (60 while
// none is set; app::FramePacer) after the swap, so input is read as late as
// it can be; `--record` writes the live run down through app::Run, which a
// browser front end shares.
#include "command_line.h"

#include <ostream>

namespace window {

// The log goes to `out`, one message for a start that cannot go ahead to
// `err`; returns the exit status. Script, content and settings errors are
// thrown as for `triform run`.
int runPlay(const app::CommandLine& cl, std::ostream& out, std::ostream& err);

} // namespace window
