#pragma once
// A loosely typed value: what designer fields and operation arguments look
// like to the reflection registry, scene loading and the runner.
#include "host/handle.h"
#include "host/math.h"

#include <string>
#include <variant>
#include <vector>

namespace host {

class Asset;

struct Value;
using ValueList = std::vector<Value>;

struct Value {
    // Object references are resolved pointers; a Value is a moment's view.
    std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Quat, Color, Object*,
                 const Asset*, ValueList>
        data;

    Value() = default;
    template <class T>
    requires std::is_constructible_v<decltype(data), T> Value(T v) : data(std::move(v)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(data); }
    template <class T> bool is() const { return std::holds_alternative<T>(data); }
    template <class T> const T& as() const { return std::get<T>(data); }
    template <class T> const T* tryAs() const { return std::get_if<T>(&data); }
};

// How a value reads in probes and logs: ints in decimal, floats shortest
// round-trip, vectors "(x, y, z)", references by object name or "null".
std::string toText(const Value& value);

} // namespace host
