#include "engine/navigation/agent_kinds.h"

#include "engine/content.h"
#include "engine/content_error.h"
#include "engine/json.h"
#include "engine/scene_parser.h"

#include <DetourCrowd.h>

#include <algorithm>

static_assert(engine::NavAgentKinds::kMaxKinds == DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS);

namespace engine {

namespace {

// Medium quality (5 divisions, 2 rings, depth 2) keeps a large crowd from
// jamming at a third less cost than Detour's default.
NavAgentKind medium(std::string name) {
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
    const std::filesystem::path path = contentRoot / "navigation.json";
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return builtIn();
    const std::string file = path.string();
    const json::Value doc = parseContentJson(readContentFile(path), file);
    auto fail = [&](const json::Value& at, const std::string& what) {
        throw ContentError(file, at.line, at.column, what);
    };
    if (!doc.isObject()) fail(doc, "expected a JSON object");
    for (const auto& [key, v] : doc.members)
        if (key != "agentKinds") fail(v, "unknown key \"" + key + "\"");
    const json::Value* list = doc.find("agentKinds");
    if (!list || !list->isArray() || list->items.empty())
        fail(doc, "\"agentKinds\" must list at least one kind");
    if (list->items.size() > kMaxKinds)
        fail(*list, "there are at most " + std::to_string(kMaxKinds) + " agent kinds");

    NavAgentKinds out;
    for (const json::Value& e : list->items) {
        if (!e.isObject()) fail(e, "an agent kind is a JSON object");
        const json::Value* name = e.find("name");
        if (!name || !name->isString() || name->string.empty()) fail(e, "an agent kind needs a \"name\"");
        if (out.find(name->string) >= 0) fail(*name, "agent kind \"" + name->string + "\" is defined twice");
        NavAgentKind k = medium(name->string);
        for (const auto& member : e.members) {
            const std::string& key = member.first;
            const json::Value& v = member.second;
            if (key == "name") continue;
            if (!v.isNumber()) fail(v, "\"" + key + "\" must be a number");
            auto count = [&](int lo, int hi) {
                if (!v.isInteger() || v.number < lo || v.number > hi)
                    fail(v, "\"" + key + "\" must be a whole number from " + std::to_string(lo) + " to " +
                                std::to_string(hi));
                return static_cast<int>(v.number);
            };
            auto positive = [&] {
                if (!(v.number > 0) || v.number > 1000) fail(v, "\"" + key + "\" must be above 0");
                return static_cast<float>(v.number);
            };
            if (key == "divisions")
                k.divisions = count(1, DT_MAX_PATTERN_DIVS);
            else if (key == "rings")
                k.rings = count(1, DT_MAX_PATTERN_RINGS);
            else if (key == "depth")
                k.depth = count(1, 10);
            else if (key == "queryRange")
                k.queryRangeRadii = positive();
            else if (key == "separation")
                k.separationWeight = positive();
            else
                fail(v, "unknown key \"" + key + "\"");
        }
        out.kinds.push_back(std::move(k));
    }
    return out;
}

} // namespace engine
