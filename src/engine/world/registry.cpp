/*
 * Keeps a process-wide map from component names to type descriptions and uses it to run calls that
 * are stored as text. detail::registerNamed stamps a description with its name and source, and
 * registerType then files it. After that, findType serves look-ups, and Binding::invoke combines
 * one with the target's component and a named operation. FieldRange checks reflected values and
 * words the message for one that falls outside.
 */
#include "host/log.h"
#include "host/reflect.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>

namespace host {

namespace {
std::map<std::string, const TypeInfo*, std::less<>>& registry() {
    // Built on first use, so registrations that run during static initialisation find the map
    // ready whatever the order of translation units.
    static std::map<std::string, const TypeInfo*, std::less<>> types;
    return types;
}
} // namespace

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view n) const {
    for (const OperationInfo& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

bool TypeInfo::isKindOf(const TypeInfo& base) const {
    return this == &base || (raise && base.catches && base.catches(raise));
}

void registerType(const TypeInfo& type) {
    // try_emplace leaves an existing entry alone, so after a clash the message can name both
    // sources. The map holds the address only, so a type must outlive its entry.
    const auto [it, added] = registry().try_emplace(type.name, &type);
    if (!added)
        throw RegistryError("two component kinds are registered as \"" + type.name + "\": in " +
                            it->second->source + " and in " + type.source);
}

bool detail::registerNamed(const TypeInfo& info, const char* name, const char* source) {
    // The registry is the only writer of a kind's name and source.
    TypeInfo& named = const_cast<TypeInfo&>(info);
    try {
        if (!named.name.empty())
            throw RegistryError("one component kind is registered twice: as \"" + named.name + "\" in " +
                                named.source + " and as \"" + name + "\" in " + source);
        named.name = name;
        named.source = source;
        registerType(named);
    } catch (const RegistryError& e) {
        // Before main nothing could catch it; a kind that is not the one a scene names must not run.
        std::fprintf(stderr, "triform: %s\n", e.what());
        std::exit(EXIT_FAILURE);
    }
    return true;
}

const TypeInfo* findType(std::string_view name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> registeredTypes() {
    std::vector<const TypeInfo*> out;
    // The map is ordered, so the result is sorted by name and does not depend on registration
    // order.
    for (const auto& [name, info] : registry())
        out.push_back(info);
    return out;
}

namespace {
std::string rangeNumber(float x) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(x));
    return text;
}
} // namespace

// Returns the offending number itself so that fault can print it: if only the 9 in (1, 9, 2) is
// out of range, the result is 9. Lists are searched recursively, and kinds with no check here
// count as inside.
std::optional<float> FieldRange::firstOutside(const Value& v) const {
    auto check = [&](std::initializer_list<float> parts) -> std::optional<float> {
        for (float x : parts)
            if (!holds(x)) return x;
        return std::nullopt;
    };
    if (const float* f = v.tryAs<float>()) return check({*f});
    if (const int* i = v.tryAs<int>()) return check({static_cast<float>(*i)});
    if (const Vec2* p = v.tryAs<Vec2>()) return check({p->x, p->y});
    if (const Vec3* p = v.tryAs<Vec3>()) return check({p->x, p->y, p->z});
    if (const ValueList* list = v.tryAs<ValueList>())
        for (const Value& e : *list)
            if (auto x = firstOutside(e)) return x;
    return std::nullopt;
}

std::string FieldRange::text() const {
    // With min 0, max 5 and aboveMin set, this reads "0..5 (above 0)".
    return rangeNumber(min) + ".." + rangeNumber(max) + (aboveMin ? " (above " + rangeNumber(min) + ")" : "");
}

std::string FieldRange::fault(const std::string& what, float value) const {
    return what + " " + rangeNumber(value) + " is outside " + text();
}

// False means that nothing was called, because the target, type, operation or component was not
// found.
bool Binding::invoke() const {
    GameObject* object = target.get();
    const TypeInfo* type = findType(component);
    if (!object || !type) return false;
    const OperationInfo* op = type->operation(operation);
    Component* c = object->getComponent(*type);
    if (!op || !c) return false;
    op->call(c, argument);
    return true;
}

void detail::FieldCodec<Binding>::set(Binding& m, const Value& v) {
    const ValueList* parts = v.tryAs<ValueList>();
    // A value of another shape leaves the binding unchanged.
    if (!parts || parts->size() != 3) return;
    Object* const* target = (*parts)[0].tryAs<Object*>();
    m.target = target ? dynamic_cast<GameObject*>(*target) : nullptr;
    const std::string* call = (*parts)[1].tryAs<std::string>();
    // Splits at the first dot: "Door.open" gives component Door and operation open, while text
    // without a dot clears both names.
    const size_t dot = call ? call->find('.') : std::string::npos;
    m.component = dot == std::string::npos ? std::string() : call->substr(0, dot);
    m.operation = dot == std::string::npos ? std::string() : call->substr(dot + 1);
    m.argument = (*parts)[2];
}

} // namespace host
