/*
 * Holds fields as slots in definition order, each pointing at a name and its value side by side in
 * text_, with index_ mapping a hashed name to its slot. Lookups and changes hash with seed_ and go
 * through probe, so a new seed means a rebuilt index. Removal and replacement mark or abandon
 * storage and count it; compactText and compactSlots reclaim it when the counts pass their
 * thresholds.
 */
#include "markup/field_table.h"

#include "markup/name_hash.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>

namespace markup {

namespace {

// Far beyond any probe run at half load; reached only by names that collide under this seed.
constexpr std::size_t kLongProbe = 100;
std::uint32_t entryOf(std::size_t slot) { return static_cast<std::uint32_t>(slot + 1); }

} // namespace

// Even an empty table gets 32 index entries, since probe masks with the index size and needs a
// free entry to stop at.
FieldTable::FieldTable() : seed_(freshSeed()) { rebuildIndex(0); }

bool FieldTable::holds(const char* p) const {
    const std::less<const char*> before;
    return !before(p, text_.data()) && before(p, text_.data() + text_.size());
}

FieldTable::Probe FieldTable::probe(std::string_view name, std::uint64_t hash) const {
    const std::size_t mask = index_.size() - 1;
    Probe found;
    bool reusable = false;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask, ++found.distance) {
        const std::uint32_t e = index_[i];
        if (e == 0) {
            if (!reusable) found.entry = i;
            return found;
        }
        // The name may sit behind a removed entry, so the search goes on but remembers the first
        // one for reuse. With removed at 5, another name at 6 and free at 7, a hash landing on 5
        // yields entry 5 and distance 2.
        if (e == kRemoved) {
            if (!reusable) found.entry = i;
            reusable = true;
            continue;
        }
        if (this->name(e - 1) == name) {
            found.slot = e - 1;
            found.entry = i;
            return found;
        }
    }
}

std::size_t FieldTable::find(std::string_view name) const { return probe(name, hashName(name, seed_)).slot; }

std::size_t FieldTable::skipRemoved(std::size_t slot) const {
    while (slot < slots_.size() && slots_[slot].nameSize == kRemoved)
        ++slot;
    return slot;
}

std::uint32_t FieldTable::append(std::string_view name, std::string_view value) {
    // The limit keeps a name's size below kRemoved, which marks a removed slot.
    if (text_.size() + name.size() + value.size() > std::numeric_limits<std::uint32_t>::max() - 1)
        throw std::length_error("record fields exceed 4 GB");
    const auto at = static_cast<std::uint32_t>(text_.size());
    text_.insert(text_.end(), name.begin(), name.end());
    text_.insert(text_.end(), value.begin(), value.end());
    return at;
}

void FieldTable::set(std::string_view name, std::string_view value) {
    const std::uint64_t hash = hashName(name, seed_);
    const Probe p = probe(name, hash);
    if (p.slot != npos) {
        Slot& s = slots_[p.slot];
        // A text that fits is overwritten where it is: 10 bytes replaced by 4 leave 6 as garbage.
        // A longer one moves with its name to the end of text_, while the slot, and so the order,
        // stays.
        if (value.size() <= s.valueSize) {
            if (!value.empty()) std::memcpy(text_.data() + s.at + s.nameSize, value.data(), value.size());
            garbage_ += s.valueSize - value.size();
        } else {
            garbage_ += std::size_t{s.nameSize} + s.valueSize;
            s.at = append(name, value);
        }
        s.valueSize = static_cast<std::uint32_t>(value.size());
        if (garbage_ >= 256 && garbage_ * 2 >= text_.size()) compactText();
        return;
    }
    if (slots_.size() >= kRemoved - 1) throw std::length_error("too many record fields");
    const std::uint32_t at = append(name, value);
    slots_.push_back({at, static_cast<std::uint32_t>(name.size()), static_cast<std::uint32_t>(value.size())});
    ++live_;
    // indexUsed_ counts removed entries too, so reusing one adds nothing.
    if (index_[p.entry] == 0) ++indexUsed_;
    index_[p.entry] = entryOf(slots_.size() - 1);
    if (p.distance > kLongProbe) {
        seed_ = freshSeed();
        rebuildIndex(live_ * 2);
    } else if (indexUsed_ * 2 > index_.size()) {
        rebuildIndex(live_);
    }
}

bool FieldTable::remove(std::string_view name) {
    const Probe p = probe(name, hashName(name, seed_));
    if (p.slot == npos) return false;
    // Zero here would end the probe for names stored further along.
    index_[p.entry] = kRemoved;
    Slot& s = slots_[p.slot];
    garbage_ += std::size_t{s.nameSize} + s.valueSize;
    s.nameSize = kRemoved;
    --live_;
    ++removed_;
    if (removed_ >= 16 && removed_ > live_) compactSlots();
    return true;
}

void FieldTable::reserve(std::size_t fields, std::size_t textBytes) {
    // Growing by at least half keeps reserving chunk by chunk linear.
    if (fields > slots_.capacity()) slots_.reserve(std::max(fields, slots_.capacity() * 3 / 2));
    if (textBytes > text_.capacity()) text_.reserve(std::max(textBytes, text_.capacity() * 3 / 2));
    if (fields * 2 > index_.size()) rebuildIndex(fields);
}

void FieldTable::compactText() {
    std::vector<char> packed;
    packed.reserve(text_.size() - garbage_);
    for (Slot& s : slots_) {
        if (s.nameSize == kRemoved) continue;
        const auto at = static_cast<std::uint32_t>(packed.size());
        const char* from = text_.data() + s.at;
        packed.insert(packed.end(), from, from + s.nameSize + s.valueSize);
        // Slot numbers stay as they are, so the index needs no change.
        s.at = at;
    }
    text_ = std::move(packed);
    garbage_ = 0;
}

void FieldTable::compactSlots() {
    std::size_t kept = 0;
    for (const Slot& s : slots_)
        if (s.nameSize != kRemoved) slots_[kept++] = s;
    slots_.resize(kept);
    removed_ = 0;
    compactText();
    // The slots have been renumbered, so the old index entries are stale.
    rebuildIndex(live_);
}

void FieldTable::rebuildIndex(std::size_t fields) {
    std::size_t capacity = 32;
    while (capacity < fields * 2 + 2)
        capacity *= 2;
    index_.assign(capacity, 0);
    indexUsed_ = 0;
    const std::size_t mask = capacity - 1;
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
        if (slots_[slot].nameSize == kRemoved) continue;
        const std::uint64_t hash = hashName(name(slot), seed_);
        std::size_t i = hash & mask;
        // Names in the slots are unique, so looking for a free entry needs no comparison.
        while (index_[i] != 0)
            i = (i + 1) & mask;
        index_[i] = entryOf(slot);
        ++indexUsed_;
    }
}

} // namespace markup
