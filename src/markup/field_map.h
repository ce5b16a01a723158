#pragma once
// The named text fields of a record: unique, case-sensitive names kept in the
// order they were defined. Records usually hold a handful of fields, so a
// plain scan finds them; a record that grows large gets a hash index so that
// parsing stays linear whatever the input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace markup {

class FieldMap {
public:
    using Entry = std::pair<std::string, std::string>;
    using const_iterator = std::vector<Entry>::const_iterator;

    // The field's text, or null when there is no field of that name.
    const std::string* find(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name) != nullptr; }

    // Creates the field at the end of the order, or replaces its text in place.
    void set(std::string_view name, std::string_view value);
    bool remove(std::string_view name);
    void clear();

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    friend bool operator==(const FieldMap& a, const FieldMap& b) { return a.entries_ == b.entries_; }

private:
    static constexpr std::size_t kIndexFrom = 16;

    std::size_t indexOf(std::string_view name) const;
    void rebuildIndex();
    void insertSlot(std::uint32_t entry);

    std::vector<Entry> entries_;
    // Open addressing over entries_: entry position + 1, 0 for a free slot. Empty while small.
    std::vector<std::uint32_t> slots_;
};

} // namespace markup
