// "Rounded" without more: to the nearest whole number, halves to even, which is how every
// conversion of a single to an integer behaves in the program, whatever the floating-point
// rounding mode. Callers hold the result to the range they need before converting it.
#pragma once

#include <cmath>

namespace korvel::platform {

// A NaN stays a NaN, an infinity an infinity.
inline double RoundHalfEven(double v) {
  const double f = std::floor(v);
  const double diff = v - f;
  if (diff > 0.5) return f + 1;
  if (diff < 0.5) return f;
  return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

}  // namespace korvel::platform
