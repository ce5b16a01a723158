#include "play.h"

#include "frame_stats.h"
#include "input_feed.h"
#include "overlay.h"
#include "scene_pass.h"
#include "screenshot.h"
#include "sdl_window.h"
#include "sound_player.h"
#include "ui_pass.h"

#include "font_check.h"
#include "frame_pacer.h"
#include "run.h"

#include "host/app.h"
#include "host/time.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>
#include <stdexcept>

namespace window {

namespace {

// Unscaled time of the last timed command, so screenshots do not cut a script short. Frames last
// the script's own lengths where it gives them (recorded play), else one frame at `fps`.
double scriptEnd(const app::Script& script, float fps) {
    std::map<int, double> lengths;
    int lastFrame = 0;
    double end = 0;
    for (const app::Command& c : script.commands) {
        if (c.when == app::When::At) end = std::max(end, c.at);
        if (c.when != app::When::Frame) continue;
        lastFrame = std::max(lastFrame, c.frame);
        if (c.op == app::Op::FrameLength) lengths[c.frame] = c.seconds;
    }
    double frames = 0;
    for (int frame = 1; frame <= lastFrame; ++frame) {
        const auto it = lengths.find(frame);
        frames += it != lengths.end() ? it->second : 1.0 / fps;
    }
    return std::max(end, frames);
}

class PlayLoop {
public:
    PlayLoop(const app::CommandLine& cl, SdlWindow& window, app::Run& run, UiPass& ui, bool scripted)
        : options_(cl.play), window_(window), run_(run), scripted_(scripted),
          paced_(!scripted && !cl.play.unpaced), scriptTouches_(run.script().touches()), ui_(ui),
          overlay_(window.handle(), window.glContext()) {
        for (const auto& s : options_.screenshots)
            pending_.push_back(s);
        std::stable_sort(pending_.begin(), pending_.end(),
                         [](const auto& a, const auto& b) { return a.at < b.at; });
    }

    bool closed() const { return closed_; }
    const FrameStats& stats() const { return stats_; }
    // The screenshots the run ended before, earliest first.
    const std::vector<app::PlayOptions::Screenshot>& pending() const { return pending_; }

    // Window and input events, between frames. Scripted runs take only the
    // window's own events, so the same script gives the same frames.
    void events() {
        app::RunInput& input = run_.input();
        app::PointerLook& look = run_.look();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) closed_ = true;
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                feed_.releaseAll(input);
                look.clear(input);
            }
            if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F1 && !e.key.repeat) {
                overlay_.visible = !overlay_.visible;
                continue;
            }
            if (overlay_.event(e) || scripted_) continue;
            int width = 0, height = 0;
            window_.size(width, height);
            if (pointerRule(e, look, width)) continue;
            // Mouse presses reach the on-screen joysticks, buttons and fields first.
            if (look.touchesWidgets() && widgets(e, width)) continue;
            if (e.type == SDL_KEYDOWN && !e.key.repeat)
                if (const auto key = keyFromScancode(e.key.keysym.scancode)) run_.controls().keyUsed(*key);
            feed_.event(e, input, height);
        }
        if (scripted_) {
            scriptedInput();
            return;
        }
        int width = 0, height = 0;
        window_.size(width, height);
        feed_.beginFrame(input);
        look.beginFrame(input, static_cast<float>(width));
        if (look.captured() != (SDL_GetRelativeMouseMode() == SDL_TRUE))
            SDL_SetRelativeMouseMode(look.captured() ? SDL_TRUE : SDL_FALSE);
    }

    // After each engine frame: sound, drawing, screenshots, swap.
    void afterFrame() {
        stats_.mark(FrameStats::Logic);
        host::World& world = run_.world();
        sound_.update(world);
        int width = 0, height = 0;
        window_.size(width, height);
        const host::RenderView& view = run_.view(width, height);
        scene_.draw(view, width, height);
        std::vector<DebugLabel> labels;
        if (overlay_.visible) debugShapes(view, labels);
        stats_.mark(FrameStats::Drawing);
        ui_.draw(view, run_.pointer(), width, height);
        overlay_.draw(run_, labels);
        stats_.mark(FrameStats::Ui);
        const double now = world.time().realTime();
        while (!pending_.empty() && now + 1e-6 >= pending_.front().at) {
            writeScreenshot(pending_.front().file, width, height);
            pending_.erase(pending_.begin());
        }
        window_.swap();
        stats_.mark(FrameStats::Present);
        // Input is read after the wait, as late before the frame as it can be.
        if (paced_) pacer_.wait(app::FramePacer::rateFor(world.time().targetFrameRate()));
        stats_.mark(FrameStats::Waiting);
        stats_.frameDone();
        events();
        if (closed_) world.app().quit();
    }

private:
    // The debug draw's current shapes, shown with the overlay.
    void debugShapes(const host::RenderView& view, std::vector<DebugLabel>& labels) {
        scene_.drawDebug(debugSegments(view.debugShapes));
        for (const host::DebugShape& s : view.debugShapes)
            if (s.kind == host::DebugShape::Kind::Text)
                if (const auto at = scene_.toScreen(s.a)) labels.push_back({*at, s.text, s.color});
    }

    // A script points and presses through the input it feeds, so its clicks
    // land on whatever is drawn where it points, as a person's would.
    void scriptedInput() {
        const host::Input& input = run_.world().input();
        if (input.getKeyDown(host::Key::F1)) overlay_.visible = !overlay_.visible;
        for (int k = 1; k < static_cast<int>(host::Key::Count); ++k)
            if (const auto key = static_cast<host::Key>(k); input.getKeyDown(key))
                run_.controls().keyUsed(key);
        int width = 0, height = 0;
        window_.size(width, height);
        const host::Vec2 p = input.mousePosition();
        const bool down = input.getMouseButtonDown(0), held = input.getMouseButton(0);
        // The frame after the button goes up still reaches the widgets: that is the click.
        if (!scriptTouches_ && (down || held || scriptHeld_))
            run_.touch(p.x, static_cast<float>(height) - p.y, down, held);
        scriptHeld_ = held;
        if (down && pressing()) run_.controls().screenUsed();
    }

    // Whether a touch is pressing a button or a stick.
    bool pressing() { return run_.pointer().pressed() != nullptr; }

    // Drawable pixels per window coordinate.
    float toPixels(int width) {
        int windowWidth = 0, windowHeight = 0;
        SDL_GetWindowSize(window_.handle(), &windowWidth, &windowHeight);
        return windowWidth > 0 ? static_cast<float>(width) / static_cast<float>(windowWidth) : 1;
    }

    // The scene's pointer rule sees motion, the capturing click and Escape;
    // true when the event was only the rule's.
    bool pointerRule(const SDL_Event& e, app::PointerLook& look, int width) {
        switch (e.type) {
        case SDL_MOUSEMOTION: {
            const float scale = toPixels(width);
            look.moved(static_cast<float>(e.motion.xrel) * scale, static_cast<float>(e.motion.yrel) * scale);
            return false;
        }
        case SDL_MOUSEBUTTONDOWN:
            return !look.touchesWidgets() && e.button.button == SDL_BUTTON_LEFT && look.press(false);
        case SDL_KEYDOWN:
            if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) look.letGo();
            return false;
        default:
            return false;
        }
    }

    // True when the widgets took the event.
    bool widgets(const SDL_Event& e, int width) {
        const float scale = toPixels(width);
        switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT) return false;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const bool taken = run_.touch(static_cast<float>(e.button.x) * scale,
                                          static_cast<float>(e.button.y) * scale, down, down);
            if (taken && down && pressing()) run_.controls().screenUsed();
            return taken;
        }
        case SDL_MOUSEMOTION:
            if (!(e.motion.state & SDL_BUTTON_LMASK)) return false;
            return run_.touch(static_cast<float>(e.motion.x) * scale, static_cast<float>(e.motion.y) * scale,
                              false, true);
        case SDL_TEXTINPUT:
            if (!run_.pointer().typing()) return false;
            run_.type(e.text.text);
            return true;
        case SDL_KEYDOWN:
            // While a field has the focus, keys type; their releases still reach the game.
            if (!run_.pointer().typing()) return false;
            if (e.key.keysym.sym == SDLK_BACKSPACE) run_.erase();
            if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER ||
                e.key.keysym.sym == SDLK_ESCAPE)
                run_.submit();
            return true;
        default:
            return false;
        }
    }

    const app::PlayOptions& options_;
    SdlWindow& window_;
    app::Run& run_;
    bool scripted_;
    bool paced_;
    bool scriptTouches_;
    app::FramePacer pacer_;
    std::vector<app::PlayOptions::Screenshot> pending_;
    InputFeed feed_;
    SoundPlayer sound_;
    ScenePass scene_;
    UiPass& ui_;
    Overlay overlay_;
    FrameStats stats_;
    bool closed_ = false;
    bool scriptHeld_ = false;
};

} // namespace

int runPlay(const app::CommandLine& cl, std::ostream& out, std::ostream& err) {
    const app::SessionOptions& session = cl.session;
    if (const auto problem = app::fontFileProblem(cl.play.font)) {
        err << "triform: the font " << cl.play.font << ' ' << *problem;
        if (*problem == "is missing") err << " (install fonts-dejavu-core or pass --font FILE)";
        err << '\n';
        return 2;
    }
    std::unique_ptr<UiPass> ui;
    try {
        ui = std::make_unique<UiPass>(cl.play.font);
    } catch (const std::runtime_error& e) {
        err << "triform: " << e.what() << '\n';
        return 2;
    }
    for (const auto& shot : cl.play.screenshots)
        if (const auto problem = screenshotProblem(shot.file)) {
            err << "triform: " << *problem << '\n';
            return 2;
        }
    app::Script script = session.script ? app::readScript(*session.script) : app::Script{};
    const bool scripted = session.script.has_value();

    std::ofstream record;
    if (cl.play.record) {
        record.open(*cl.play.record, std::ios::binary);
        if (!record) {
            err << "triform: cannot write the recording " << cl.play.record->string() << '\n';
            return 2;
        }
    }

    // The window opens before the settings, so a machine without a display writes nothing.
    std::unique_ptr<SdlWindow> window;
    try {
        window = std::make_unique<SdlWindow>("Triform", cl.play.width, cl.play.height,
                                             !scripted && !cl.play.unpaced);
    } catch (const WindowError& e) {
        err << "triform: " << e.what() << '\n';
        return 2;
    }

    app::Run run(session, std::move(script), out, !scripted);
    if (record.is_open()) {
        record << "# Recorded live: triform play"
               << (session.scene ? " " + app::scriptWord(*session.scene) : "") << " --seed " << session.seed
               << "\n# Replays with triform run"
               << (session.scene ? " " + app::scriptWord(*session.scene) : "") << " --seed " << session.seed
               << " --script FILE, from the settings the recording started from.\n";
        run.record(record);
    }
    PlayLoop loop(cl, *window, run, *ui, scripted);
    if (!run.started()) return 0;

    try {
        if (scripted) {
            app::RunLimits limits = session.limits;
            if (!limits.frames && !limits.seconds && !cl.play.screenshots.empty()) {
                double last = scriptEnd(run.script(), session.fps);
                for (const auto& s : cl.play.screenshots)
                    last = std::max(last, s.at);
                limits.seconds = last + 2.0 / session.fps;
            }
            run.play(limits, [&] { loop.afterFrame(); });
        } else {
            loop.events();
            for (int frame = 0; !loop.closed() && !run.world().app().quitRequested(); ++frame) {
                if (session.limits.frames && frame >= *session.limits.frames) break;
                if (session.limits.seconds && run.world().time().realTime() >= *session.limits.seconds) break;
                run.step();
                loop.afterFrame();
            }
        }
    } catch (const ScreenshotError& e) {
        err << "triform: " << e.what() << '\n';
        return 2;
    }
    run.saveSettings();
    if (cl.play.stats) {
        int width = 0, height = 0;
        window->size(width, height);
        loop.stats().print(out, width, height);
    }
    if (!loop.pending().empty()) {
        const auto& shot = loop.pending().front();
        std::ostringstream times;
        times << std::fixed << std::setprecision(3) << "the run ended at " << run.world().time().realTime()
              << " s, before the screenshot " << shot.file << " due at " << shot.at << " s";
        err << "triform: " << times.str() << '\n';
        return 2;
    }
    return 0;
}

} // namespace window
