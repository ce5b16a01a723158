#pragma once
// `triform play`: the game in a window, with sound, screenshots and stats.
// Live frames wait for their slot at the game's target frame rate (60 while
// none is set; app::FramePacer) after the swap, so input is read as late as
// it can be; `--record` writes the live run down through app::Run, which a
// browser front end shares.
// In a browser (emscripten) the same play runs one frame per animation-frame
// callback (emscripten_set_main_loop, no ASYNCIFY): runPlay returns at once,
// frames whose slot has not come are skipped (FramePacer::ready), and at the
// end the settings are saved and the module exits with the play's status.
// The canvas follows the page's size times its pixel ratio (SDL's resizable
// window on a CSS-sized canvas); --width/--height do not apply there. Sound
// starts with the first touch, click or key (SDL resumes the page's audio).
// Fingers: see TouchFeed; the page around the module: see page.h.
#include "command_line.h"

#include <ostream>

namespace window {

// The log goes to `out`, one message for a start that cannot go ahead to
// `err`; returns the exit status. Script, content and settings errors are
// thrown as for `triform run`. In a browser, errors during the frames are
// printed and end the module with status 1.
int runPlay(const app::CommandLine& cl, std::ostream& out, std::ostream& err);

} // namespace window
