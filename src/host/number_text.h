#pragma once
// Numbers as text, in one fixed format (the C locale's: a dot for decimals,
// no group separators) on every machine and toolchain. Every number the
// project reads or writes as text goes through here, so the library doing
// the work stays in one file and a toolchain without floating-point
// std::to_chars/from_chars (the browser's) writes the same text.
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace host {

// The whole text as a finite single-precision number: an optional sign,
// digits with at most one dot, an optional exponent. Anything else, blanks
// around it, or a value beyond single precision, is not a number.
std::optional<float> parseNumber(std::string_view text);

// Up to 7 significant digits, trailing zeros dropped; exponent form for very
// large or small magnitudes ("1e+07", "1e-05").
std::string formatGeneral(float value);

// Exactly `decimals` digits after the dot, rounded to nearest.
std::string formatFixed(float value, int decimals);

// The fewest digits that read back as the same value, in plain or exponent
// form, whichever is shorter (plain on a tie): the text std::to_chars writes
// given no format. "nan", "-nan", "inf" and "-inf" for the others.
std::string shortestText(float value);
std::string shortestText(double value);

// How far a read got: `end` is past the number's text; `error` is
// invalid_argument when no number starts the text (value untouched), and
// result_out_of_range when it does not fit the type (value untouched).
struct NumberRead {
    const char* end;
    std::errc error;
};

// Reads the number that starts [first, last) as std::from_chars does: an
// optional minus (no plus), digits with an optional dot, an optional
// exponent, or "inf"/"infinity"/"nan"; rounded to nearest.
NumberRead readNumber(const char* first, const char* last, float& value);
NumberRead readNumber(const char* first, const char* last, double& value);

} // namespace host
