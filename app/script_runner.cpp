/*
 * Plays a parsed script against the engine, one frame at a time. The constructor sorts the timed
 * commands into two queues, by frame and by time, while applyBefore is what applies the untimed
 * ones. Each call of frame() first lets go of inputs whose time is up, then applies the commands
 * now due in script order, and then steps the engine. A command whose target can't be found is
 * logged and the run goes on, whereas a quit command ends it. Probes write their results to the
 * output stream as they are reached.
 */
#include "script_runner.h"

#include "engine/frame/component_call.h"
#include "host/animation.h"
#include "host/app.h"
#include "host/physics.h"
#include "host/ui.h"
#include "host/ui_layout.h"

#include <algorithm>

namespace app {

namespace {

// Frame starts are sums of float frame times: allow for their rounding.
constexpr double kTimeSlack = 1e-6;

// Tries the narrower types first; a value that is neither int nor float is read as a string.
void writeSetting(host::Settings& s, const std::string& key, const host::Value& v) {
    if (auto i = v.tryAs<int>())
        s.setInt(key, *i);
    else if (auto f = v.tryAs<float>())
        s.setFloat(key, *f);
    else
        s.setString(key, v.as<std::string>());
}

} // namespace

// The queues hold indices into the command list, not copies, and an index doubles as the command's
// place in the script.
ScriptRunner::ScriptRunner(engine::Engine& engine, const Script& script, std::ostream& out)
    : engine_(engine), script_(script), out_(out) {
    const auto& commands = script.commands;
    for (size_t i = 0; i < commands.size(); ++i) {
        if (commands[i].when == When::Frame) byFrame_.push_back(i);
        if (commands[i].when == When::At) byTime_.push_back(i);
    }
    // Stable, so lines for the same frame keep their script order: frames 5, 2, 2 at indices 0, 1,
    // 2 are queued as 1, 2, 0.
    std::stable_sort(byFrame_.begin(), byFrame_.end(),
                     [&](size_t a, size_t b) { return commands[a].frame < commands[b].frame; });
    std::stable_sort(byTime_.begin(), byTime_.end(),
                     [&](size_t a, size_t b) { return commands[a].at < commands[b].at; });
}

// Counts as frame 1 at time 0, so a key pressed here is let go at the start of frame 2 and frame 1
// still sees it down. Returns false as soon as a quit is met, leaving later lines unapplied.
bool ScriptRunner::applyBefore() {
    for (const Command& c : script_.commands)
        if (c.when == When::Before && !apply(c, 1, 0)) return false;
    return true;
}

void ScriptRunner::run(const RunLimits& limits, const std::function<void()>& afterFrame) {
    while (frame(limits, afterFrame)) {
    }
}

// Returns whether to call again. `number` is the frame about to be stepped, one past those already
// counted: with a limit of 3, frames 1 to 3 are stepped and the call for frame 4 returns at once.
bool ScriptRunner::frame(const RunLimits& limits, const std::function<void()>& afterFrame) {
    host::World& world = engine_.world();
    const int number = world.time().frameCount() + 1;
    const double now = world.time().realTime();
    if (limits.frames && number > *limits.frames) return false;
    // The slack keeps a clock that has summed to 0.9999999 from running one more frame under a
    // limit of one second.
    if (limits.seconds && now >= *limits.seconds - kTimeSlack) return false;
    // Must come before the new commands: if an old hold ends on the frame that presses the same
    // key again, the key ends up down. The other way round, the old release would undo the new
    // press.
    releaseDue(number, now);
    for (size_t i : takeDue(number, now))
        if (!apply(script_.commands[i], number, now)) return false;
    engine_.step();
    if (afterFrame) afterFrame();
    if (world.app().quitRequested()) return false;
    // With a limit, the run goes on until the checks at the top stop it; without one, it lasts
    // only while timed commands are still waiting.
    return limits.frames || limits.seconds || nextByFrame_ < byFrame_.size() || nextByTime_ < byTime_.size();
}

// Hands out each timed command once, as the two positions only move forward. A command whose
// moment fell between two frames is picked up by the next one.
std::vector<size_t> ScriptRunner::takeDue(int frame, double now) {
    const auto& commands = script_.commands;
    std::vector<size_t> due;
    while (nextByFrame_ < byFrame_.size() && commands[byFrame_[nextByFrame_]].frame <= frame)
        due.push_back(byFrame_[nextByFrame_++]);
    while (nextByTime_ < byTime_.size() && now >= commands[byTime_[nextByTime_]].at - kTimeSlack)
        due.push_back(byTime_[nextByTime_++]);
    // Puts the two queues back into script order: indices 4 and 7 due by frame and 5 due by time
    // are applied as 4, 5, 7.
    std::sort(due.begin(), due.end());
    return due;
}

// Lets go of what earlier commands pressed or set, and forgets each entry once done so that it
// happens only once.
void ScriptRunner::releaseDue(int frame, double now) {
    host::Input& input = engine_.world().input();
    std::erase_if(releases_, [&](const Release& r) {
        // A negative `at` marks a release that is tied to a frame number instead of a time.
        const bool isDue = r.at >= 0 ? now >= r.at - kTimeSlack : frame >= r.frame;
        if (!isDue) return false;
        switch (r.kind) {
        case Release::Kind::Key:
            input.keyUp(r.key);
            break;
        case Release::Kind::Mouse:
            input.mouseUp(r.mouse);
            break;
        case Release::Kind::Axis:
            input.clearAxis(r.axis);
            break;
        }
        return true;
    });
}

// Returns false only for a quit; a command that misses its target has been logged and still
// returns true.
bool ScriptRunner::apply(const Command& c, int frame, double now) {
    host::World& world = engine_.world();
    host::Input& input = world.input();
    // Fills in one of two deadlines: a hold of 0.5 s begun at time 2 gets at = 2.5, and a press on
    // frame 7 gets frame = 8. Even a hold of 0 s lasts through one step, since this frame's
    // releases have already been dealt with.
    const auto release = [&](Release r) {
        if (c.seconds >= 0)
            r.at = now + c.seconds;
        else
            r.frame = frame + 1;
        releases_.push_back(std::move(r));
    };
    switch (c.op) {
    case Op::Press:
    case Op::Hold:
        input.keyDown(c.key);
        release({Release::Kind::Key, c.key, 0, {}, 0, -1});
        break;
    case Op::Down:
        input.keyDown(c.key);
        if (frontEnd_) frontEnd_(c);
        break;
    case Op::Release:
        input.keyUp(c.key);
        break;
    case Op::MousePress:
    case Op::MouseHold:
        input.mouseDown(c.mouse);
        release({Release::Kind::Mouse, host::Key::None, c.mouse, {}, 0, -1});
        break;
    case Op::MouseDown:
        input.mouseDown(c.mouse);
        break;
    case Op::MouseRelease:
        input.mouseUp(c.mouse);
        break;
    case Op::Pointer:
        input.setMousePosition(c.point);
        break;
    case Op::Axis:
        input.setAxis(c.name, c.amount);
        // The test is needed because the helper would take a missing duration as "next frame" and
        // clear an axis that is meant to stay set.
        if (c.seconds >= 0) release({Release::Kind::Axis, host::Key::None, 0, c.name, 0, -1});
        break;
    case Op::ClearAxis:
        input.clearAxis(c.name);
        break;
    case Op::FrameLength:
        engine_.setNextFrameLength(c.seconds);
        break;
    case Op::Screen:
    case Op::Touch:
    case Op::Type:
    case Op::Erase:
    case Op::Submit:
        // These commands act only through the front end's callback; with none set, they do
        // nothing.
        if (frontEnd_) frontEnd_(c);
        break;
    case Op::Call:
        if (host::Component* comp = component(c)) {
            host::Value arg;
            std::string error;
            if (c.hasValue) {
                auto v = resolveArgument(c.value, world, error);
                // References are resolved now, against the world as it stands, so a line that
                // parsed well can still miss here.
                if (!v) {
                    miss(c, error);
                    break;
                }
                arg = std::move(*v);
            }
            engine::callComponent(*comp, c.operation->name, [&] { c.operation->call(comp, arg); });
        }
        break;
    case Op::Set:
    case Op::SetStatic: {
        host::Component* comp = c.op == Op::Set ? component(c) : nullptr;
        // A null component is expected for a static field but is a miss for an object's field, and
        // component() has already logged that.
        if (c.op == Op::Set && !comp) break;
        std::string error;
        auto v = resolve(c.value, c.field->type, world, error);
        if (!v) {
            miss(c, error);
            break;
        }
        c.field->set(comp, *v);
        break;
    }
    case Op::Setting:
        writeSetting(world.settings(), c.name, c.setting);
        break;
    case Op::Click:
        if (host::GameObject* o = object(c)) {
            if (auto* button = o->getComponent<host::Button>())
                button->click();
            else
                miss(c, "no Button on \"" + c.object + "\"");
        }
        break;
    case Op::Tap:
        tap(c);
        break;
    case Op::Load:
        world.scenes().load(c.name);
        break;
    case Op::Quit:
        return false;
    // The operations left over are the probes.
    default:
        probe(c);
        break;
    }
    return true;
}

// Through the same hit test as a finger: what lies on top at the point takes it.
void ScriptRunner::tap(const Command& c) {
    // The script counts y from the bottom edge and the hit test from the top: on a screen 600
    // high, y = 50 becomes 550.
    const host::Vec2 at{c.point.x, screen_.y - c.point.y};
    taps_.pointer(host::layoutScreen(engine_.world(), screen_.x, screen_.y), at, true, false);
}

// Writes its line only when a value was found; each miss returns before the output, so it shows up
// in the log alone.
void ScriptRunner::probe(const Command& c) {
    std::string value;
    switch (c.op) {
    case Op::ProbeField: {
        host::Component* comp = component(c);
        if (!comp) return;
        value = host::toText(c.field->get(comp));
        break;
    }
    case Op::ProbeStatic:
        value = host::toText(c.field->get(nullptr));
        break;
    case Op::ProbeSetting:
        value = settingText(engine_.world().settings(), c.name);
        break;
    case Op::ProbeTimeScale:
        value = host::toText(engine_.world().time().timeScale());
        break;
    case Op::ProbeVolume:
        value = host::toText(engine_.world().audio().masterVolume());
        break;
    case Op::ProbeBanner:
        value = engine_.adverts().bannerText();
        break;
    case Op::ProbeAdvert:
        value = engine_.adverts().fullScreenText();
        break;
    case Op::ProbeVelocity:
    case Op::ProbeAnimator: {
        host::GameObject* o = object(c);
        if (!o) return;
        auto text = c.op == Op::ProbeVelocity ? velocityText(c, *o) : animatorText(c, *o);
        if (!text) return;
        value = std::move(*text);
        break;
    }
    case Op::ProbeActive:
    case Op::ProbePosition:
    case Op::ProbeText: {
        host::GameObject* o = object(c);
        if (!o) return;
        if (c.op == Op::ProbeActive) {
            value = o->activeInHierarchy() ? "true" : "false";
        } else if (c.op == Op::ProbePosition) {
            value = host::toText(o->transform().position());
        } else if (auto* text = o->getComponent<host::Text>()) {
            value = text->text;
        } else if (auto* field = o->getComponent<host::InputField>()) {
            value = field->text;
        } else {
            miss(c, "no Text on \"" + c.object + "\"");
            return;
        }
        break;
    }
    default:
        return;
    }
    out_ << "probe " << c.probe << " = " << value << '\n';
}

std::optional<std::string> ScriptRunner::velocityText(const Command& c, host::GameObject& o) {
    auto* body = o.getComponent<host::Rigidbody>();
    if (!body) {
        miss(c, "no Rigidbody on \"" + c.object + "\"");
        return std::nullopt;
    }
    return host::toText(body->velocity());
}

// Finds the parameter by name first, because its declared type decides which getter to call; a
// type other than Float or Int is read as a bool. An animator without a controller ends in the
// same miss as an unknown name.
std::optional<std::string> ScriptRunner::animatorText(const Command& c, host::GameObject& o) {
    auto* animator = o.getComponent<host::Animator>();
    if (!animator) {
        miss(c, "no Animator on \"" + c.object + "\"");
        return std::nullopt;
    }
    if (animator->controller)
        for (const host::AnimatorParameter& p : animator->controller->parameters()) {
            if (p.name != c.name) continue;
            switch (p.type) {
            case host::AnimatorParameterType::Float:
                return host::toText(animator->getFloat(p.name));
            case host::AnimatorParameterType::Int:
                return host::toText(animator->getInteger(p.name));
            default:
                return host::toText(animator->getBool(p.name));
            }
        }
    miss(c, "no animator parameter \"" + c.name + "\" on \"" + c.object + "\"");
    return std::nullopt;
}

// Looks the path up afresh for each command, so no pointer is kept from one frame to the next. It
// logs the miss itself, and callers only need to stop on null.
host::GameObject* ScriptRunner::object(const Command& c) {
    host::GameObject* o = engine_.world().findPath(c.object);
    if (!o) miss(c, "no object \"" + c.object + "\"");
    return o;
}

// Null means that either the object or the component was missing, and the one that was is already
// logged.
host::Component* ScriptRunner::component(const Command& c) {
    host::GameObject* o = object(c);
    if (!o) return nullptr;
    host::Component* comp = o->getComponent(*c.type);
    if (!comp) miss(c, "no " + c.type->name + " on \"" + c.object + "\"");
    return comp;
}

// Faults found during the run are logged with the script line and don't stop it, unlike parse
// faults, which throw.
void ScriptRunner::miss(const Command& c, const std::string& what) {
    host::logError("script line " + std::to_string(c.line) + ": " + what);
}

} // namespace app
