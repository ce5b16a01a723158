/*
 * Loads the crowd avoidance settings from navigation.json and looks kinds up by name. read checks
 * the whole list and fails at the faulty value; a missing file gives the built-in kind instead.
 * Both ways start from the same medium defaults, so a kind in the file needs to state just its
 * name and what differs.
 */
#include "engine/navigation/agent_kinds.h"

#include "engine/content/content_reader.h"
#include "engine/content/json.h"

#include <DetourCrowd.h>

#include <algorithm>

// The header repeats Detour's limit without including Detour; a Detour with another limit stops
// the build here.
static_assert(engine::NavAgentKinds::kMaxKinds == DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS);

namespace engine {

namespace {

// Medium quality (5 divisions, 2 rings, depth 2) keeps a large crowd from
// jamming at a third less cost than Detour's default.
NavAgentKind medium(std::string name) {
    // The numbers come from the member initialisers of NavAgentKind, so changing those also
    // changes what an omitted key means.
    NavAgentKind k;
    k.name = std::move(name);
    return k;
}

} // namespace

int NavAgentKinds::find(std::string_view name) const {
    if (name.empty()) return kinds.empty() ? -1 : 0;
    for (size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i].name == name) return static_cast<int>(i);
    return -1;
}

NavAgentKinds NavAgentKinds::builtIn() { return {{medium("Default")}}; }

NavAgentKinds NavAgentKinds::read(const std::filesystem::path& contentRoot) {
    using json::Kind;
    const std::filesystem::path path = contentRoot / "navigation.json";
    std::error_code ec;
    // With the error code passed, a path that cannot be examined counts as missing rather than
    // throwing.
    if (!std::filesystem::exists(path, ec)) return builtIn();
    const ContentReader r(path.string());
    const json::Document doc = r.parse(readContentFile(contentRoot, path));
    r.onlyKeys(doc, {"agentKinds"}, "the navigation settings");
    const json::Value& list = r.required(doc, "agentKinds", Kind::Array);
    // An empty list would leave agents that name no kind without a first one to fall back on.
    if (list.items().empty()) r.fail(list, "\"agentKinds\" must list at least one kind");
    if (list.items().size() > kMaxKinds)
        r.fail(list, "there are at most " + std::to_string(kMaxKinds) + " agent kinds");

    NavAgentKinds out;
    for (const json::Value& e : list.items()) {
        r.onlyKeys(e, {"name", "divisions", "rings", "depth", "queryRange", "separation"}, "an agent kind");
        const json::Value& name = r.required(e, "name", Kind::String);
        // Must come before the duplicate check: find takes an empty name to mean the first kind,
        // and would report the second entry as defined twice.
        if (name.string().empty()) r.fail(name, "an agent kind needs a name");
        if (out.find(name.string()) >= 0)
            r.fail(name, "agent kind " + json::quote(name.string()) + " is defined twice");
        NavAgentKind k = medium(std::string(name.string()));
        auto count = [&](std::string_view key, int lo, int hi, int& into) {
            const json::Value* v = r.optional(e, key, Kind::Number);
            if (!v) return;
            // A value such as 2.5 is refused rather than rounded. A missing key returns earlier
            // and leaves the default.
            if (!v->isInteger() || v->number < lo || v->number > hi)
                r.fail(*v, "\"" + std::string(key) + "\" must be a whole number from " + std::to_string(lo) +
                               " to " + std::to_string(hi));
            into = static_cast<int>(v->number);
        };
        auto positive = [&](std::string_view key, float& into) {
            const json::Value* v = r.optional(e, key, Kind::Number);
            if (!v) return;
            const float f = r.number(*v, "\"" + std::string(key) + "\"");
            // Written as a negation so that a NaN fails too.
            if (!(f > 0) || f > 1000)
                r.fail(*v, "\"" + std::string(key) + "\" must be above 0 and at most 1000");
            into = f;
        };
        // The upper bounds for divisions and rings are Detour's own pattern limits.
        count("divisions", 1, DT_MAX_PATTERN_DIVS, k.divisions);
        count("rings", 1, DT_MAX_PATTERN_RINGS, k.rings);
        count("depth", 1, 10, k.depth);
        positive("queryRange", k.queryRangeRadii);
        positive("separation", k.separationWeight);
        out.kinds.push_back(std::move(k));
    }
    return out;
}

} // namespace engine
