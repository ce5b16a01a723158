#pragma once
// The input a front end feeds a run: passed to the game's input and, while
// the run is recorded, written down as runner script lines stamped with the
// frame they reach (the next one), in the order they came. Script lines
// that replay them: `down K`, `release K`, `mouse B down`, `mouse B
// release`, `pointer X Y`, `axis NAME V`, `axis NAME clear`.
#include "host/input.h"
#include "host/time.h"

#include <map>
#include <ostream>
#include <string>
#include <string_view>

namespace app {

class RunInput {
public:
    RunInput(host::Input& input, const host::Time& time) : input_(input), time_(time) {}

    void keyDown(host::Key k);
    void keyUp(host::Key k);
    void mouseDown(int button);
    void mouseUp(int button);
    void setMousePosition(host::Vec2 p);
    // Only changes are written: a feed sets its axes every frame.
    void setAxis(std::string_view name, float value);
    void clearAxis(std::string_view name);
    bool hasAxis(std::string_view name) const { return input_.hasAxis(name); }

    // Lines go to `out` from now on; null stops.
    void record(std::ostream* out) { out_ = out; }
    // A line of the next frame, for what the run itself writes down.
    std::ostream* line();

private:
    host::Input& input_;
    const host::Time& time_;
    std::ostream* out_ = nullptr;
    std::map<std::string, float, std::less<>> axes_;
};

// A number written so that reading it back gives the same float.
std::string exactText(float v);
// A word as a script reads it back: quoted when it holds a space.
std::string scriptWord(std::string_view word);

} // namespace app
