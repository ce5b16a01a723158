/*
 * Queues scene changes and carries them out at the end of a frame. load and loadAsync only look
 * the scene up and queue a Pending; endOfFrame takes the front one when it is due and gets its
 * record, and switchNow clears the world, builds the scene and calls the listeners. At most one
 * plain and one background request wait at a time, as replacePending removes the older of the same
 * sort.
 */
#include "engine/content/scene_switcher.h"

#include "engine/content/content.h"
#include "engine/content/scene_builder.h"
#include "engine/frame/component_call.h"
#include "engine/navigation/navigation_system.h"
#include "engine/world/world_impl.h"
#include "engine/world/world_ops.h"
#include "host/component.h"
#include "host/log.h"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {

// The browser's build has no threads: there a background parse runs when its result is taken, at the
// frame boundary where the threaded build takes it, so runs repeat alike.
#ifdef __EMSCRIPTEN__
constexpr std::launch parseLaunch = std::launch::deferred;
#else
constexpr std::launch parseLaunch = std::launch::async;
#endif

// A parse that has not started (a deferred one) is dropped rather than run just to be thrown away.
bool started(const std::future<std::unique_ptr<SceneRecord>>& f) {
    return f.valid() && f.wait_for(std::chrono::seconds(0)) != std::future_status::deferred;
}

} // namespace

SceneSwitcher::SceneSwitcher(const Content* content) : content_(content) {
    // Counts the start scene as already warned about, so switchNow does not log its warnings.
    if (content_) warned_.insert(content_->startScene().name);
}

// Running parses use the Content through a plain pointer, so they are waited for here.
SceneSwitcher::~SceneSwitcher() {
    for (Pending& p : pending_)
        if (started(p.parsing)) p.parsing.wait();
    for (Parsing& f : abandoned_)
        if (started(f)) f.wait();
}

// The newer request inherits the older one's states, so after loadAsync of A and then B both
// handles finish with B. A parse of the same name is reused; another goes to abandoned_, because
// destroying the future of a running std::async would block until it ends.
void SceneSwitcher::replacePending(Pending& next) {
    auto same = std::find_if(pending_.begin(), pending_.end(),
                             [&](const Pending& p) { return p.background == next.background; });
    if (same == pending_.end()) return;
    next.states.insert(next.states.begin(), same->states.begin(), same->states.end());
    if (same->parsing.valid()) {
        if (same->name == next.name && !next.parsing.valid())
            next.parsing = std::move(same->parsing);
        else
            abandoned_.push_back(std::move(same->parsing));
    }
    pending_.erase(same);
}

void SceneSwitcher::finish(Pending& p, bool failed) {
    for (const auto& state : p.states) {
        state->done = true;
        state->failed = failed;
    }
}

void SceneSwitcher::load(std::string_view name) {
    const SceneEntry* entry = content_ ? content_->findScene(name) : nullptr;
    if (!entry) {
        host::logError("scene \"" + std::string(name) + "\" does not exist");
        ++failedLoads_;
        return;
    }
    Pending p;
    p.name = std::string(name);
    p.entry = entry;
    replacePending(p);
    pending_.push_back(std::move(p));
}

host::SceneLoad SceneSwitcher::loadAsync(std::string_view name) {
    auto state = std::make_shared<host::SceneLoad::State>();
    const SceneEntry* entry = content_ ? content_->findScene(name) : nullptr;
    if (!entry) {
        host::logError("scene \"" + std::string(name) + "\" does not exist");
        ++failedLoads_;
        state->done = state->failed = true;
        return host::SceneLoad(state);
    }
    Pending p;
    p.name = std::string(name);
    p.background = true;
    p.states.push_back(state);
    p.framesLeft = backgroundFrames_ + 1; // the request frame itself does not count
    replacePending(p);
    // Comes after replacePending, which may have handed over a parse of the same scene. The task
    // works on its own copy of the entry.
    if (!p.parsing.valid()) {
        const Content* content = content_;
        const SceneEntry copy = *entry;
        p.parsing = std::async(parseLaunch, [content, copy] { return content->parse(copy); });
    }
    pending_.push_back(std::move(p));
    return host::SceneLoad(state);
}

void SceneSwitcher::addLoadedListener(host::Component& owner,
                                      std::function<void(const std::string&)> listener) {
    listeners_.push_back({owner.handle(), std::move(listener)});
}

void SceneSwitcher::switchNow(host::World& world, const SceneRecord& scene) {
    if (warned_.insert(scene.name).second)
        for (const std::string& w : scene.warnings)
            host::logWarning(w);
    clearScene(world);
    if (host::Navigation* nav = engine::HostAccess::impl(world).navigation)
        static_cast<NavigationSystem*>(nav)->sceneLoading(scene.navMesh);
    if (sceneFrameRates_ && scene.targetFrameRate > 0) world.time().setTargetFrameRate(scene.targetFrameRate);
    buildScene(world, scene);
    active_ = scene.name;
    pointer_ = scene.pointer;
    help_ = scene.help;
    std::erase_if(listeners_, [](const Listener& l) { return !host::Slots::resolve(l.owner); });
    // Goes through a copy, since a listener may add another and reallocate the list; each owner is
    // resolved again because an earlier listener may have destroyed it.
    const auto listeners = listeners_;
    for (const Listener& l : listeners)
        if (auto* owner = static_cast<host::Component*>(host::Slots::resolve(l.owner)))
            callComponent(*owner, "sceneLoaded", [&] { l.call(active_); });
}

void SceneSwitcher::endOfFrame(host::World& world) {
    // Drops parses that are done or never started; destroying those does not block.
    std::erase_if(abandoned_, [](const Parsing& f) {
        return f.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
    });
    if (pending_.empty()) return;
    // With backgroundFrames_ at 2 the count starts at 3, and successive calls leave 2, 1 and 0,
    // the last of which switches. Requests behind the front one wait for it.
    if (pending_.front().background && --pending_.front().framesLeft > 0) return;
    // Leaves the queue first, so a load requested during the switch is queued as a new request
    // instead of replacing this one.
    Pending current = std::move(pending_.front());
    pending_.pop_front();
    std::unique_ptr<SceneRecord> ready;
    try {
        // get waits for a parse still running and rethrows what it threw; the old scene then
        // stays, as the world is not touched yet.
        ready = current.background ? current.parsing.get() : content_->parse(*current.entry);
    } catch (const std::exception& e) {
        host::logError(e.what());
        ++failedLoads_;
        finish(current, true);
        return;
    }
    switchNow(world, *ready);
    finish(current, false);
}

} // namespace engine
