/*
 * Keeps each field as its name followed directly by its value in one byte buffer, with a slot per
 * field giving offset and sizes in definition order. Lookups scan the slots while index_ is empty
 * and otherwise probe a hash table that stores slot position plus one. Replacing and removing only
 * count dead bytes as garbage; compaction later copies the live runs into a new buffer. Compaction
 * changes offsets but not slot positions, so the index survives it, whereas a removal shifts
 * positions and does not leave it valid.
 */
#include "markup/field_map.h"

#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>

namespace markup {

namespace {
std::size_t hashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }
} // namespace

FieldMap::Field FieldMap::fieldAt(std::size_t i) const { return {nameOf(slots_[i]), valueOf(slots_[i])}; }

// std::less gives pointers into unrelated buffers a defined order, which the built-in comparison
// does not promise.
bool FieldMap::aliases(std::string_view s) const {
    const std::less<const char*> before;
    return !s.empty() && !before(s.data(), text_.data()) && before(s.data(), text_.data() + text_.size());
}

std::size_t FieldMap::indexOf(std::string_view name) const {
    if (index_.empty()) {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (nameOf(slots_[i]) == name) return i;
        return slots_.size();
    }
    const std::size_t mask = index_.size() - 1;
    // Masking replaces a modulo because the capacity is a power of two. The probe ends for an
    // absent name because the table is kept at most half full, so a free cell exists.
    for (std::size_t h = hashOf(name) & mask;; h = (h + 1) & mask) {
        const std::uint32_t entry = index_[h];
        if (entry == 0) return slots_.size();
        if (nameOf(slots_[entry - 1]) == name) return entry - 1;
    }
}

std::optional<std::string_view> FieldMap::find(std::string_view name) const {
    const std::size_t i = indexOf(name);
    if (i == slots_.size()) return std::nullopt;
    return fieldAt(i).value;
}

std::uint32_t FieldMap::append(std::string_view name, std::string_view value) {
    // Slots store offsets as 32-bit numbers, so the limit is checked before anything is written;
    // dead bytes count toward it too.
    if (text_.size() + name.size() + value.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("record fields exceed 4 GB");
    const auto at = static_cast<std::uint32_t>(text_.size());
    text_.append(name.data(), name.size());
    text_.append(value.data(), value.size());
    return at;
}

void FieldMap::set(std::string_view name, std::string_view value) {
    if (aliases(name) || aliases(value)) {
        // The texts live in the buffer that is about to change.
        const std::string ownName(name), ownValue(value);
        set(ownName, ownValue);
        return;
    }
    const std::size_t i = indexOf(name);
    if (i < slots_.size()) {
        Slot& s = slots_[i];
        // A value that fits is written over the old one: 4 bytes replacing 10 leave 6 bytes of
        // garbage.
        if (value.size() <= s.valueSize) {
            if (!value.empty()) std::memcpy(text_.data() + s.at + s.nameSize, value.data(), value.size());
            garbage_ += s.valueSize - value.size();
        } else {
            // The value must follow its name directly, so a longer value moves both to the end of
            // the buffer. The slot keeps its position, so order and index stay as they are.
            garbage_ += s.nameSize + s.valueSize;
            s.at = append(name, value);
        }
        s.valueSize = static_cast<std::uint32_t>(value.size());
        compactIfWasteful();
        return;
    }
    const std::uint32_t at = append(name, value);
    slots_.push_back({at, static_cast<std::uint32_t>(name.size()), static_cast<std::uint32_t>(value.size())});
    // The 16th field finds no table and builds one of 64 cells; the 33rd outgrows half of that,
    // and the rebuild makes 256.
    if (slots_.size() < kIndexFrom) return;
    // Keep the table at most half full so that probe runs stay short.
    if (slots_.size() * 2 > index_.size())
        rebuildIndex();
    else
        insertIndex(static_cast<std::uint32_t>(slots_.size()));
}

bool FieldMap::remove(std::string_view name) {
    const std::size_t i = indexOf(name);
    if (i == slots_.size()) return false;
    garbage_ += slots_[i].nameSize + slots_[i].valueSize;
    // Erasing moves later slots down by one, which makes their indexed positions wrong, hence the
    // full rebuild or the dropped index below.
    slots_.erase(i);
    if (slots_.size() < kIndexFrom)
        index_.clear();
    else
        rebuildIndex();
    compactIfWasteful();
    return true;
}

void FieldMap::clear() {
    text_.clear();
    slots_.clear();
    index_.clear();
    garbage_ = 0;
}

void FieldMap::reserve(std::size_t fields, std::size_t textBytes) {
    slots_.reserve(fields);
    text_.reserve(textBytes);
}

void FieldMap::compactIfWasteful() {
    // Copying waits until garbage is at least 256 bytes and half the buffer: 300 dead bytes out of
    // 500 trigger it, 300 out of 700 do not.
    if (garbage_ < 256 || garbage_ * 2 < text_.size()) return;
    SmallList<char, 96> packed;
    packed.reserve(text_.size() - garbage_);
    for (Slot& s : slots_) {
        const auto at = static_cast<std::uint32_t>(packed.size());
        packed.append(text_.data() + s.at, std::size_t{s.nameSize} + s.valueSize);
        s.at = at;
    }
    text_ = std::move(packed);
    garbage_ = 0;
}

void FieldMap::rebuildIndex() {
    std::size_t capacity = 32;
    // The new table is at most a quarter full, leaving room for the fields to double before the
    // next rebuild.
    while (capacity < slots_.size() * 4)
        capacity *= 2;
    index_.assign(capacity, 0);
    for (std::size_t i = 0; i < slots_.size(); ++i)
        insertIndex(static_cast<std::uint32_t>(i + 1));
}

// Takes the position plus one, and the slot must already be in slots_. Names are not compared
// here, so the caller must have ruled out a duplicate.
void FieldMap::insertIndex(std::uint32_t slot) {
    const std::size_t mask = index_.size() - 1;
    std::size_t h = hashOf(nameOf(slots_[slot - 1])) & mask;
    while (index_[h] != 0)
        h = (h + 1) & mask;
    index_[h] = slot;
}

// Order counts: the same fields defined in another order compare unequal. Garbage and buffer
// layout do not matter.
bool operator==(const FieldMap& a, const FieldMap& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const FieldMap::Field fa = a.fieldAt(i), fb = b.fieldAt(i);
        if (fa.name != fb.name || fa.value != fb.value) return false;
    }
    return true;
}

} // namespace markup
