/*
 * Passes input on to the game and, when a recording is on, writes it as a script line. `line`
 * starts that line with its frame, or returns null when nothing is recorded, so each method feeds
 * the game either way.
 */
#include "run_input.h"

#include "host/number_text.h"

#include <cmath>

namespace app {

std::string exactText(float v) { return std::isfinite(v) ? host::shortestText(v) : std::string("0"); }

std::string scriptWord(std::string_view word) {
    // Mouse X is quoted for its space, and an empty word so that it still shows as a word.
    if (word.find_first_of(" \t\"#") == std::string_view::npos && !word.empty()) return std::string(word);
    return "\"" + std::string(word) + "\"";
}

// Input fed now belongs to the coming frame: with the count at 41 the line begins "frame 42".
std::ostream* RunInput::line() {
    if (!out_) return nullptr;
    *out_ << "frame " << time_.frameCount() + 1 << ' ';
    return out_;
}

void RunInput::keyDown(host::Key k) {
    input_.keyDown(k);
    if (auto* o = line()) *o << "down " << host::keyName(k) << '\n';
}

void RunInput::keyUp(host::Key k) {
    input_.keyUp(k);
    if (auto* o = line()) *o << "release " << host::keyName(k) << '\n';
}

void RunInput::mouseDown(int button) {
    input_.mouseDown(button);
    if (auto* o = line()) *o << "mouse " << button << " down\n";
}

void RunInput::mouseUp(int button) {
    input_.mouseUp(button);
    if (auto* o = line()) *o << "mouse " << button << " release\n";
}

void RunInput::setMousePosition(host::Vec2 p) {
    if (p.x == input_.mousePosition().x && p.y == input_.mousePosition().y) return;
    input_.setMousePosition(p);
    if (auto* o = line()) *o << "pointer " << exactText(p.x) << ' ' << exactText(p.y) << '\n';
}

void RunInput::setAxis(std::string_view name, float value) {
    input_.setAxis(name, value);
    const auto it = axes_.find(name);
    // The game gets the value on each call, the recording only a change: a look axis resting at 0
    // is written once.
    if (it != axes_.end() && it->second == value) return;
    axes_.insert_or_assign(std::string(name), value);
    if (auto* o = line()) *o << "axis " << scriptWord(name) << ' ' << exactText(value) << '\n';
}

void RunInput::clearAxis(std::string_view name) {
    input_.clearAxis(name);
    const auto it = axes_.find(name);
    // An axis that was not set, or is already cleared, adds no line.
    if (it == axes_.end()) return;
    axes_.erase(it);
    if (auto* o = line()) *o << "axis " << scriptWord(name) << " clear\n";
}

} // namespace app
