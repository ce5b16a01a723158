#pragma once
// `triform demo`: the content's scripted play-through and its summary line.
#include "session.h"

#include <ostream>

namespace app {

// `options.script` and `options.scene` are ignored: the demo plays the
// content's own script from its bootstrap scene.
void runDemo(SessionOptions options, std::ostream& out);

} // namespace app
