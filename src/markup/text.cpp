/*
 * Trims text, converts numbers from and to text, and counts or drops UTF-8 characters. The
 * functions share no state, and the views returned point into the caller's text. Both parsers trim
 * first, take one optional sign and give nothing unless the whole rest is a number.
 */
#include "markup/text.h"

#include "host/number_text.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace markup::text {

namespace {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

} // namespace

std::string_view trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && isSpace(s[b]))
        ++b;
    while (e > b && isSpace(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

std::optional<int> parseInt(std::string_view s) {
    s = trim(s);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : s) {
        if (!isDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
        // Past 2^31 the text cannot fit; stopping here also keeps long digit runs from overflowing.
        if (value > std::int64_t{std::numeric_limits<int>::max()} + 1) return std::nullopt;
    }
    // 2147483648 passes the loop so that -2147483648 can be read; without the minus the next check
    // refuses it.
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<float> parseFloat(std::string_view s) {
    s = trim(s);
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const std::size_t mantissa = i;
    std::size_t intDigits = 0, fracDigits = 0;
    while (i < s.size() && isDigit(s[i]))
        ++i, ++intDigits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i]))
            ++i, ++fracDigits;
    }
    // 5. and .5 are numbers, a lone point or sign is not.
    if (intDigits + fracDigits == 0) return std::nullopt;
    const std::size_t mantissaEnd = i;
    std::int64_t exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) expNegative = s[j++] == '-';
        if (j == s.size() || !isDigit(s[j])) return std::nullopt;
        // Digits past the cap are skipped but still consumed. This exponent serves only the
        // out-of-range case below; the reader gets the exponent text itself.
        for (; j < s.size() && isDigit(s[j]); ++j)
            if (exponent < 1'000'000) exponent = exponent * 10 + (s[j] - '0');
        if (expNegative) exponent = -exponent;
        i = j;
    }
    if (i != s.size()) return std::nullopt;

    // The reader takes no '+', so start at the digits and put the sign back afterwards.
    float value = 0;
    auto [end, ec] = host::readNumber(s.data() + mantissa, s.data() + s.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small for a float: the power of ten of the leading digit decides which.
        std::int64_t lead = 0;
        // 1234e40 has its leading digit at power 3 + 40 = 43, giving infinity; 0.001e-60 has 0 - 3
        // - 60 = -63, giving zero.
        std::int64_t power = static_cast<std::int64_t>(intDigits) - 1;
        for (std::size_t k = mantissa; k < mantissaEnd; ++k) {
            if (s[k] == '.') continue;
            if (s[k] != '0') break;
            ++lead;
        }
        power -= lead;
        value = power + exponent > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
    } else if (ec != std::errc() || end != s.data() + s.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::string formatInt(int value) {
    // The longest int, -2147483648, takes 11 characters, so to_chars cannot run out of room.
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::string formatFloat(float value) { return host::shortestText(value); }

// Counts the bytes that start a character; the first byte counts even if it is a continuation.
std::size_t charCount(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (i == 0 || !isContinuation(s[i])) ++n;
    return n;
}

std::string_view dropFirstAndLast(std::string_view s) {
    std::size_t b = 1;
    while (b < s.size() && isContinuation(s[b]))
        ++b;
    std::size_t e = s.size() - 1;
    while (e > b && isContinuation(s[e]))
        --e;
    // For a single character e is below b, so the length wraps to a huge count, which substr cuts
    // to the zero bytes left.
    return s.substr(b, e - b);
}

} // namespace markup::text
