/*
 * Acts out both advert services as flags, counters and log lines. An id is a 1-based position in
 * its list, and entries are flagged rather than erased, so ids stay valid. An interstitial goes
 * through create, load, a wait in real time and one showing. Both services write the same
 * full-screen text, so the latest showing wins.
 */
#include "engine/services/headless_adverts.h"

#include "host/log.h"
#include "host/settings.h"
#include "host/time.h"

namespace engine {

namespace {

std::string sizeText(host::AdSize s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// Every position other than Top reads as "top-left".
const char* positionText(host::AdPosition p) { return p == host::AdPosition::Top ? "top" : "top-left"; }

// Item N of a service's list, or null for an id it never gave out.
template <class V> auto at(V& items, int id) -> decltype(&items.front()) {
    // With three items, id 3 gives index 2, while 0 and 4 give null. The pointer holds only until
    // the list next grows.
    return id >= 1 && static_cast<size_t>(id) <= items.size() ? &items[static_cast<size_t>(id) - 1] : nullptr;
}

} // namespace

void HeadlessAdverts::initialize(std::string_view applicationId) {
    initialised_ = true;
    host::logInfo("adverts: initialised with " + std::string(applicationId));
}

host::BannerView HeadlessAdverts::createBanner(std::string_view unitId, host::AdSize size,
                                               host::AdPosition position) {
    banners_.push_back({std::string(unitId), size, position});
    // Taken after the push, so the first banner is 1.
    const int id = static_cast<int>(banners_.size());
    host::logInfo("banner " + std::to_string(id) + " created: " + std::string(unitId) + " " + sizeText(size) +
                  " " + positionText(position));
    return {id};
}

// A destroyed banner looks the same as an unknown id, so loading or destroying it again does
// nothing.
HeadlessAdverts::Banner* HeadlessAdverts::banner(host::BannerView view) {
    Banner* b = at(banners_, view.id);
    return b && !b->destroyed ? b : nullptr;
}

// Banners need no waiting here: a loaded banner is on screen at once.
void HeadlessAdverts::loadBanner(host::BannerView view, const host::AdRequest&) {
    Banner* b = banner(view);
    if (!b) return;
    if (!initialised_) {
        host::logWarning("banner " + std::to_string(view.id) + " not loaded: adverts not initialised");
        return;
    }
    b->loaded = true;
    host::logInfo("banner " + std::to_string(view.id) + " loaded");
}

void HeadlessAdverts::destroyBanner(host::BannerView view) {
    Banner* b = banner(view);
    if (!b) return;
    b->destroyed = true;
    host::logInfo("banner " + std::to_string(view.id) + " destroyed");
}

host::InterstitialAd HeadlessAdverts::createInterstitial(std::string_view unitId) {
    interstitials_.push_back({std::string(unitId)});
    const int id = static_cast<int>(interstitials_.size());
    host::logInfo("interstitial " + std::to_string(id) + " created: " + std::string(unitId));
    return {id};
}

void HeadlessAdverts::loadInterstitial(host::InterstitialAd ad, const host::AdRequest&) {
    Interstitial* i = at(interstitials_, ad.id);
    // `loading` stays set once the wait is over, so a repeated request cannot push the load time
    // back. A shown advert cannot be loaded again.
    if (!i || i->loading || i->shown) return;
    host::logInfo("interstitial " + std::to_string(ad.id) + " loading");
    // A whole number written by a script reads as an int.
    const float seconds = settings_.getFloat(
        kInterstitialLoadSecondsKey, static_cast<float>(settings_.getInt(kInterstitialLoadSecondsKey, -1)));
    // An unset key has become -1 by now. The negated test turns away NaN along with negatives, and
    // as `loading` stays false, a later request may still succeed.
    if (!initialised_ || !(seconds >= 0)) return;
    i->loading = true;
    // A setting of 2 requested at real time 10 is loaded from 12 on.
    i->loadedAt = time_.realTime() + seconds;
}

// Nothing fires when the wait ends; the clock is compared at each call, so a wait of 0 is loaded
// at once.
bool HeadlessAdverts::isLoaded(host::InterstitialAd ad) const {
    const Interstitial* i = at(interstitials_, ad.id);
    return i && i->loading && !i->shown && time_.realTime() >= i->loadedAt;
}

void HeadlessAdverts::showInterstitial(host::InterstitialAd ad) {
    const std::string name = "interstitial " + std::to_string(ad.id);
    if (!isLoaded(ad)) {
        host::logWarning(name + " is not loaded");
        return;
    }
    // The id needs no null check here, since isLoaded has already found the entry.
    at(interstitials_, ad.id)->shown = true;
    fullScreen_ = name;
    host::logInfo(name + " shown");
}

void HeadlessAdverts::initialize(std::string_view gameId, bool testMode) {
    videoInitialised_ = true;
    host::logInfo("video adverts: initialised with " + std::string(gameId) + ", test mode " +
                  (testMode ? "on" : "off"));
}

// The setting is read at each call, so a change takes effect during the run.
bool HeadlessAdverts::isReady() const { return videoInitialised_ && settings_.getInt(kVideoReadyKey) == 1; }

void HeadlessAdverts::show() {
    if (!isReady()) {
        host::logWarning("video is not ready");
        return;
    }
    // The number rises only for videos really shown; refused tries do not count. Showing does not
    // use up readiness.
    fullScreen_ = "video " + std::to_string(++videosShown_);
    host::logInfo(fullScreen_ + " shown");
}

// Searches from the newest banner back, so the order of creation decides, not the order of
// loading. The distance to rend() is the id: with three banners, the first one visited gives 3.
std::string HeadlessAdverts::bannerText() const {
    for (auto b = banners_.rbegin(); b != banners_.rend(); ++b)
        if (b->loaded && !b->destroyed)
            return "banner " + std::to_string(banners_.rend() - b) + " " + sizeText(b->size) + " " +
                   positionText(b->position);
    return "none";
}

} // namespace engine
