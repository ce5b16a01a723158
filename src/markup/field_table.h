#pragma once
// The fields of a large record: definition order in a table of slots, names
// and texts in one buffer, and an open-addressing index over a seeded hash.
// Every change costs the same on average whatever the names: removed slots
// and replaced texts are reclaimed once they make up half of what is held.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace markup {

class FieldTable {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    FieldTable();

    // The slot of the field, or npos.
    std::size_t find(std::string_view name) const;
    // `name` and `value` must not point into the table.
    void set(std::string_view name, std::string_view value);
    bool remove(std::string_view name);
    void reserve(std::size_t fields, std::size_t textBytes);

    std::size_t size() const { return live_; }
    std::size_t textBytes() const { return text_.size() - garbage_; }
    bool holds(const char* p) const;

    // Slots in definition order, from first() through next() to slotCount().
    std::size_t first() const { return skipRemoved(0); }
    std::size_t next(std::size_t slot) const { return skipRemoved(slot + 1); }
    std::size_t slotCount() const { return slots_.size(); }
    std::string_view name(std::size_t slot) const {
        return {text_.data() + slots_[slot].at, slots_[slot].nameSize};
    }
    std::string_view value(std::size_t slot) const {
        const Slot& s = slots_[slot];
        return {text_.data() + s.at + s.nameSize, s.valueSize};
    }

private:
    struct Slot {
        std::uint32_t at, nameSize, valueSize;
    };
    // Where a name is, or where it would go.
    struct Probe {
        std::size_t slot = npos, entry = 0, distance = 0;
    };
    static constexpr std::uint32_t kRemoved = static_cast<std::uint32_t>(-1);

    Probe probe(std::string_view name, std::uint64_t hash) const;
    std::size_t skipRemoved(std::size_t slot) const;
    std::uint32_t append(std::string_view name, std::string_view value);
    void compactText();
    void compactSlots();
    void rebuildIndex(std::size_t fields);

    std::vector<Slot> slots_;
    std::vector<char> text_;
    // Slot + 1 per entry; 0 for free, kRemoved where a removed field was.
    std::vector<std::uint32_t> index_;
    std::uint64_t seed_;
    std::size_t live_ = 0, removed_ = 0, garbage_ = 0, indexUsed_ = 0;
};

} // namespace markup
