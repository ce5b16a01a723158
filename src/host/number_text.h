#pragma once
// Numbers typed by the player and shown back, in one fixed format (the C
// locale's: a dot for decimals, no group separators) on every machine.
#include <optional>
#include <string>
#include <string_view>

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

} // namespace host
