/*
 * Turns the text of a script into typed values in two stages. First parseFieldValue and
 * parseArgument judge the text by the receiving kind alone, without a world, and yield either a
 * finished literal or an unchecked reference. Later resolve and resolveArgument pass the literal
 * through or look the reference up in the world as it is at that moment. In both stages an empty
 * optional means failure and `error` holds the message. The setting functions stand apart: they
 * have no declared type to go by, so they infer one from the text or from the stored value.
 */
#include "script_values.h"

#include "host/assets.h"
#include "host/number_text.h"
#include "host/settings.h"
#include "host/world.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace app {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// "(x, y, z)" or "x,y,z"; nothing unless every part is a number.
std::optional<std::vector<float>> parseNumbers(std::string_view text) {
    text = trim(text);
    // Parentheses go only as a pair, so one without its partner stays in the text for parseFloat
    // to judge. "(1, 2)" becomes "1, 2", which the loop splits into "1" and " 2", trimming each
    // part before it is parsed.
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') text = text.substr(1, text.size() - 2);
    std::vector<float> out;
    while (true) {
        const size_t comma = text.find(',');
        // Without a further comma, substr(0, npos) takes all that is left, so the last part gets
        // the same check as the others before the loop returns.
        auto f = parseFloat(trim(text.substr(0, comma)));
        if (!f) return std::nullopt;
        out.push_back(*f);
        if (comma == std::string_view::npos) return out;
        text.remove_prefix(comma + 1);
    }
}

std::optional<ScriptValue> literal(host::Value v) { return ScriptValue{std::move(v), {}, false}; }

std::optional<ScriptValue> reference(std::string_view text) {
    return ScriptValue{{}, std::string(text), true};
}

std::optional<ScriptValue> vector(host::FieldKind kind, std::string_view text, std::string& error) {
    const auto n = parseNumbers(text);
    // A part that is no number counts as size 0, so it gives the same message as a wrong count.
    // The size tests below also guard `*n`, which may only be read when parsing succeeded.
    const size_t size = n ? n->size() : 0;
    switch (kind) {
    case host::FieldKind::Vec2:
        if (size == 2) return literal(host::Vec2{(*n)[0], (*n)[1]});
        error = "expected a 2-vector such as \"(1, 2)\", not \"" + std::string(text) + "\"";
        return std::nullopt;
    case host::FieldKind::Vec3:
        if (size == 3) return literal(host::Vec3{(*n)[0], (*n)[1], (*n)[2]});
        error = "expected a 3-vector such as \"(1, 2, 3)\", not \"" + std::string(text) + "\"";
        return std::nullopt;
    case host::FieldKind::Quat:
        // Four numbers are scaled to unit length, so a script may write (0, 0, 0, 2) and get (0,
        // 0, 0, 1). Three numbers are taken as euler degrees, so the count alone picks the
        // reading.
        if (size == 4) return literal(host::Quat{(*n)[0], (*n)[1], (*n)[2], (*n)[3]}.normalized());
        if (size == 3) return literal(host::Quat::euler(host::Vec3{(*n)[0], (*n)[1], (*n)[2]}));
        error = "expected a rotation as \"(x, y, z, w)\" or euler degrees \"(x, y, z)\", not \"" +
                std::string(text) + "\"";
        return std::nullopt;
    // Stands for Color, the one other kind parseFieldValue sends here; a new vector kind needs its
    // own case or it would be read as a colour. Three numbers get an alpha of 1.
    default:
        if (size == 3 || size == 4)
            return literal(host::Color{(*n)[0], (*n)[1], (*n)[2], size == 4 ? (*n)[3] : 1.0f});
        error = "expected a colour as \"(r, g, b)\" or \"(r, g, b, a)\", not \"" + std::string(text) + "\"";
        return std::nullopt;
    }
}

} // namespace

std::optional<int> parseInt(std::string_view text) {
    int v = 0;
    const char* end = text.data() + text.size();
    if (!text.empty() && text.front() == '+') return std::nullopt;
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // The whole text must be used up: "12a" and "1.5" stop before the end and fail, and a number
    // outside the range of int fails through `ec`.
    if (ec != std::errc() || p != end) return std::nullopt;
    return v;
}

std::optional<float> parseFloat(std::string_view text) {
    float v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = host::readNumber(text.data(), end, v);
    // Infinity and NaN are refused here, which keeps them out of float fields, vectors and float
    // settings alike.
    if (ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<ScriptValue> parseFieldValue(const host::FieldType& type, std::string_view text,
                                           std::string& error) {
    using host::FieldKind;
    switch (type.kind) {
    case FieldKind::Bool:
        // The spelling must match exactly, since nothing is trimmed or lowercased for a scalar;
        // only the parts of a vector are trimmed.
        if (text == "true" || text == "false") return literal(text == "true");
        error = "expected true or false, not \"" + std::string(text) + "\"";
        return std::nullopt;
    case FieldKind::Int:
        if (auto i = parseInt(text)) return literal(*i);
        error = "expected an integer, not \"" + std::string(text) + "\"";
        return std::nullopt;
    case FieldKind::Float:
        if (auto f = parseFloat(text)) return literal(*f);
        error = "expected a number, not \"" + std::string(text) + "\"";
        return std::nullopt;
    case FieldKind::String:
        return literal(std::string(text));
    case FieldKind::Vec2:
    case FieldKind::Vec3:
    case FieldKind::Quat:
    case FieldKind::Color:
        return vector(type.kind, text, error);
    case FieldKind::Object:
    case FieldKind::Transform:
    case FieldKind::Component:
    case FieldKind::Asset:
        // Every text passes at this stage, because the named thing may not exist until the command
        // is applied; resolve reports a name that finds nothing.
        return reference(text);
    case FieldKind::Binding:
    case FieldKind::List:
        break;
    }
    error = "bindings and lists cannot be set from a script";
    return std::nullopt;
}

// Numbers and booleans borrow the field rules through a FieldType that has just its kind set, so
// arguments and fields accept the same spellings.
std::optional<ScriptValue> parseArgument(host::ArgKind kind, std::string_view text, std::string& error) {
    switch (kind) {
    case host::ArgKind::Int:
        return parseFieldValue({host::FieldKind::Int}, text, error);
    case host::ArgKind::Float:
        return parseFieldValue({host::FieldKind::Float}, text, error);
    case host::ArgKind::Bool:
        return parseFieldValue({host::FieldKind::Bool}, text, error);
    case host::ArgKind::String:
        return literal(std::string(text));
    case host::ArgKind::Object:
        return reference(text);
    case host::ArgKind::None:
        break;
    }
    error = "the operation takes no argument";
    return std::nullopt;
}

host::Value parseSettingValue(std::string_view text) {
    // The order decides the type: "3" is stored as an int, while "3.5" fails parseInt and becomes
    // a float. An integer too large for int also moves on to the float attempt.
    if (auto i = parseInt(text)) return *i;
    if (auto f = parseFloat(text)) return *f;
    return std::string(text);
}

std::string settingText(const host::Settings& s, const std::string& key) {
    // Asked before any typed read, since those answer with a fallback and could not show that the
    // key is unset.
    if (!s.hasKey(key)) return "null";
    // A read of another type gives the fallback, so two fallbacks tell the stored type apart.
    if (s.getInt(key, 0) == s.getInt(key, 1)) return std::to_string(s.getInt(key));
    // A stored float of 2.5 gave 0 and 1 to the int reads above, which differ, but gives 2.5 to
    // both reads here. What fails both tests is read as a string.
    if (s.getFloat(key, 0) == s.getFloat(key, 1)) return host::toText(s.getFloat(key));
    return s.getString(key);
}

std::optional<host::Value> resolve(const ScriptValue& value, const host::FieldType& type, host::World& world,
                                   std::string& error) {
    // A literal is returned as it was parsed, without a check against `type`, so the caller must
    // pass the type it was parsed for.
    if (!value.isReference) return value.literal;
    // Comes before the asset and object lookups, so "null" clears either sort of reference and
    // can't be used as the name of an asset or object.
    if (value.reference == "null") return host::Value(static_cast<host::Object*>(nullptr));
    if (type.kind == host::FieldKind::Asset) {
        const host::Asset* a = world.assets().find(value.reference);
        // An asset of the wrong type gives the same message as a missing one. A field type without
        // assetMatches takes whatever asset has the name.
        if (!a || (type.assetMatches && !type.assetMatches(a))) {
            error = "no " + std::string(type.assetKind ? type.assetKind : "asset") + " \"" + value.reference +
                    "\"";
            return std::nullopt;
        }
        return host::Value(a);
    }
    host::GameObject* o = world.findPath(value.reference);
    if (!o) {
        error = "no object \"" + value.reference + "\"";
        return std::nullopt;
    }
    // The path names the owning object, from which the transform or component is then fetched. All
    // three results are cast to host::Object*, so the Value holds the same pointer type in each
    // case.
    if (type.kind == host::FieldKind::Transform)
        return host::Value(static_cast<host::Object*>(&o->transform()));
    if (type.kind == host::FieldKind::Component) {
        const host::TypeInfo& kind = type.component();
        host::Component* c = o->getComponent(kind);
        if (!c) {
            error = "no " + kind.name + " on \"" + value.reference + "\"";
            return std::nullopt;
        }
        return host::Value(static_cast<host::Object*>(c));
    }
    return host::Value(static_cast<host::Object*>(o));
}

std::optional<host::Value> resolveArgument(const ScriptValue& value, host::World& world, std::string& error) {
    // The Object kind passes by the asset, transform and component branches, so a reference given
    // as an argument yields the game object itself.
    return resolve(value, {host::FieldKind::Object}, world, error);
}

} // namespace app
