#pragma once
// The named text fields of a record: unique, case-sensitive names kept in the
// order they were defined.
//
// Documents hold many small records, so a record keeps all its names and
// texts in one buffer with a table of slots beside it, both inside the record
// until they outgrow it: typical records allocate nothing for their fields. Records usually hold a handful
// of fields and a scan finds them; a record that grows large gets a hash
// index so that parsing stays linear whatever the input.
//
// Texts handed out as views stay valid until the map is next changed.
#include "markup/small_list.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace markup {

class FieldMap {
public:
    struct Field {
        std::string_view name, value;
    };

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Field;
        using difference_type = std::ptrdiff_t;
        using reference = Field;
        using pointer = void;

        const_iterator() = default;
        Field operator*() const { return map_->fieldAt(i_); }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++i_;
            return old;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.i_ == b.i_; }

    private:
        friend class FieldMap;
        const_iterator(const FieldMap* map, std::size_t i) : map_(map), i_(i) {}
        const FieldMap* map_ = nullptr;
        std::size_t i_ = 0;
    };

    // The field's text, or nothing when there is no field of that name.
    std::optional<std::string_view> find(std::string_view name) const;
    bool contains(std::string_view name) const { return indexOf(name) < slots_.size(); }

    // Creates the field at the end of the order, or replaces its text in place.
    void set(std::string_view name, std::string_view value);
    bool remove(std::string_view name);
    void clear();
    // Room for `fields` fields holding `textBytes` bytes of names and texts in all.
    void reserve(std::size_t fields, std::size_t textBytes);

    std::size_t size() const { return slots_.size(); }
    // Bytes of names and texts held.
    std::size_t textBytes() const { return text_.size() - garbage_; }
    bool empty() const { return slots_.empty(); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, slots_.size()); }

    friend bool operator==(const FieldMap& a, const FieldMap& b);

private:
    struct Slot {
        std::uint32_t at, nameSize, valueSize;
    };
    static constexpr std::size_t kIndexFrom = 16;

    Field fieldAt(std::size_t i) const;
    std::string_view nameOf(const Slot& s) const { return {text_.data() + s.at, s.nameSize}; }
    std::string_view valueOf(const Slot& s) const { return {text_.data() + s.at + s.nameSize, s.valueSize}; }
    bool aliases(std::string_view s) const;
    std::size_t indexOf(std::string_view name) const;
    std::uint32_t append(std::string_view name, std::string_view value);
    void compactIfWasteful();
    void rebuildIndex();
    void insertIndex(std::uint32_t slot);

    SmallList<char, 96> text_;
    SmallList<Slot, 8> slots_;
    // Open addressing over slots_: slot position + 1, 0 for free. Empty while small.
    std::vector<std::uint32_t> index_;
    // Bytes of text_ no longer referred to by a slot.
    std::size_t garbage_ = 0;
};

} // namespace markup
