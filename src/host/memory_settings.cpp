/*
 * Keeps settings in one ordered map from key to a variant, so a key holds one value of one type at
 * a time. A write replaces value and type together, and a typed read gives the caller's fallback
 * unless the key holds exactly the type asked for.
 */
#include "host/memory_settings.h"

namespace host {

namespace {
// Null for a missing key and for a value of another type alike; nothing is converted. After
// setInt("a", 3), getFloat("a", 1.5f) gives 1.5.
template <class T, class Map> const T* find(const Map& m, std::string_view key) {
    auto it = m.find(key);
    return it == m.end() ? nullptr : std::get_if<T>(&it->second);
}
} // namespace

int MemorySettings::getInt(std::string_view key, int fallback) const {
    const int* v = find<int>(values_, key);
    return v ? *v : fallback;
}

float MemorySettings::getFloat(std::string_view key, float fallback) const {
    const float* v = find<float>(values_, key);
    return v ? *v : fallback;
}

std::string MemorySettings::getString(std::string_view key, std::string_view fallback) const {
    const std::string* v = find<std::string>(values_, key);
    return v ? *v : std::string(fallback);
}

void MemorySettings::setInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), value);
}

void MemorySettings::setFloat(std::string_view key, float value) {
    values_.insert_or_assign(std::string(key), value);
}

void MemorySettings::setString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
}

bool MemorySettings::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemorySettings::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

} // namespace host
