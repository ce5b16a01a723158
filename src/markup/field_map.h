#pragma once
// The named text fields of a record: unique, case-sensitive names kept in the
// order they were defined.
//
// Documents hold many small records, so the map is one pointer. A record of
// a few short fields keeps them packed in one block, each field its name and
// text behind a byte of length for each, and finds them by a scan. A record
// that grows many fields or a long one moves them into a FieldTable, whose
// index makes every change cost the same whatever the names.
//
// Texts handed out as views stay valid until the map is next changed.
#include "markup/field_table.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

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
        Field operator*() const { return map_->fieldAt(at_); }
        const_iterator& operator++() {
            at_ = map_->after(at_);
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++*this;
            return old;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }

    private:
        friend class FieldMap;
        const_iterator(const FieldMap* map, std::size_t at) : map_(map), at_(at) {}
        const FieldMap* map_ = nullptr;
        // A byte offset in a packed block, or a slot of the table.
        std::size_t at_ = 0;
    };

    FieldMap() = default;
    ~FieldMap() { clear(); }
    FieldMap(const FieldMap& other);
    FieldMap& operator=(const FieldMap& other);
    FieldMap(FieldMap&& other) noexcept : p_(other.p_) { other.p_ = 0; }
    FieldMap& operator=(FieldMap&& other) noexcept;

    // The field's text, or nothing when there is no field of that name.
    std::optional<std::string_view> find(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name).has_value(); }

    // Creates the field at the end of the order, or replaces its text in place.
    void set(std::string_view name, std::string_view value);
    bool remove(std::string_view name);
    void clear();
    // Room for `fields` fields holding `textBytes` bytes of names and texts in all.
    void reserve(std::size_t fields, std::size_t textBytes);

    std::size_t size() const;
    // Bytes of names and texts held.
    std::size_t textBytes() const;
    bool empty() const { return size() == 0; }
    const_iterator begin() const { return const_iterator(this, first()); }
    const_iterator end() const { return const_iterator(this, last()); }

    friend bool operator==(const FieldMap& a, const FieldMap& b);

private:
    // A packed block begins with its used and allocated sizes.
    static constexpr std::size_t kHead = 4;
    static constexpr std::size_t kPackedFields = 15;
    static constexpr std::size_t kPackedText = 255;
    static constexpr std::uintptr_t kTableTag = 1;

    bool isTable() const { return (p_ & kTableTag) != 0; }
    FieldTable* table() const { return reinterpret_cast<FieldTable*>(p_ & ~kTableTag); }
    unsigned char* block() const { return reinterpret_cast<unsigned char*>(p_); }
    std::size_t used() const;
    std::size_t capacity() const;
    void setUsed(std::size_t n);

    Field fieldAt(std::size_t at) const;
    std::size_t after(std::size_t at) const;
    std::size_t first() const;
    std::size_t last() const;

    bool aliases(std::string_view s) const;
    // The offset of the packed entry of `name`, or 0.
    std::size_t packedFind(std::string_view name) const;
    void growBlock(std::size_t bytes);
    // Grows by at least half when it grows, so a record built field by field stays linear.
    void growTo(std::size_t bytes);
    void toTable(std::size_t fields, std::size_t textBytes);

    std::uintptr_t p_ = 0;
};

} // namespace markup
