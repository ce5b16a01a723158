#pragma once
// Text as 16-bit units, the way the game counts and types it, and back to
// the UTF-8 that widgets hold.
#include <string>
#include <string_view>

namespace host {

// Bytes that are not UTF-8 become U+FFFD, one unit each.
std::u16string toUtf16(std::string_view utf8);
// A surrogate without its partner becomes U+FFFD.
std::string toUtf8(std::u16string_view utf16);

inline bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
inline bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

} // namespace host
