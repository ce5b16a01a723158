/*
 * Builds the services, fills a world implementation with them, then installs what needs a finished
 * world: subsystems, navigation kinds, the log and the frame-end hooks. The world reaches several
 * services through plain pointers while the engine owns them, so lifetimes matter at both ends.
 * Loading and stepping mark the render view stale, and `renderView` rebuilds it on demand.
 */
#include "engine/engine.h"

#include "engine/content/content_error.h"
#include "engine/content/scene_parser.h"
#include "engine/frame/frame_loop.h"
#include "engine/navigation/navigation_system.h"
#include "engine/render/render_view_builder.h"
#include "engine/services/headless_app.h"
#include "engine/services/sqlite_settings.h"
#include "engine/subsystem.h"
#include "engine/world/world_impl.h"

namespace engine {

Engine::Engine(const EngineOptions& options) {
    // Content first: a start that fails on content writes no settings.
    if (options.content) content_ = Content::open(*options.content, NavBakes::Check, options.startScene);
    // With no content no scene can be found, so a named start scene fails here, before the
    // settings are opened.
    if (options.startScene && !content_)
        throw ContentError("<no content>", 0, 0, "scene \"" + *options.startScene + "\" does not exist");
    NavAgentKinds agentKinds = content_ ? NavAgentKinds::read(content_->root()) : NavAgentKinds::builtIn();
    settings_ = SqliteSettings::open(options.settings);

    auto impl = std::make_unique<host::World::Impl>();
    impl->random.reseed(options.seed);
    // A rate of zero or less becomes 60, because the frame clock divides by the runner's rate.
    impl->runnerFrameRate = options.frameRate > 0 ? options.frameRate : 60;
    impl->clock = options.clock;
    impl->settings = settings_.get();
    // The adverts are given `impl->time` itself. Moving the unique_ptr into the world later does
    // not move the object it points to, so its address stays the same.
    adverts_ = std::make_unique<HeadlessAdverts>(impl->time, *settings_);
    impl->adverts = adverts_.get();
    impl->videoAdverts = adverts_.get();
    auto app = std::make_unique<HeadlessApplication>();
    if (content_) {
        impl->assets = content_->assets();
        impl->input.configure(content_->input());
        app->identifier = content_->application().identifier;
        app->rateUsIdentifier = content_->application().rateUsIdentifier;
    }
    impl->app = std::move(app);
    auto switcher = std::make_unique<SceneSwitcher>(content_.get());
    // Fixed frames keep the length they are given, so scripted runs repeat as they always did.
    switcher->setSceneFrameRates(options.clock.isMeasured());
    // The plain pointer is taken before ownership passes to the world; it must not be used after
    // the world is gone.
    switcher_ = switcher.get();
    impl->scenes = std::move(switcher);
    world_ = std::make_unique<host::World>(std::move(impl));
    installSubsystems(*world_);
    NavigationSystem::of(*world_).setAgentKinds(std::move(agentKinds));
    log_ = std::make_unique<LogRecorder>(world_->time(), options.logEcho);
    // These hooks capture plain pointers to the settings and the log, so both must outlive the
    // last frame.
    HostAccess::impl(*world_).frameEnd = {[store = settings_.get()] { store->commit(); },
                                          [log = log_.get()] { log->flush(); }};
    host::installSettings(settings_.get());
}

Engine::~Engine() {
    // The world goes first because it holds plain pointers to the settings, the adverts and,
    // through the frame-end hooks, the log. Left to member order, `log_` would be destroyed before
    // it.
    world_.reset();
    // Cleared only while this engine's settings are still the installed ones, so another engine
    // that has installed its own since keeps them.
    if (&host::settings() == settings_.get()) host::installSettings(nullptr);
}

void Engine::loadNow(std::string_view scene) {
    const SceneEntry* entry = content_ ? content_->findScene(scene) : nullptr;
    if (!entry)
        throw ContentError(content_ ? content_->root().string() : "<no content>", 0, 0,
                           "scene \"" + std::string(scene) + "\" does not exist");
    switcher_->switchNow(*world_, *content_->take(*entry));
    viewStale_ = true;
}

void Engine::loadJson(std::string_view text, const std::string& file) {
    SceneContext context;
    // With content the text is parsed in the same context the content supplies; without it, the
    // world's assets are all the context that is set.
    if (content_)
        context = content_->sceneContext();
    else
        context.assets = &world_->assets();
    switcher_->switchNow(*world_, *parseScene(std::string(text), file, context));
    viewStale_ = true;
}

host::Assets& Engine::assets() { return *HostAccess::impl(*world_).assets; }

// Holds for one frame only: the clock uses the length up, and it overrides both the measured and
// the nominal one.
void Engine::setNextFrameLength(float seconds) { HostAccess::impl(*world_).clock.setNextLength(seconds); }

void Engine::step(int frames) {
    for (int i = 0; i < frames; ++i)
        stepFrame(*world_);
    viewStale_ = true;
}

const DebugDrawRecorder* Engine::debugShapes() const {
    return dynamic_cast<const DebugDrawRecorder*>(&world_->debugDraw());
}

void Engine::installDebugDraw(std::unique_ptr<host::DebugDraw> draw) {
    // A null argument is ignored, so the current drawer stays in place.
    if (draw) HostAccess::impl(*world_).debugDraw = std::move(draw);
}

const host::RenderView& Engine::renderView(float screenWidth, float screenHeight) {
    if (viewStale_ || view_.screenWidth != screenWidth || view_.screenHeight != screenHeight) {
        const DebugDrawRecorder* recorder = debugShapes();
        // With no recorder installed the builder gets null for the shapes. Callers receive a
        // reference to `view_`, which a later rebuild assigns over.
        view_ = buildRenderView(*world_, screenWidth, screenHeight, recorder ? &recorder->shapes() : nullptr);
        viewStale_ = false;
    }
    return view_;
}

} // namespace engine
