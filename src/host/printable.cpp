/*
 * Copies text byte by byte, hex-escaping ASCII control bytes while UTF-8 sequences pass through.
 */
#include "host/printable.h"

namespace host {

std::string printable(std::string_view message) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(message.size());
    for (const char ch : message) {
        // Where char is signed, bytes from 0x80 up would otherwise test below 0x20 and be escaped.
        const auto c = static_cast<unsigned char>(ch);
        if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) {
            out += "\\x";
            // High nibble first: 0x1B gives 1, then B.
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += ch;
        }
    }
    return out;
}

} // namespace host
