/*
 * Converts between UTF-8 and UTF-16 one code point at a time, replacing malformed input instead of
 * failing. toUtf16 lets decode read a code point and move the position, which advances by at least
 * one byte even on bad input, so the loop always ends. toUtf8 joins surrogate pairs itself and
 * hands whole code points to encode.
 */
#include "host/utf16.h"

namespace host {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code point starting at `at`, which moves past it; a malformed sequence
// counts as one replaced byte.
char32_t decode(std::string_view s, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    // `least` is the smallest code point that needs this many bytes. The pair C0 80 decodes to 0,
    // which is below 0x80, and is refused as overlong.
    char32_t cp = 0, least = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, least = 0x10000;
    } else {
        ++at;
        return kReplacement;
    }
    // Only the lead byte of a cut-off sequence is passed, so E2 82 at the end of the text becomes
    // two replacements, one for each byte.
    if (at + length > s.size()) {
        ++at;
        return kReplacement;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            // The offending byte is left to be read afresh, as it may start a character: C3 41
            // gives a replacement and then "A".
            ++at;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC grows from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++at;
        return kReplacement;
    }
    at += length;
    return cp;
}

// Expects a code point up to 0x10FFFF that is not a surrogate; nothing is checked here, so callers
// must keep that rule.
void encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::u16string toUtf16(std::string_view utf8) {
    std::u16string out;
    // The byte count is always enough, since no sequence yields more units than it has bytes.
    out.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        const char32_t cp = decode(utf8, at);
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            // U+1F600 less 0x10000 is 0xF600, whose top ten bits give D83D and low ten bits DE00.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string toUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        if (isHighSurrogate(u) && i + 1 < utf16.size() && isLowSurrogate(utf16[i + 1])) {
            encode(0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(utf16[i + 1]) - 0xDC00), out);
            // Steps over the low surrogate, which is already part of the code point just written.
            ++i;
        } else if (isHighSurrogate(u) || isLowSurrogate(u)) {
            encode(kReplacement, out);
        } else {
            encode(u, out);
        }
    }
    return out;
}

} // namespace host
