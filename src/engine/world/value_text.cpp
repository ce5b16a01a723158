/*
 * Turns a Value into readable text by visiting its variant. Vectors, rotations and colours appear
 * in parentheses, lists in brackets, and objects as names. Printer and toText call each other for
 * list elements, which is how nested lists are handled. The text cannot be reliably read back,
 * since strings are unquoted and an object is reduced to its name.
 */
#include "host/asset.h"
#include "host/game_object.h"
#include "host/number_text.h"
#include "host/value.h"

namespace host {

namespace {

std::string number(float f) { return shortestText(f); }

std::string join(std::initializer_list<float> parts) {
    std::string s = "(";
    bool first = true;
    for (float p : parts) {
        if (!first) s += ", ";
        s += number(p);
        first = false;
    }
    return s + ")";
}

struct Printer {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const { return number(f); }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(Vec2 v) const { return join({v.x, v.y}); }
    std::string operator()(Vec3 v) const { return join({v.x, v.y, v.z}); }
    std::string operator()(Quat q) const { return join({q.x, q.y, q.z, q.w}); }
    std::string operator()(Color c) const { return join({c.r, c.g, c.b, c.a}); }
    // An object, its transform and its components all print the game object's name, so the text
    // does not tell which of them was referenced.
    std::string operator()(Object* o) const {
        if (!o) return "null";
        if (auto g = dynamic_cast<GameObject*>(o)) return g->name();
        if (auto t = dynamic_cast<Transform*>(o)) return t->gameObject().name();
        if (auto c = dynamic_cast<Component*>(o)) return c->gameObject().name();
        return "object";
    }
    std::string operator()(const Asset* a) const { return a ? a->name() : "null"; }
    // A list of the int 1 and the bool true gives "[1, true]", and an empty one gives "[]".
    std::string operator()(const ValueList& list) const {
        std::string s = "[";
        for (size_t i = 0; i < list.size(); ++i) {
            if (i) s += ", ";
            s += toText(list[i]);
        }
        return s + "]";
    }
};

} // namespace

std::string toText(const Value& value) { return std::visit(Printer{}, value.data); }

} // namespace host
