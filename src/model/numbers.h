#pragma once

// The three ways the editor reads a text as a number, and the texts it writes for numbers.
//
// Field texts are never normalised: a number is read from a text only where a rule needs one,
// and each place uses the reading that suits it (see the callers).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace grhw {

// Reads as much of a number as the text begins with: blanks, tabs and line feeds anywhere are
// passed over, then an optional sign, digits with at most one point, an optional exponent
// (E or e, optional sign, digits). "&H" and "&O" introduce hexadecimal and octal whole numbers
// (unsigned). A text that begins with no number reads 0. Never fails.
double readLenient(std::string_view text);

// The float nearest `value`; beyond a float's range, the largest float of its sign (a double
// cast to a float it cannot hold is undefined).
float nearestFloat(double value);

// The text, blanks at either end aside, must be a number in full: optional sign, digits, at
// most one point. Anything else gives no value.
std::optional<double> readStrict(std::string_view text);

// Rounds half to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double roundHalfEven(double value);

// A number as an entry number: rounded half to even into a 16-bit signed whole number.
// Values outside that range, and NaN, give no value.
std::optional<std::int16_t> toEntryNumber(double value);

// The strict reading, then toEntryNumber.
std::optional<std::int16_t> readWhole(std::string_view text);

// The text written for a double-precision value: 15 significant digits, "." as the point, no
// trailing zeros, a "0" before the point below 1, "-" for a negative value, no plus sign.
std::string numberText(double value);

// The same for a single-precision value: 7 significant digits.
std::string numberText(float value);

} // namespace grhw
