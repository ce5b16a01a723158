#pragma once
// Locale-independent text helpers shared by the record and the document:
// trimming, number reading and writing, and character counting.
#include <optional>
#include <string>
#include <string_view>

namespace markup::text {

// ASCII white space, including the carriage return of CRLF text.
constexpr bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view trim(std::string_view s);

// Optional sign and decimal digits with white space around, within 32 bits.
std::optional<int> parseInt(std::string_view s);

// Optional sign, digits, optional '.' fraction, optional exponent, white space
// around. Beyond the float range the value saturates to infinity or zero.
std::optional<float> parseFloat(std::string_view s);

std::string formatInt(int value);
std::string formatFloat(float value);

// A UTF-8 character is a lead byte with its continuation bytes.
std::size_t charCount(std::string_view s);
// The text without its first and last characters; `s` must hold two or more.
std::string_view dropFirstAndLast(std::string_view s);

} // namespace markup::text
