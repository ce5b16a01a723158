#pragma once
// Script values: numbers, booleans, vectors and names as written in a script,
// checked against the field or argument kind that receives them. References
// to objects and assets keep their name and are looked up when applied.
#include "host/reflect.h"

#include <optional>
#include <string>
#include <string_view>

namespace host {
class Settings;
class World;
} // namespace host

namespace app {

std::optional<int> parseInt(std::string_view text);
std::optional<float> parseFloat(std::string_view text);

struct ScriptValue {
    host::Value literal;
    // An object path or asset name to look up when the value is applied;
    // "null" in the script clears a reference instead.
    std::string reference;
    bool isReference = false;
};

// Fills `error` and returns nothing when `text` does not fit the kind.
std::optional<ScriptValue> parseFieldValue(const host::FieldType& type, std::string_view text,
                                           std::string& error);
std::optional<ScriptValue> parseArgument(host::ArgKind kind, std::string_view text, std::string& error);
// A setting's value: an int when it reads as one, else a float, else a string.
host::Value parseSettingValue(std::string_view text);

// How a saved setting reads in probes: its stored value, or "null" when unset.
std::string settingText(const host::Settings& settings, const std::string& key);

// The value to hand to the field or operation; fills `error` when a reference
// names nothing at this moment.
std::optional<host::Value> resolve(const ScriptValue& value, const host::FieldType& type, host::World& world,
                                   std::string& error);
std::optional<host::Value> resolveArgument(const ScriptValue& value, host::World& world, std::string& error);

} // namespace app
