// Numbers as the display and the editors write and read them, and the small numeric helpers
// (remainder of a whole value, safe rounding to a single) that the cell forms share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvel::worksheet {

// " " or "-", then |x| to 7 significant digits, fixed or exponent form (' 12.5', ' 1E+07').
// A NaN is written as 0 and an infinity as the largest single of its sign.
std::string NumberText(float x);
// The number at the start of s after leading blanks; 0 when there is none. Always finite.
double NumberValue(std::string_view s);
// x with exactly d decimals ('12.0', '0.5', '-3.5'); d is held to 0..20.
std::string FormatNumber(float x, std::int16_t d);
// Minutes as ' h:mm' (75.4 -> ' 1:15').
std::string TimeText(float minutes);

// s without the blanks at either end.
std::string TrimBlanks(std::string_view s);
// NumberText without its sign character (used for values >= 0).
std::string Digits(float x);
// The last n characters of n blanks followed by s.
std::string Pad(std::string_view s, std::size_t n);
// Remainder of the whole number `whole` divided by n, with the sign of the dividend, as the
// 32-bit integer remainder gives it; a value outside the 32-bit range (or not finite) is
// handled without any integer conversion.
double WholeRem(double whole, std::int32_t n);
// Two ways to round a double to a single, which differ beyond the single range:
// ToSingle saturates there, to the largest single of that sign, and a NaN becomes 0, so the
// result is always finite (for values that are stored or shown);
float ToSingle(double d);
// SingleOrInfinity gives the infinity of that sign there, spelled out rather than left to a
// conversion that C++ does not define, and keeps a NaN (for the arithmetic of the legs and
// the climb, whose callers test for both, so that neither is ever stored in a cell).
float SingleOrInfinity(double d);

}  // namespace korvel::worksheet
