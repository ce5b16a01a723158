/*
 * Keeps a record's fields behind one word, p_: zero for none, the address of a packed block, or
 * the address of a FieldTable with its lowest bit set. Lookups and iteration pass a position that
 * is a byte offset in a block and a slot number in a table, so fieldAt, after, first and last ask
 * isTable() before reading. set and reserve turn a block into a table when it outgrows the packed
 * limits; removing fields does not turn it back, while clearing does.
 */
#include "markup/field_map.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <string>

namespace markup {

namespace {

std::uint16_t read16(const unsigned char* p) {
    std::uint16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void write16(unsigned char* p, std::size_t v) {
    const auto narrow = static_cast<std::uint16_t>(v);
    std::memcpy(p, &narrow, sizeof narrow);
}

} // namespace

FieldMap::FieldMap(const FieldMap& other) { *this = other; }

FieldMap& FieldMap::operator=(const FieldMap& other) {
    if (this == &other) return *this;
    clear();
    if (other.isTable()) {
        p_ = reinterpret_cast<std::uintptr_t>(new FieldTable(*other.table())) | kTableTag;
    } else if (other.p_) {
        growBlock(other.used());
        std::memcpy(block(), other.block(), other.used());
        // The copied header carries the source's capacity, which can be larger than what was just
        // allocated here.
        write16(block() + 2, other.used());
    }
    return *this;
}

FieldMap& FieldMap::operator=(FieldMap&& other) noexcept {
    if (this != &other) {
        clear();
        p_ = other.p_;
        other.p_ = 0;
    }
    return *this;
}

// Both sizes include the four header bytes. Sixteen bits are enough: 15 fields with 255 bytes of
// name and of value take 4 + 15 * 512 = 7684.
std::size_t FieldMap::used() const { return p_ ? read16(block()) : 0; }
std::size_t FieldMap::capacity() const { return p_ ? read16(block() + 2) : 0; }
void FieldMap::setUsed(std::size_t n) { write16(block(), n); }

FieldMap::Field FieldMap::fieldAt(std::size_t at) const {
    if (isTable()) return {table()->name(at), table()->value(at)};
    // An entry is name length, value length, name, value. A field id with text 7 at offset 4 is
    // the bytes 2, 1, i, d, 7, so the next entry starts at 4 + 2 + 2 + 1 = 9.
    const unsigned char* e = block() + at;
    const char* name = reinterpret_cast<const char*>(e + 2);
    return {{name, e[0]}, {name + e[0], e[1]}};
}

std::size_t FieldMap::after(std::size_t at) const {
    if (isTable()) return table()->next(at);
    const unsigned char* e = block() + at;
    return at + 2 + e[0] + e[1];
}

std::size_t FieldMap::first() const {
    if (isTable()) return table()->first();
    // With no block, first() and last() are both 0, so begin() equals end().
    return p_ ? kHead : 0;
}

std::size_t FieldMap::last() const { return isTable() ? table()->slotCount() : used(); }

std::size_t FieldMap::size() const {
    if (isTable()) return table()->size();
    std::size_t n = 0;
    for (std::size_t at = first(), end = last(); at < end; at = after(at))
        ++n;
    return n;
}

std::size_t FieldMap::textBytes() const {
    if (isTable()) return table()->textBytes();
    return p_ ? used() - kHead - 2 * size() : 0;
}

bool FieldMap::aliases(std::string_view s) const {
    if (s.empty() || !p_) return false;
    if (isTable()) return table()->holds(s.data());
    // std::less orders pointers into unrelated storage too, which the plain operator does not
    // promise.
    const std::less<const char*> before;
    const auto* begin = reinterpret_cast<const char*>(block());
    return !before(s.data(), begin) && before(s.data(), begin + used());
}

std::size_t FieldMap::packedFind(std::string_view name) const {
    for (std::size_t at = first(), end = last(); at < end; at = after(at))
        if (fieldAt(at).name == name) return at;
    // Offset 0 lies in the header, so no entry can start there.
    return 0;
}

std::optional<std::string_view> FieldMap::find(std::string_view name) const {
    if (isTable()) {
        const std::size_t slot = table()->find(name);
        if (slot == FieldTable::npos) return std::nullopt;
        return table()->value(slot);
    }
    const std::size_t at = packedFind(name);
    if (at == 0) return std::nullopt;
    return fieldAt(at).value;
}

void FieldMap::growBlock(std::size_t bytes) {
    // Only for a packed or empty map: capacity() would read a tagged pointer as a block.
    if (bytes <= capacity()) return;
    auto* bigger = static_cast<unsigned char*>(::operator new(bytes));
    if (p_) {
        std::memcpy(bigger, block(), used());
        ::operator delete(block());
    } else {
        write16(bigger, kHead);
    }
    write16(bigger + 2, bytes);
    p_ = reinterpret_cast<std::uintptr_t>(bigger);
}

void FieldMap::growTo(std::size_t bytes) {
    if (bytes > capacity())
        growBlock(std::max(bytes, std::min<std::size_t>(capacity() + capacity() / 2, 0xFFFF)));
}

void FieldMap::toTable(std::size_t fields, std::size_t textBytes) {
    auto* table = new FieldTable;
    table->reserve(std::max(fields, size()), std::max(textBytes, this->textBytes()));
    // The loop reads the packed block while it fills the table, so the block is freed only
    // afterwards.
    for (const Field f : *this)
        table->set(f.name, f.value);
    clear();
    p_ = reinterpret_cast<std::uintptr_t>(table) | kTableTag;
}

void FieldMap::set(std::string_view name, std::string_view value) {
    if (aliases(name) || aliases(value)) {
        // The texts live in storage that is about to change.
        const std::string ownName(name), ownValue(value);
        set(ownName, ownValue);
        return;
    }
    if (!isTable() && (name.size() > kPackedText || value.size() > kPackedText)) toTable(0, 0);
    if (isTable()) {
        table()->set(name, value);
        return;
    }
    const std::size_t at = packedFind(name);
    if (at != 0) {
        const std::size_t oldSize = block()[at + 1], end = used();
        const std::size_t valueAt = at + 2 + name.size();
        // Growing may move the block, so b is taken after it. The bytes behind the value then
        // shift: replacing 1 byte by 3 in a block with 20 used moves the tail up by 2 and leaves
        // 22 used.
        if (value.size() > oldSize) growTo(end + value.size() - oldSize);
        unsigned char* b = block();
        std::memmove(b + valueAt + value.size(), b + valueAt + oldSize, end - valueAt - oldSize);
        if (!value.empty()) std::memcpy(b + valueAt, value.data(), value.size());
        b[at + 1] = static_cast<unsigned char>(value.size());
        setUsed(end + value.size() - oldSize);
        return;
    }
    // Reached for new names only, so replacing a text in a full block keeps it packed.
    if (size() == kPackedFields) {
        toTable(0, 0);
        table()->set(name, value);
        return;
    }
    const std::size_t end = p_ ? used() : kHead;
    const std::size_t needed = end + 2 + name.size() + value.size();
    growTo(needed);
    unsigned char* e = block() + end;
    e[0] = static_cast<unsigned char>(name.size());
    e[1] = static_cast<unsigned char>(value.size());
    if (!name.empty()) std::memcpy(e + 2, name.data(), name.size());
    if (!value.empty()) std::memcpy(e + 2 + name.size(), value.data(), value.size());
    setUsed(needed);
}

bool FieldMap::remove(std::string_view name) {
    if (isTable()) return table()->remove(name);
    const std::size_t at = packedFind(name);
    if (at == 0) return false;
    const std::size_t next = after(at), end = used();
    // Closes the gap, which keeps the order of the fields; the block keeps its capacity.
    std::memmove(block() + at, block() + next, end - next);
    setUsed(end - (next - at));
    return true;
}

void FieldMap::clear() {
    if (isTable())
        delete table();
    else if (p_)
        ::operator delete(block());
    p_ = 0;
}

void FieldMap::reserve(std::size_t fields, std::size_t textBytes) {
    if (!isTable() && fields > kPackedFields) toTable(fields, textBytes);
    if (isTable()) {
        table()->reserve(fields, textBytes);
        return;
    }
    // A long name or text still moves the fields into a table when it comes.
    growBlock(std::min<std::size_t>(kHead + 2 * fields + textBytes, 0xFFFF));
}

// Order counts: the same fields defined in another order compare unequal. A packed map and a table
// can be equal, since both are read through their iterators.
bool operator==(const FieldMap& a, const FieldMap& b) {
    auto i = a.begin(), j = b.begin();
    for (; i != a.end() && j != b.end(); ++i, ++j) {
        const FieldMap::Field fa = *i, fb = *j;
        if (fa.name != fb.name || fa.value != fb.value) return false;
    }
    return i == a.end() && j == b.end();
}

} // namespace markup
