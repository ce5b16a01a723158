/*
 * Keeps one process-wide map from a kind's name to its TypeInfo and answers lookups by text.
 * Registration fills the map, and findType and registeredTypes read it. Binding::invoke goes
 * through the same lookup to turn stored names into a call on an object's component.
 */
#include "host/log.h"
#include "host/reflect.h"

#include <algorithm>
#include <map>

namespace host {

namespace {
std::map<std::string, const TypeInfo*, std::less<>>& registry() {
    // Built on first use, so a registration that runs during static initialisation already finds
    // the map ready.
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

// Only the pointer is stored, so the TypeInfo must outlive its entry. A second type under the same
// name replaces the first.
void registerType(const TypeInfo& type) { registry().insert_or_assign(type.name, &type); }

bool detail::registerNamed(const TypeInfo& info, const char* name) {
    // The registry is the only writer of a kind's name.
    const_cast<TypeInfo&>(info).name = name;
    // Must follow the assignment above, because the map key is read from the name.
    registerType(info);
    return true;
}

const TypeInfo* findType(std::string_view name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> registeredTypes() {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : registry())
        out.push_back(info);
    return out;
}

// Names are resolved at each call. A missing object, kind, operation or component gives false and
// nothing is called.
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

// Expects exactly three parts: target, "Component.operation" and argument. Any other shape leaves
// the binding untouched.
void detail::FieldCodec<Binding>::set(Binding& m, const Value& v) {
    const ValueList* parts = v.tryAs<ValueList>();
    if (!parts || parts->size() != 3) return;
    Object* const* target = (*parts)[0].tryAs<Object*>();
    m.target = target ? dynamic_cast<GameObject*>(*target) : nullptr;
    const std::string* call = (*parts)[1].tryAs<std::string>();
    const size_t dot = call ? call->find('.') : std::string::npos;
    // Splits at the first dot: "Door.open.fast" gives "Door" and "open.fast". Without a dot both
    // names are empty.
    m.component = dot == std::string::npos ? std::string() : call->substr(0, dot);
    m.operation = dot == std::string::npos ? std::string() : call->substr(dot + 1);
    m.argument = (*parts)[2];
}

} // namespace host
