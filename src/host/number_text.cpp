#include "host/number_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace host {

namespace {

// A result that rounds to zero reads "0", never "-0".
std::string withoutNegativeZero(std::string text) {
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

std::string format(float value, std::chars_format how, int precision) {
    // Room for the widest fixed text of a finite float with the decimals asked for.
    char buffer[64 + 16];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, how, precision);
    if (ec != std::errc()) return "0";
    return withoutNegativeZero(std::string(buffer, end));
}

} // namespace

std::optional<float> parseNumber(std::string_view text) {
    // The parser below takes a minus sign only.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) return std::nullopt;
    }
    float value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (ec != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string formatGeneral(float value) { return format(value, std::chars_format::general, 7); }

std::string formatFixed(float value, int decimals) {
    return format(value, std::chars_format::fixed, decimals < 0 ? 0 : decimals > 16 ? 16 : decimals);
}

} // namespace host
