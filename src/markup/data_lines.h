#pragma once
// The free data lines of a record, in order, empty ones included.
//
// A node line of millions of ';' pieces holds as many lines, so a line costs
// its text and one byte of length while it is shorter than 128 bytes: the
// lines live in one block, each behind its length. The list is walked from the
// front, as the document text is written.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace markup {

class DataLines {
public:
    // A line read as a view into the list; converts to a string for a copy of its own.
    class Line : public std::string_view {
    public:
        Line(std::string_view text) noexcept : std::string_view(text) {}
        operator std::string() const { return std::string(data(), size()); }
    };

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Line;
        using difference_type = std::ptrdiff_t;
        using reference = Line;
        using pointer = void;

        const_iterator() = default;
        Line operator*() const;
        const_iterator& operator++();
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++*this;
            return old;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }

    private:
        friend class DataLines;
        explicit const_iterator(const unsigned char* at) : at_(at) {}
        const unsigned char* at_ = nullptr;
    };

    DataLines() = default;
    ~DataLines() { clear(); }
    DataLines(const DataLines& other);
    DataLines& operator=(const DataLines& other);
    DataLines(DataLines&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    DataLines& operator=(DataLines&& other) noexcept;

    std::size_t size() const { return block_ ? head().count : 0; }
    bool empty() const { return size() == 0; }
    const_iterator begin() const { return const_iterator(block_ ? bytes() : nullptr); }
    const_iterator end() const { return const_iterator(block_ ? bytes() + head().used : nullptr); }

    void push_back(std::string_view line);
    void emplace_back(std::string_view line) { push_back(line); }
    void clear();
    // Room for `lines` more lines holding `textBytes` more bytes of text. A list
    // that already holds lines at least doubles, so that reserving piece by piece stays linear.
    void reserve(std::size_t lines, std::size_t textBytes);

    friend bool operator==(const DataLines& a, const DataLines& b);

private:
    struct Head {
        std::uint32_t count, used, capacity;
    };

    Head& head() const { return *reinterpret_cast<Head*>(block_); }
    unsigned char* bytes() const { return block_ + sizeof(Head); }
    void grow(std::size_t bytes);

    unsigned char* block_ = nullptr;
};

} // namespace markup
