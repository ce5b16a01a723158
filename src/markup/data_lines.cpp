/*
 * Stores a sequence of strings in a single heap block: a Head with the counters, then each line as
 * a variable-length byte count followed by its text. push_back writes behind the used bytes and
 * lets grow move the block when it is full, while the iterators decode one count at a time to step
 * forward. A null block_ means no lines, so head() and bytes() may be used only after that check.
 */
#include "markup/data_lines.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace markup {

namespace {

std::size_t lengthBytes(std::size_t n) {
    std::size_t bytes = 1;
    for (; n >= 0x80; n >>= 7)
        ++bytes;
    return bytes;
}

// Seven bits of the length per byte, lowest first; the top bit says another byte follows.
unsigned char* writeLength(unsigned char* p, std::size_t n) {
    for (; n >= 0x80; n >>= 7)
        *p++ = static_cast<unsigned char>(n | 0x80);
    *p++ = static_cast<unsigned char>(n);
    return p;
}

// Returns the first byte of the text. For a length of 300, writeLength stores 0xAC then 0x02, and
// this reads 0x2C + (2 << 7) = 300.
const unsigned char* readLength(const unsigned char* p, std::size_t& n) {
    n = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char b = *p++;
        n |= std::size_t{b & 0x7Fu} << shift;
        if (b < 0x80) return p;
    }
}

} // namespace

DataLines::Line DataLines::const_iterator::operator*() const {
    std::size_t n;
    const unsigned char* text = readLength(at_, n);
    return std::string_view(reinterpret_cast<const char*>(text), n);
}

DataLines::const_iterator& DataLines::const_iterator::operator++() {
    std::size_t n;
    at_ = readLength(at_, n) + n;
    return *this;
}

DataLines::DataLines(const DataLines& other) { *this = other; }

DataLines& DataLines::operator=(const DataLines& other) {
    if (this == &other) return *this;
    // The old block goes first, so grow starts from nothing, allocates just the used bytes and
    // zeroes the counters; that is why count and used are set afterwards.
    clear();
    if (!other.block_) return *this;
    grow(other.head().used);
    std::memcpy(bytes(), other.bytes(), other.head().used);
    head().count = other.head().count;
    head().used = other.head().used;
    return *this;
}

DataLines& DataLines::operator=(DataLines&& other) noexcept {
    if (this != &other) {
        clear();
        block_ = other.block_;
        other.block_ = nullptr;
    }
    return *this;
}

void DataLines::grow(std::size_t needed) {
    if (block_ && needed <= head().capacity) return;
    if (needed > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("data lines exceed 4 GB");
    // Capacity counts only the bytes behind the Head. If the allocation throws, the old block is
    // still in place and the list unchanged.
    auto* bigger = static_cast<unsigned char*>(::operator new(sizeof(Head) + needed));
    Head h{0, 0, static_cast<std::uint32_t>(needed)};
    if (block_) {
        h.count = head().count;
        h.used = head().used;
        std::memcpy(bigger + sizeof(Head), bytes(), h.used);
        ::operator delete(block_);
    }
    std::memcpy(bigger, &h, sizeof h);
    block_ = bigger;
}

void DataLines::push_back(std::string_view line) {
    const std::size_t used = block_ ? head().used : 0;
    const std::size_t needed = used + lengthBytes(line.size()) + line.size();
    if (!block_ || needed > head().capacity) {
        // The line may be a view into this list, which is about to move.
        const std::string own(line);
        // The new capacity covers needed, so the second push_back does not come back here. With
        // capacity 4 and 7 bytes needed, the block grows to 8.
        grow(std::max(needed, block_ ? std::size_t{head().capacity} * 2 : 0));
        push_back(own);
        return;
    }
    unsigned char* p = writeLength(bytes() + used, line.size());
    if (!line.empty()) std::memcpy(p, line.data(), line.size());
    if (head().count == std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("too many data lines");
    ++head().count;
    head().used = static_cast<std::uint32_t>(needed);
}

void DataLines::clear() {
    ::operator delete(block_);
    block_ = nullptr;
}

void DataLines::reserve(std::size_t lines, std::size_t textBytes) {
    if (lines == 0) return;
    // A line of 128 bytes or more needs at most one more length byte for every 32 bytes of it.
    const std::size_t used = block_ ? head().used : 0;
    const std::size_t needed = used + lines + textBytes + textBytes / 32;
    if (block_ && needed > head().capacity) {
        grow(std::max(needed, std::size_t{head().capacity} * 2));
        return;
    }
    grow(needed);
}

bool operator==(const DataLines& a, const DataLines& b) {
    // Equal sizes keep the walk over b from running past its end, as std::equal is given no end
    // for it.
    if (a.size() != b.size()) return false;
    return std::equal(a.begin(), a.end(), b.begin(),
                      [](std::string_view x, std::string_view y) { return x == y; });
}

} // namespace markup
