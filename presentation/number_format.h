// Numbers as the display and the editors write and read them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvel::presentation {

// " " or "-", then |x| to 7 significant digits, fixed or exponent form (' 12.5', ' 1E+07').
std::string NumberText(float x);
// The number at the start of s after leading blanks; 0 when there is none.
double NumberValue(std::string_view s);
// x with exactly d decimals ('12.0', '0.5', '-3.5').
std::string FormatNumber(float x, std::int16_t d);
// Minutes as ' h:mm' (75.4 -> ' 1:15').
std::string TimeText(float minutes);

}  // namespace korvel::presentation
