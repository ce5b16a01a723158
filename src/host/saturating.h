#pragma once
// Counters that must not wrap: a sum past the int range stops at its end, so
// a value never changes sign and stays storable as an int.
#include <algorithm>
#include <climits>

namespace host {

constexpr int saturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

} // namespace host
