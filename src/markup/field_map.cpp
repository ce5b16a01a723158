#include "markup/field_map.h"

#include <functional>

namespace markup {

namespace {
std::size_t hashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }
} // namespace

std::size_t FieldMap::indexOf(std::string_view name) const {
    if (slots_.empty()) {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].first == name) return i;
        return entries_.size();
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = hashOf(name) & mask;; s = (s + 1) & mask) {
        const std::uint32_t slot = slots_[s];
        if (slot == 0) return entries_.size();
        if (entries_[slot - 1].first == name) return slot - 1;
    }
}

const std::string* FieldMap::find(std::string_view name) const {
    const std::size_t i = indexOf(name);
    return i < entries_.size() ? &entries_[i].second : nullptr;
}

void FieldMap::set(std::string_view name, std::string_view value) {
    const std::size_t i = indexOf(name);
    if (i < entries_.size()) {
        entries_[i].second.assign(value);
        return;
    }
    entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(name), std::forward_as_tuple(value));
    if (entries_.size() < kIndexFrom) return;
    // Keep the table at most half full so that probe runs stay short.
    if (entries_.size() * 2 > slots_.size())
        rebuildIndex();
    else
        insertSlot(static_cast<std::uint32_t>(entries_.size()));
}

bool FieldMap::remove(std::string_view name) {
    const std::size_t i = indexOf(name);
    if (i == entries_.size()) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    if (entries_.size() < kIndexFrom)
        slots_.clear();
    else
        rebuildIndex();
    return true;
}

void FieldMap::clear() {
    entries_.clear();
    slots_.clear();
}

void FieldMap::rebuildIndex() {
    std::size_t capacity = 32;
    while (capacity < entries_.size() * 4) capacity *= 2;
    slots_.assign(capacity, 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) insertSlot(static_cast<std::uint32_t>(i + 1));
}

void FieldMap::insertSlot(std::uint32_t entry) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t s = hashOf(entries_[entry - 1].first) & mask;
    while (slots_[s] != 0) s = (s + 1) & mask;
    slots_[s] = entry;
}

} // namespace markup
