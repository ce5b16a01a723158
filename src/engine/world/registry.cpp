#include "host/log.h"
#include "host/reflect.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace host {

namespace {
std::map<std::string, const TypeInfo*, std::less<>>& registry() {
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
    for (const auto& [name, info] : registry())
        out.push_back(info);
    return out;
}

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
    if (!parts || parts->size() != 3) return;
    Object* const* target = (*parts)[0].tryAs<Object*>();
    m.target = target ? dynamic_cast<GameObject*>(*target) : nullptr;
    const std::string* call = (*parts)[1].tryAs<std::string>();
    const size_t dot = call ? call->find('.') : std::string::npos;
    m.component = dot == std::string::npos ? std::string() : call->substr(0, dot);
    m.operation = dot == std::string::npos ? std::string() : call->substr(dot + 1);
    m.argument = (*parts)[2];
}

} // namespace host
