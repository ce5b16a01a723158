/*
 * Holds items in an inline array until more room is needed, then in a heap array; whether heap_ is
 * set decides which one data() returns. Growing, copying and erasing move raw bytes, which is why
 * items must be trivially copyable. Pointers and iterators into the list go stale when it grows.
 */
#pragma once
// A short list of trivially copyable items kept inside its owner until it
// outgrows `Inline`; most records never allocate for their field table or
// field texts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

namespace markup {

template <class T, std::size_t Inline> class SmallList {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    SmallList() = default;
    SmallList(const SmallList& other) { copyFrom(other); }
    SmallList& operator=(const SmallList& other) {
        if (this != &other) {
            // Emptying first keeps reserve from carrying over old items that are about to be
            // overwritten. A large enough buffer is reused.
            size_ = 0;
            copyFrom(other);
        }
        return *this;
    }
    SmallList(SmallList&& other) noexcept { takeFrom(other); }
    SmallList& operator=(SmallList&& other) noexcept {
        if (this != &other) {
            // takeFrom leaves heap_ alone when the source is inline, so without this reset data()
            // would still return the old heap array.
            heap_.reset();
            capacity_ = Inline;
            takeFrom(other);
        }
        return *this;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* begin() { return data(); }
    T* end() { return data() + size_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }

    void reserve(std::size_t n) {
        if (n <= capacity_) return;
        auto bigger = std::make_unique<T[]>(n);
        std::memcpy(bigger.get(), data(), size_ * sizeof(T));
        heap_ = std::move(bigger);
        capacity_ = n;
    }
    // The items must not lie in this list, because growing can free the storage they are read
    // from.
    void append(const T* items, std::size_t n) {
        if (n == 0) return;
        // With 96 inline and 90 held, adding 10 reserves 192, while adding 200 reserves exactly
        // 290.
        if (size_ + n > capacity_) reserve(std::max(size_ + n, capacity_ * 2));
        std::memcpy(data() + size_, items, n * sizeof(T));
        size_ += n;
    }
    void push_back(const T& item) {
        if (size_ == capacity_) reserve(capacity_ * 2);
        data()[size_++] = item;
    }
    // Keeps the order of the rest. The index must be below size_, or the byte count wraps around.
    void erase(std::size_t i) {
        std::memmove(data() + i, data() + i + 1, (size_ - i - 1) * sizeof(T));
        --size_;
    }
    void clear() { size_ = 0; }

    T* data() { return heap_ ? heap_.get() : inline_; }
    const T* data() const { return heap_ ? heap_.get() : inline_; }

private:
    void copyFrom(const SmallList& other) {
        reserve(other.size_);
        if (other.size_) std::memcpy(data(), other.data(), other.size_ * sizeof(T));
        size_ = other.size_;
    }
    // Expects this list to be in its inline state. The source ends up empty and inline, ready for
    // reuse.
    void takeFrom(SmallList& other) {
        if (other.heap_) {
            heap_ = std::move(other.heap_);
            capacity_ = other.capacity_;
        } else if (other.size_) {
            std::memcpy(inline_, other.inline_, other.size_ * sizeof(T));
        }
        size_ = other.size_;
        other.size_ = 0;
        other.capacity_ = Inline;
    }

    T inline_[Inline];
    std::unique_ptr<T[]> heap_;
    std::size_t size_ = 0;
    // Equals Inline exactly while heap_ is null.
    std::size_t capacity_ = Inline;
};

} // namespace markup
