/*
 * Mixes a name into 64 bits, eight bytes at a time and then the remainder, with the seed entering
 * each step; hashes compare only under one seed. freshSeed combines a random base drawn once per
 * run with a call counter.
 */
#include "markup/name_hash.h"

#include <atomic>
#include <cstring>
#include <random>

namespace markup {

namespace {

__extension__ using Wide = unsigned __int128;

// The two halves of the full product folded together: every input bit reaches every output bit.
std::uint64_t fold(std::uint64_t a, std::uint64_t b) {
    const Wide product = static_cast<Wide>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

constexpr std::uint64_t kOdd1 = 0x9E3779B97F4A7C15ull, kOdd2 = 0xA0761D6478BD642Full,
                        kOdd3 = 0xE7037ED1A0B428DBull;

std::uint64_t load(const char* p, std::size_t n) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, n);
    return w;
}

} // namespace

std::uint64_t hashName(std::string_view name, std::uint64_t seed) {
    const char* p = name.data();
    std::size_t n = name.size();
    // The length goes in first because the last word is padded with zeros: without it, a name and
    // the same name with a zero byte added could hash alike.
    std::uint64_t h = seed ^ fold(n ^ kOdd1, seed ^ kOdd2);
    for (; n >= 8; p += 8, n -= 8)
        h = fold(load(p, 8) ^ seed ^ kOdd2, h ^ kOdd3);
    h = fold(load(p, n) ^ seed ^ kOdd1, h ^ kOdd2);
    return fold(h, seed ^ kOdd3);
}

std::uint64_t freshSeed() {
    static const std::uint64_t base = [] {
        std::random_device device;
        return (std::uint64_t{device()} << 32) ^ device();
    }();
    static std::atomic<std::uint64_t> counter{0};
    return fold(base ^ kOdd1, (counter.fetch_add(1, std::memory_order_relaxed) + 1) * kOdd2) | 1;
}

} // namespace markup
