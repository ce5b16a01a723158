#pragma once
// A seeded hash for field names. The seed is drawn at random, so a document
// cannot be written to make its names collide in a record's field index.
#include <cstdint>
#include <string_view>

namespace markup {

std::uint64_t hashName(std::string_view name, std::uint64_t seed);
// Different on every call and in every run.
std::uint64_t freshSeed();

} // namespace markup
