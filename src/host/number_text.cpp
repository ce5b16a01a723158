#include "host/number_text.h"

#include <cmath>

// Header-only: the library stays inside this file on every toolchain.
#define FMT_HEADER_ONLY
#include <fast_float/fast_float.h>
#include <fmt/format.h>

namespace host {

namespace {

// A result that rounds to zero reads "0", never "-0".
std::string withoutNegativeZero(std::string text) {
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

// The shortest round-trip digits of a finite value and the power of ten of the first one.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// The library writes the shortest digits in a layout of its own; only the digits and their place are kept.
template <class Float> Decimal shortestDecimal(Float value) {
    const std::string text = fmt::format("{}", value);
    Decimal d;
    std::string_view rest = text;
    if (rest.starts_with('-')) {
        d.negative = true;
        rest.remove_prefix(1);
    }
    int power = 0;
    if (const auto e = rest.find('e'); e != std::string_view::npos) {
        power = std::stoi(std::string(rest.substr(e + 1)));
        rest = rest.substr(0, e);
    }
    const auto dot = rest.find('.');
    const int wholeDigits = static_cast<int>(dot == std::string_view::npos ? rest.size() : dot);
    for (char c : rest)
        if (c != '.') d.digits += c;
    const auto first = d.digits.find_first_not_of('0');
    if (first == std::string::npos) return {d.negative, "0", 0};
    d.exponent = power + wholeDigits - 1 - static_cast<int>(first);
    d.digits.erase(0, first);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    return d;
}

template <class Float> std::string shortest(Float value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    const Decimal d = shortestDecimal(value);
    const int n = static_cast<int>(d.digits.size());
    const int e = d.exponent;
    const std::string sign = d.negative ? "-" : "";

    std::string exponentDigits = std::to_string(e < 0 ? -e : e);
    if (exponentDigits.size() < 2) exponentDigits.insert(0, 1, '0');
    std::string scientific = sign + d.digits.substr(0, 1);
    if (n > 1) scientific += "." + d.digits.substr(1);
    scientific += (e < 0 ? "e-" : "e+") + exponentDigits;

    std::string plain;
    if (e >= n - 1) {
        // A whole number: the shortest digits would need padding zeros, and the exact value is as short.
        plain = fmt::format("{:.0f}", value);
    } else if (e >= 0) {
        plain = sign + d.digits.substr(0, e + 1) + "." + d.digits.substr(e + 1);
    } else {
        plain = sign + "0." + std::string(-e - 1, '0') + d.digits;
    }
    return plain.size() <= scientific.size() ? plain : scientific;
}

bool hasNonZeroMantissa(const char* first, const char* last) {
    for (; first != last && *first != 'e' && *first != 'E'; ++first)
        if (*first >= '1' && *first <= '9') return true;
    return false;
}

template <class Float> NumberRead read(const char* first, const char* last, Float& value) {
    // The library takes a plus sign; std::from_chars does not.
    if (first != last && *first == '+') return {first, std::errc::invalid_argument};
    Float result = 0;
    const auto [end, ec] = fast_float::from_chars(first, last, result, fast_float::chars_format::general);
    if (ec != std::errc()) return {end, ec};
    // This version of the library rounds an overflow to infinity and an underflow to zero.
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    const bool spelledOut =
        digits != end && (*digits == 'i' || *digits == 'I' || *digits == 'n' || *digits == 'N');
    if ((std::isinf(result) && !spelledOut) || (result == 0 && hasNonZeroMantissa(digits, end)))
        return {end, std::errc::result_out_of_range};
    value = result;
    return {end, std::errc()};
}

} // namespace

std::optional<float> parseNumber(std::string_view text) {
    // The reader below takes a minus sign only.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) return std::nullopt;
    }
    float value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = read(text.data(), end, value);
    if (ec != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string formatGeneral(float value) {
    if (!std::isfinite(value)) return shortest(value);
    return withoutNegativeZero(fmt::format("{:.7g}", value));
}

std::string formatFixed(float value, int decimals) {
    if (!std::isfinite(value)) return shortest(value);
    return withoutNegativeZero(fmt::format("{:.{}f}", value,
                                           decimals < 0    ? 0
                                           : decimals > 16 ? 16
                                                           : decimals));
}

std::string shortestText(float value) { return shortest(value); }
std::string shortestText(double value) { return shortest(value); }

NumberRead readNumber(const char* first, const char* last, float& value) { return read(first, last, value); }
NumberRead readNumber(const char* first, const char* last, double& value) { return read(first, last, value); }

} // namespace host
