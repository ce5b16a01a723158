#include "play.h"

#include "frame_stats.h"
#include "input_feed.h"
#include "overlay.h"
#include "page.h"
#include "scene_pass.h"
#include "screenshot.h"
#include "sdl_window.h"
#include "sound_player.h"
#include "touch_feed.h"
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

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <iostream>
#endif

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
            if (touch_.event(e, run_, width, height)) continue;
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
        if (touch_.overlayHeld(SDL_GetTicks() / 1000.0)) overlay_.visible = !overlay_.visible;
        int width = 0, height = 0;
        window_.size(width, height);
        feed_.beginFrame(input);
        look.beginFrame(input, static_cast<float>(width));
        if (look.captured() != (SDL_GetRelativeMouseMode() == SDL_TRUE))
            SDL_SetRelativeMouseMode(look.captured() ? SDL_TRUE : SDL_FALSE);
    }

    // After each engine frame: sound, drawing, screenshots, swap, then the wait for the next frame's slot
    // and the input that came meanwhile.
    void afterFrame() {
        present();
        // Input is read after the wait, as late before the frame as it can be.
        if (paced_) pacer_.wait(app::FramePacer::rateFor(run_.world().time().targetFrameRate()));
        between();
    }

    // Sound, drawing, screenshots and the swap of the frame just run.
    void present() {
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
    }

    // Between a frame's swap and the next frame: the wait is over, the input is read.
    void between() {
        stats_.mark(FrameStats::Waiting);
        stats_.frameDone();
        events();
        if (closed_) run_.world().app().quit();
    }

    // Whether the next frame's slot has come, for a loop that is called back on the display's frames
    // rather than waiting (a browser's).
    bool due() {
        return !paced_ || pacer_.ready(app::FramePacer::rateFor(run_.world().time().targetFrameRate()));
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

    // Whether the mouse (finger 0) is pressing a button or a stick.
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
    TouchFeed touch_;
    SoundPlayer sound_;
    ScenePass scene_;
    UiPass& ui_;
    Overlay overlay_;
    FrameStats stats_;
    bool closed_ = false;
    // Whether the script held the button last frame, which is how its release is noticed.
    bool scriptHeld_ = false;
};

// Everything a play owns from its start to its end, so a loop that returns to the page between frames
// (a browser's) can keep it.
class Play {
public:
    Play(const app::CommandLine& cl, std::ostream& out, std::ostream& err) : cl_(cl), out_(out), err_(err) {}

    // A start that cannot go ahead: its exit status, its message on `err`.
    std::optional<int> open() {
        const app::SessionOptions& session = cl_.session;
        if (const auto problem = app::fontFileProblem(cl_.play.font)) {
            err_ << "triform: the font " << cl_.play.font << ' ' << *problem;
            if (*problem == "is missing") err_ << " (install fonts-dejavu-core or pass --font FILE)";
            err_ << '\n';
            return 2;
        }
        try {
            ui_ = std::make_unique<UiPass>(cl_.play.font);
        } catch (const std::runtime_error& e) {
            err_ << "triform: " << e.what() << '\n';
            return 2;
        }
        for (const auto& shot : cl_.play.screenshots)
            if (const auto problem = screenshotProblem(shot.file)) {
                err_ << "triform: " << *problem << '\n';
                return 2;
            }
        app::Script script = session.script ? app::readScript(*session.script) : app::Script{};
        scripted_ = session.script.has_value();

        if (cl_.play.record) {
            record_.open(*cl_.play.record, std::ios::binary);
            if (!record_) {
                err_ << "triform: cannot write the recording " << cl_.play.record->string() << '\n';
                return 2;
            }
        }

        // The window opens before the settings, so a machine without a display writes nothing.
        try {
            window_ = std::make_unique<SdlWindow>("Triform", cl_.play.width, cl_.play.height,
                                                  !scripted_ && !cl_.play.unpaced);
        } catch (const WindowError& e) {
            err_ << "triform: " << e.what() << '\n';
            return 2;
        }

        run_ = std::make_unique<app::Run>(session, std::move(script), out_, !scripted_);
        if (record_.is_open()) {
            const std::string scene = session.scene ? " " + app::scriptWord(*session.scene) : "";
            record_ << "# Recorded live: triform play" << scene << " --seed " << session.seed
                    << "\n# Replays with triform run" << scene << " --seed " << session.seed
                    << " --script FILE, from the settings the recording started from.\n";
            run_->record(record_);
        }
        loop_ = std::make_unique<PlayLoop>(cl_, *window_, *run_, *ui_, scripted_);
        limits_ = session.limits;
        if (scripted_ && !limits_.frames && !limits_.seconds && !cl_.play.screenshots.empty()) {
            double last = scriptEnd(run_->script(), session.fps);
            for (const auto& s : cl_.play.screenshots)
                last = std::max(last, s.at);
            limits_.seconds = last + 2.0 / session.fps;
        }
        return std::nullopt;
    }

    bool started() const { return run_->started(); }
    const std::string& settingsFile() const { return cl_.session.settings; }

    // One frame; false once the play is over (then `finish`). Each frame
    // waits for its slot after its swap.
    bool frame() {
        return guarded([&] {
            if (scripted_) return run_->playFrame(limits_, [&] { loop_->afterFrame(); });
            if (frames_ == 0) loop_->events();
            if (!live()) return false;
            run_->step();
            loop_->afterFrame();
            return true;
        });
    }

    // One frame for a loop called back on the display's frames: nothing until
    // the next frame's slot has come, and the input is what came since the last.
    bool displayFrame() {
        if (!loop_->due()) return true;
        return guarded([&] {
            if (frames_ == 0 && !scripted_) loop_->events();
            if (frames_ > 0) loop_->between();
            if (scripted_) return run_->playFrame(limits_, [&] { loop_->present(); });
            if (!live()) return false;
            run_->step();
            loop_->present();
            return true;
        });
    }

    // The play's exit status, once its frames are over.
    int finish() {
        if (failed_) return 2;
        run_->saveSettings();
        if (cl_.play.stats) {
            int width = 0, height = 0;
            window_->size(width, height);
            loop_->stats().print(out_, width, height);
        }
        if (!loop_->pending().empty()) {
            const auto& shot = loop_->pending().front();
            std::ostringstream times;
            times << std::fixed << std::setprecision(3) << "the run ended at "
                  << run_->world().time().realTime() << " s, before the screenshot " << shot.file
                  << " due at " << shot.at << " s";
            err_ << "triform: " << times.str() << '\n';
            return 2;
        }
        return 0;
    }

private:
    // Whether live play goes on for another frame.
    bool live() const {
        if (loop_->closed() || run_->world().app().quitRequested()) return false;
        if (limits_.frames && frames_ >= *limits_.frames) return false;
        return !limits_.seconds || run_->world().time().realTime() < *limits_.seconds;
    }

    // A screenshot that cannot be written ends the play at once.
    template <class Frame> bool guarded(const Frame& f) {
        try {
            const bool more = f();
            ++frames_;
            return more;
        } catch (const ScreenshotError& e) {
            err_ << "triform: " << e.what() << '\n';
            failed_ = true;
            return false;
        }
    }

    app::CommandLine cl_; // a copy: a browser's loop outlives the caller's
    std::ostream& out_;
    std::ostream& err_;
    std::ofstream record_;
    std::unique_ptr<SdlWindow> window_;
    // After the window, so its textures go while the window's context is there.
    std::unique_ptr<UiPass> ui_;
    std::unique_ptr<app::Run> run_;
    std::unique_ptr<PlayLoop> loop_;
    app::RunLimits limits_;
    bool scripted_ = false;
    bool failed_ = false;
    int frames_ = 0;
};

#ifdef __EMSCRIPTEN__
// The page's frame callback. At the end the settings are saved and the module exits with the play's status.
void browserFrame(void* arg) {
    auto* play = static_cast<Play*>(arg);
    int status = -1;
    try {
        if (!play->displayFrame()) status = play->finish();
    } catch (const std::exception& e) {
        std::cerr << "triform: " << e.what() << '\n';
        status = 1;
    }
    pageFrameDone(play->settingsFile());
    if (status < 0) return;
    delete play;
    emscripten_cancel_main_loop();
    pageSaveSettings();
    std::cout.flush();
    emscripten_force_exit(status);
}
#endif

} // namespace

int runPlay(const app::CommandLine& cl, std::ostream& out, std::ostream& err) {
    auto play = std::make_unique<Play>(cl, out, err);
    if (const auto status = play->open()) return *status;
    if (!play->started()) return 0;
#ifdef __EMSCRIPTEN__
    // The browser draws and takes input only between callbacks: main returns, the frames go on.
    emscripten_set_main_loop_arg(browserFrame, play.release(), 0, 0);
    return 0;
#else
    while (play->frame()) {
    }
    return play->finish();
#endif
}

} // namespace window
