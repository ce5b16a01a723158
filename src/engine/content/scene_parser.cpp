/*
 * Turns scene JSON into a SceneRecord, checking it against the type registry, the layer names and
 * the assets on the way. run first has object build the whole tree without components, then
 * components walks that tree and the JSON side by side to read each component's fields. References
 * resolve by path in the finished tree, so they can point forward, and keep the addresses of
 * records, so the object lists must not change once the second pass starts. A fault throws with
 * its place in the text, so no partial record comes out.
 */
#include "engine/content/scene_parser.h"

#include "engine/content/content_reader.h"

#include <cmath>
#include <limits>

namespace engine {

using host::FieldKind;
using json::Kind;

namespace {

class Parser {
public:
    Parser(const std::string& file, const SceneContext& context) : reader_(file), context_(context) {}

    [[noreturn]] void fail(const json::Value& at, const std::string& what) const { reader_.fail(at, what); }

    const json::Value& member(const json::Value& object, std::string_view key, Kind kind) const {
        return reader_.required(object, key, kind);
    }

    json::Document parse(std::string text) const { return reader_.parse(std::move(text)); }

    std::unique_ptr<SceneRecord> run(std::unique_ptr<json::Document> doc) {
        auto scene = std::make_unique<SceneRecord>();
        scene->file = reader_.file();
        const json::Value& root = *doc;
        reader_.onlyKeys(root, {"name", "aliases", "targetFrameRate", "pointer", "help", "objects"},
                         "a scene");
        scene->name = member(root, "name", Kind::String).string();
        if (const json::Value* help = reader_.optional(root, "help", Kind::String))
            scene->help = std::string(help->string());
        if (const json::Value* aliases = reader_.optional(root, "aliases", Kind::Array))
            for (const json::Value& a : aliases->items())
                scene->aliases.emplace_back(reader_.expect(a, Kind::String, "an alias").string());
        if (const json::Value* rate = reader_.optional(root, "targetFrameRate", Kind::Number))
            scene->targetFrameRate = frameRate(*rate);
        if (root.find("pointer")) scene->pointer = pointerUse(member(root, "pointer", Kind::String));
        const json::Value& objects = member(root, "objects", Kind::Array);
        scene->roots.reserve(objects.items().size());
        // object adds every object it makes, nested ones too, to objectCount, which buildScene
        // uses to size its map.
        for (const json::Value& o : objects.items())
            scene->roots.push_back(object(o, scene->objectCount));
        // References need the whole tree; read components in a second pass.
        for (size_t i = 0; i < scene->roots.size(); ++i)
            components(scene->roots[i], objects.items()[i], *scene);
        // Moves only the pointer: the Document stays at its address, so the source pointers in the
        // records remain valid.
        scene->document = std::move(doc);
        return scene;
    }

private:
    host::PointerUse pointerUse(const json::Value& v) const {
        if (v.string() == "touch") return host::PointerUse::Touch;
        if (v.string() == "mouseLook") return host::PointerUse::MouseLook;
        fail(v, "the pointer must be \"touch\" or \"mouseLook\"");
    }

    // First pass: one object and, by recursion, its children. Keys that are absent leave the
    // defaults of ObjectRecord, such as tag "Untagged" and scale one. "components" is only allowed
    // as a key here; its content is read once the whole tree stands.
    ObjectRecord object(const json::Value& v, size_t& count) {
        reader_.onlyKeys(v,
                         {"name", "tag", "layer", "active", "static", "position", "rotation", "scale",
                          "components", "children"},
                         "an object entry");
        ObjectRecord r;
        r.source = &v;
        r.name = member(v, "name", Kind::String).string();
        // resolve splits paths at '/', so a name holding one could never be referred to.
        if (r.name.find('/') != std::string::npos)
            fail(v, "object name " + json::quote(r.name) + " must not contain '/'");
        if (v.find("tag")) r.tag = member(v, "tag", Kind::String).string();
        if (const json::Value* layer = v.find("layer")) r.layer = layerIndex(*layer);
        if (v.find("active")) r.active = member(v, "active", Kind::Bool).boolean;
        if (v.find("static")) r.isStatic = member(v, "static", Kind::Bool).boolean;
        if (const json::Value* p = v.find("position")) r.position = vec3(*p);
        if (const json::Value* q = v.find("rotation")) r.rotation = quat(*q);
        if (const json::Value* s = v.find("scale")) r.scale = vec3(*s);
        ++count;
        if (const json::Value* children = reader_.optional(v, "children", Kind::Array)) {
            r.children.reserve(children->items().size());
            for (const json::Value& c : children->items())
                r.children.push_back(object(c, count));
        }
        return r;
    }

    // A layer as its number, 0 to 31, or as a name, which becomes its index in context_.layers;
    // the first match wins. With layers "Default" and "Water", "Water" gives 1.
    int layerIndex(const json::Value& v) const {
        if (v.isNumber()) {
            if (!v.isInteger() || v.number < 0 || v.number > 31) fail(v, "a layer number must be 0 to 31");
            return static_cast<int>(v.number);
        }
        if (v.isString()) {
            for (size_t i = 0; i < context_.layers.size(); ++i)
                if (context_.layers[i] == v.string()) return static_cast<int>(i);
            fail(v, "unknown layer " + json::quote(v.string()));
        }
        fail(v, std::string("a layer must be a number or a layer name, not ") + ContentReader::found(v));
    }

    // Second pass, parent before children in document order. r was made from v, so r.children[i]
    // and the i-th JSON child are the same object; reordering one side would give components to
    // the wrong objects.
    void components(ObjectRecord& r, const json::Value& v, const SceneRecord& scene) {
        if (const json::Value* list = reader_.optional(v, "components", Kind::Array)) {
            for (const json::Value& c : list->items())
                r.components.push_back(component(c, scene));
        }
        if (const json::Value* children = v.find("children"))
            for (size_t i = 0; i < r.children.size(); ++i)
                components(r.children[i], children->items()[i], scene);
    }

    // Looks the type up before the members, so "type" may stand anywhere in the entry. Every other
    // key but "enabled" must name a field of that type, and the fields keep document order, which
    // is the order buildScene sets them in.
    ComponentRecord component(const json::Value& v, const SceneRecord& scene) {
        reader_.expect(v, Kind::Object, "a component");
        const std::string typeName(member(v, "type", Kind::String).string());
        ComponentRecord c;
        c.source = &v;
        c.type = host::findType(typeName);
        if (!c.type) fail(*v.find("type"), "unknown component kind " + json::quote(typeName));
        // The builder calls create for each component, so a type without one must stop here.
        if (!c.type->create)
            fail(*v.find("type"), "component kind " + json::quote(typeName) + " cannot be created");
        for (const auto& [name, value] : v.members()) {
            const std::string key(name);
            if (key == "type") continue;
            if (key == "enabled") {
                c.enabled = reader_.expect(value, Kind::Bool, "\"enabled\"").boolean;
                continue;
            }
            const host::FieldInfo* f = c.type->field(key);
            if (!f) fail(value, "unknown field " + json::quote(key) + " of " + typeName);
            if (f->isStatic)
                fail(value, "\"" + key + "\" of " + typeName + " is shared by all scenes, not set in one");
            c.fields.push_back({f, fieldValue(f->type, value, scene, typeName + "." + key)});
            if (f->range) checkRange(*f->range, value, typeName + "." + key);
        }
        return c;
    }

    float number(const json::Value& v, const std::string& what) const { return reader_.number(v, what); }

    // At the first number outside, as the field will hold it.
    void checkRange(const host::FieldRange& range, const json::Value& v, const std::string& what) const {
        // Numbers are compared as float, and an array is searched to any depth, so a range on a
        // vector or list holds for each number in it and the error points at the number, not at
        // the array.
        if (v.isNumber()) {
            const auto x = static_cast<float>(v.number);
            if (!range.holds(x)) fail(v, range.fault(what, x));
        }
        for (const json::Value& e : v.items())
            checkRange(range, e, what);
    }

    // Zero is refused because in the record it means that the scene leaves the rate as it is.
    int frameRate(const json::Value& v) const {
        if (!v.isInteger() || v.number < 1 || v.number > 1000)
            fail(v, "a target frame rate must be a whole number of frames a second, 1 to 1000");
        return static_cast<int>(v.number);
    }

    // Reads min to max numbers, so callers may index up to min - 1 unasked and must test the size
    // beyond that. The limits appear in the message as "3 to 4", or as "3" when they are equal.
    std::vector<float> numbers(const json::Value& v, size_t min, size_t max, const std::string& what) const {
        if (!v.isArray() || v.items().size() < min || v.items().size() > max)
            fail(v, what + " must be an array of " + std::to_string(min) +
                        (min == max ? "" : " to " + std::to_string(max)) + " numbers");
        std::vector<float> out;
        for (const json::Value& e : v.items())
            out.push_back(number(e, what));
        return out;
    }

    host::Vec3 vec3(const json::Value& v) const {
        auto n = numbers(v, 3, 3, "a vector");
        return {n[0], n[1], n[2]};
    }

    // Three numbers are Euler angles in degrees, four a quaternion.
    host::Quat quat(const json::Value& v) const {
        auto n = numbers(v, 3, 4, "a rotation");
        if (n.size() == 3) return host::Quat::euler(n[0], n[1], n[2]);
        const host::Quat q(n[0], n[1], n[2], n[3]);
        // dot(q, q) is the squared length, so a length below 0.001 is refused before q is
        // normalized: [0, 0, 0, 0.0005] gives 2.5e-7 and fails, while [0, 0, 0, 2] passes and
        // becomes [0, 0, 0, 1].
        if (host::dot(q, q) < 1e-6f) fail(v, "a rotation quaternion must not be zero");
        return q.normalized();
    }

    // Walks the path one name a level, from the roots down. For "Room/Door" the first round cuts
    // out "Room", sets level to its children and start to 5; the second finds no further slash and
    // returns "Door". Among siblings of the same name the first is taken, with no return to the
    // others if the rest of the path is not below it. The result is never null, as a missing
    // object fails.
    const ObjectRecord* resolve(const json::Value& at, const std::string& path,
                                const SceneRecord& scene) const {
        const std::vector<ObjectRecord>* level = &scene.roots;
        const ObjectRecord* found = nullptr;
        size_t start = 0;
        while (true) {
            const size_t slash = path.find('/', start);
            const std::string name =
                path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            found = nullptr;
            for (const ObjectRecord& o : *level)
                if (o.name == name) {
                    found = &o;
                    break;
                }
            if (!found) fail(at, "no object " + json::quote(path) + " in this scene");
            if (slash == std::string::npos) return found;
            level = &found->children;
            start = slash + 1;
        }
    }

    // A null reference becomes the empty value. For a component field the target must also carry a
    // component that isKindOf accepts, so that the getComponent call at build time has something
    // to find.
    FieldValue reference(const host::FieldType& t, const json::Value& v, const SceneRecord& scene,
                         const std::string& what) const {
        if (v.isNull()) return {};
        if (!v.isString()) fail(v, what + " must be an object path or null, not " + ContentReader::found(v));
        RefRecord ref;
        ref.object = resolve(v, std::string(v.string()), scene);
        ref.kind = t.kind;
        if (t.kind == FieldKind::Component) {
            ref.component = &t.component();
            bool has = false;
            for (const ComponentRecord& c : ref.object->components)
                has = has || c.type->isKindOf(*ref.component);
            // Components of the target may not be read yet: look at its source.
            if (!has) has = sourceHas(*ref.object, *ref.component);
            if (!has) fail(v, json::quote(v.string()) + " has no " + ref.component->name + " for " + what);
        }
        return {ref};
    }

    // Answers from the JSON alone. Malformed or unknown entries are passed over, because the
    // second pass reports them when it reads that object.
    static bool sourceHas(const ObjectRecord& o, const host::TypeInfo& wanted) {
        const json::Value* list = o.source->find("components");
        if (!list || !list->isArray()) return false;
        for (const json::Value& c : list->items()) {
            const json::Value* type = c.isObject() ? c.find("type") : nullptr;
            const host::TypeInfo* t = type && type->isString() ? host::findType(type->string()) : nullptr;
            if (t && t->isKindOf(wanted)) return true;
        }
        return false;
    }

    // Converts one JSON value to the variant alternative of the field's type. what is the name
    // used in messages and grows with each list level, as in "Spawner.points[2]".
    FieldValue fieldValue(const host::FieldType& t, const json::Value& v, const SceneRecord& scene,
                          const std::string& what) {
        switch (t.kind) {
        case FieldKind::Bool:
            return {reader_.expect(v, Kind::Bool, what).boolean};
        case FieldKind::Int:
            if (!v.isNumber()) fail(v, what + " must be a whole number, not " + ContentReader::found(v));
            // The limits come before the cast, since casting a number outside int's range is
            // undefined: 2147483647 passes, 2147483648 fails.
            if (!v.isInteger() || v.number < std::numeric_limits<int>::min() ||
                v.number > std::numeric_limits<int>::max())
                fail(v, what + " must be a whole number");
            return {static_cast<int>(v.number)};
        case FieldKind::Float:
            return {number(v, what)};
        case FieldKind::String:
            return {std::string(reader_.expect(v, Kind::String, what).string())};
        case FieldKind::Vec2: {
            auto n = numbers(v, 2, 2, what);
            return {host::Vec2(n[0], n[1])};
        }
        case FieldKind::Vec3:
            return {vec3(v)};
        case FieldKind::Quat:
            return {quat(v)};
        case FieldKind::Color: {
            auto n = numbers(v, 3, 4, what);
            // Without a fourth number alpha is 1.
            return {host::Color(n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f)};
        }
        case FieldKind::Object:
        case FieldKind::Transform:
        case FieldKind::Component:
            return reference(t, v, scene, what);
        case FieldKind::Asset: {
            if (v.isNull()) return {static_cast<const host::Asset*>(nullptr)};
            if (!v.isString())
                fail(v, what + " must be an asset name or null, not " + ContentReader::found(v));
            // With no assets in the context every name fails and only null is accepted.
            const host::Asset* a = context_.assets ? context_.assets->find(v.string()) : nullptr;
            if (!a) fail(v, "no asset " + json::quote(v.string()) + " for " + what);
            if (!t.assetMatches(a))
                fail(v, "asset " + json::quote(v.string()) + " is not a " + t.assetKind + " for " + what);
            return {a};
        }
        case FieldKind::Binding:
            return binding(v, scene, what);
        case FieldKind::List: {
            // Elements go through fieldValue again with the element type, so lists may nest or
            // hold references.
            reader_.expect(v, Kind::Array, what);
            std::vector<FieldValue> items;
            items.reserve(v.items().size());
            for (size_t i = 0; i < v.items().size(); ++i)
                items.push_back(
                    fieldValue(*t.element, v.items()[i], scene, what + "[" + std::to_string(i) + "]"));
            return {std::move(items)};
        }
        }
        fail(v, what + " has a kind the loader does not know");
    }

    // {"target": PATH, "call": "Kind.operation", "arg": VALUE}
    FieldValue binding(const json::Value& v, const SceneRecord& scene, const std::string& what) {
        reader_.onlyKeys(v, {"target", "call", "arg"}, what);
        const json::Value& target = member(v, "target", Kind::String);
        const json::Value& call = member(v, "call", Kind::String);
        // Only the first dot splits: "Door.open" is operation "open" of kind "Door".
        const size_t dot = call.string().find('.');
        if (dot == std::string::npos) fail(call, "\"call\" must be Kind.operation");
        const host::TypeInfo* type = host::findType(call.string().substr(0, dot));
        if (!type) fail(call, "unknown component kind in " + json::quote(call.string()));
        const host::OperationInfo* op = type->operation(call.string().substr(dot + 1));
        if (!op) fail(call, type->name + " has no operation " + json::quote(call.string().substr(dot + 1)));
        RefRecord ref;
        ref.object = resolve(target, std::string(target.string()), scene);
        // Stored as the game object, not the component; the call name tells the kind, and the
        // check below makes sure that the object has it.
        ref.kind = FieldKind::Object;
        bool has = false;
        for (const ComponentRecord& c : ref.object->components)
            has = has || c.type->isKindOf(*type);
        if (!has && !sourceHas(*ref.object, *type))
            fail(target, json::quote(target.string()) + " has no " + type->name);
        const json::Value* arg = v.find("arg");
        FieldValue argument;
        const std::string callName(call.string());
        if (op->arg != host::ArgKind::None && !arg) fail(v, callName + " needs an \"arg\"");
        if (op->arg == host::ArgKind::None && arg) fail(*arg, callName + " takes no argument");
        if (arg) argument = argumentValue(op->arg, *arg, scene, callName);
        // The order is fixed: target, call name, argument, with the empty value as third when the
        // operation takes none.
        return {std::vector<FieldValue>{FieldValue{ref}, FieldValue{callName}, std::move(argument)}};
    }

    // Maps the argument kind to a field type and reuses fieldValue, so arguments get the same
    // checks and messages as fields; an Object argument may thus be null.
    FieldValue argumentValue(host::ArgKind kind, const json::Value& v, const SceneRecord& scene,
                             const std::string& what) {
        switch (kind) {
        case host::ArgKind::None:
            return {};
        case host::ArgKind::Int:
            return fieldValue({FieldKind::Int}, v, scene, what);
        case host::ArgKind::Float:
            return fieldValue({FieldKind::Float}, v, scene, what);
        case host::ArgKind::String:
            return fieldValue({FieldKind::String}, v, scene, what);
        case host::ArgKind::Bool:
            return fieldValue({FieldKind::Bool}, v, scene, what);
        case host::ArgKind::Object:
            return fieldValue({FieldKind::Object}, v, scene, what);
        }
        return {};
    }

    ContentReader reader_;
    // Held by reference, so the context must outlive the parser.
    const SceneContext& context_;
};

} // namespace

// Puts the document on the heap before run, so its address is settled when records start pointing
// into it.
std::unique_ptr<SceneRecord> parseScene(std::string text, const std::string& file,
                                        const SceneContext& context) {
    Parser parser(file, context);
    return parser.run(std::make_unique<json::Document>(parser.parse(std::move(text))));
}

} // namespace engine
