// Number texts: the 7-digit number form, its reading, fixed decimals and the time text.
#include "worksheet/number_format.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace korvel::worksheet {

namespace {

std::string LastChars(std::string_view s, std::size_t n) {
  return std::string(s.size() > n ? s.substr(s.size() - n) : s);
}

// Powers of ten 1e-60 .. 1e60 as the nearest doubles.
double PowerOfTen(int k) {
  static constexpr double kTable[] = {
      1e-60, 1e-59, 1e-58, 1e-57, 1e-56, 1e-55, 1e-54, 1e-53, 1e-52, 1e-51, 1e-50, 1e-49, 1e-48,
      1e-47, 1e-46, 1e-45, 1e-44, 1e-43, 1e-42, 1e-41, 1e-40, 1e-39, 1e-38, 1e-37, 1e-36, 1e-35,
      1e-34, 1e-33, 1e-32, 1e-31, 1e-30, 1e-29, 1e-28, 1e-27, 1e-26, 1e-25, 1e-24, 1e-23, 1e-22,
      1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9,
      1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,
      1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13,  1e14,  1e15,  1e16,  1e17,
      1e18,  1e19,  1e20,  1e21,  1e22,  1e23,  1e24,  1e25,  1e26,  1e27,  1e28,  1e29,  1e30,
      1e31,  1e32,  1e33,  1e34,  1e35,  1e36,  1e37,  1e38,  1e39,  1e40,  1e41,  1e42,  1e43,
      1e44,  1e45,  1e46,  1e47,  1e48,  1e49,  1e50,  1e51,  1e52,  1e53,  1e54,  1e55,  1e56,
      1e57,  1e58,  1e59,  1e60};
  return kTable[k + 60];
}

// The 7 significant digits of a (> 0, a single's value), rounded with halves to even on the
// exact binary value, as "d dddddd" and the decimal exponent of the first digit. The scaled
// product is within a few units of 1e-9 of the exact one, so only a value within 1e-6 of a
// half needs the exact conversion of printf.
void SevenDigits(double a, std::string& digits, int& e) {
  e = static_cast<int>(std::floor(std::log10(a)));
  if (e >= -50 && e <= 50) {
    double scaled = a * PowerOfTen(6 - e);
    if (scaled < 1e6) {
      scaled *= 10;
      --e;
    } else if (scaled >= 1e7) {
      scaled /= 10;
      ++e;
    }
    const double below = std::floor(scaled);
    if (scaled >= 1e6 && scaled < 1e7 && std::fabs(scaled - below - 0.5) > 1e-6) {
      auto n = static_cast<std::int64_t>(scaled - below > 0.5 ? below + 1 : below);
      if (n == 10000000) {
        n = 1000000;
        ++e;
      }
      digits = std::to_string(n);
      return;
    }
  }
  // "%.6e" rounds the exact binary value to 7 significant digits: d.dddddde+XX.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.6e", a);
  digits.assign(1, buf[0]);
  digits.append(buf + 2, 6);
  e = static_cast<int>(std::strtol(buf + 9, nullptr, 10));
}

}  // namespace

float ToSingle(double d) {
  if (std::isnan(d)) return 0.0f;
  if (d > static_cast<double>(FLT_MAX)) return FLT_MAX;
  if (d < -static_cast<double>(FLT_MAX)) return -FLT_MAX;
  return static_cast<float>(d);
}

float SingleOrInfinity(double d) {
  if (d > static_cast<double>(FLT_MAX)) return std::numeric_limits<float>::infinity();
  if (d < -static_cast<double>(FLT_MAX)) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(d);
}

double WholeRem(double whole, std::int32_t n) {
  if (n == 0 || !std::isfinite(whole)) return 0.0;
  // Inside the 32-bit range this is exactly the integer remainder. Outside it there is no
  // 32-bit value to take the remainder of; the remainder of the whole number itself keeps
  // the cell finite and within its column's range (fmod is exact and keeps the sign).
  constexpr double kLow = -2147483648.0;
  constexpr double kHigh = 2147483647.0;
  if (whole >= kLow && whole <= kHigh) {
    const auto i = static_cast<std::int32_t>(whole);
    if (n == -1) return 0.0;
    return static_cast<double>(i % n);
  }
  return std::fmod(whole, static_cast<double>(n)) + 0.0;  // + 0.0: no negative zero
}

std::string NumberText(float x) {
  // No cell should ever hold these; if one does, its text is still a readable number.
  if (std::isnan(x)) x = 0.0f;
  if (std::isinf(x)) x = x > 0 ? FLT_MAX : -FLT_MAX;
  std::string out = x < 0 ? "-" : " ";
  const double a = std::fabs(static_cast<double>(x));
  if (a == 0) return out + "0";

  std::string digits;
  int e = 0;
  SevenDigits(a, digits, e);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int n = static_cast<int>(digits.size());
  const int k = e - (n - 1);  // value = digits x 10^k

  if (std::abs(k) <= 7 && n + k <= 7) {
    if (n + k <= 0) {
      out += '.';
      out.append(static_cast<std::size_t>(-(n + k)), '0');
      out += digits;
    } else if (k >= 0) {
      out += digits;
      out.append(static_cast<std::size_t>(k), '0');
    } else {
      out.append(digits, 0, static_cast<std::size_t>(n + k));
      out += '.';
      out.append(digits, static_cast<std::size_t>(n + k), std::string::npos);
    }
    return out;
  }
  out += digits[0];
  if (n > 1) {
    out += '.';
    out.append(digits, 1, std::string::npos);
  }
  const int ex = k + n - 1;
  out += 'E';
  out += ex < 0 ? '-' : '+';
  const std::string magnitude = std::to_string(std::abs(ex));
  if (magnitude.size() < 2) out += '0';
  out += magnitude;
  return out;
}

double NumberValue(std::string_view s) {
  // Reads: blanks, an optional sign, digits, an optional point and digits, and an exponent
  // ("E" or "e", optional sign, at least one digit). A blank inside the number, or any
  // other character, ends it. The significant digits are collected into a short canonical
  // text and the decimal exponent is counted separately (saturating), so neither a long
  // digit string nor a huge exponent costs more than one pass or overflows anything.
  constexpr std::size_t kMaxDigits = 120;
  constexpr long long kExpLimit = 1000000;
  std::size_t i = 0;
  const std::size_t len = s.size();
  while (i < len && s[i] == ' ') ++i;
  bool negative = false;
  if (i < len && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  auto isDigit = [&](std::size_t at) { return at < len && s[at] >= '0' && s[at] <= '9'; };
  std::string mantissa;
  long long exp10 = 0;
  bool any = false;
  for (; isDigit(i); ++i) {
    any = true;
    if (mantissa.empty() && s[i] == '0') continue;
    if (mantissa.size() < kMaxDigits) {
      mantissa += s[i];
    } else if (exp10 < kExpLimit) {
      ++exp10;
    }
  }
  if (i < len && s[i] == '.') {
    ++i;
    for (; isDigit(i); ++i) {
      any = true;
      if (mantissa.empty() && s[i] == '0') {
        if (exp10 > -kExpLimit) --exp10;
        continue;
      }
      if (mantissa.size() < kMaxDigits) {
        mantissa += s[i];
        if (exp10 > -kExpLimit) --exp10;
      }
    }
  }
  if (!any || mantissa.empty()) return 0.0;
  if (i < len && (s[i] == 'E' || s[i] == 'e')) {
    std::size_t j = i + 1;
    bool expNegative = false;
    if (j < len && (s[j] == '+' || s[j] == '-')) {
      expNegative = s[j] == '-';
      ++j;
    }
    if (isDigit(j)) {
      long long e = 0;
      for (; isDigit(j); ++j) {
        if (e < kExpLimit) e = e * 10 + (s[j] - '0');
      }
      exp10 += expNegative ? -e : e;
    }
  }
  if (exp10 > 2 * kExpLimit) exp10 = 2 * kExpLimit;
  if (exp10 < -2 * kExpLimit) exp10 = -2 * kExpLimit;
  // Up to 15 digits and a power of ten that a double holds exactly: one correctly rounded
  // multiplication or division gives the nearest double, as the full conversion would.
  if (mantissa.size() <= 15 && exp10 >= -22 && exp10 <= 22) {
    const double m = static_cast<double>(std::stoll(mantissa));
    const double scaled = exp10 >= 0 ? m * PowerOfTen(static_cast<int>(exp10))
                                     : m / PowerOfTen(static_cast<int>(-exp10));
    return negative ? -scaled : scaled;
  }
  const std::string canonical = mantissa + "e" + std::to_string(exp10);
  double v = std::strtod(canonical.c_str(), nullptr);
  // Beyond the double range the value is held at the largest double, so it stays finite.
  if (!std::isfinite(v)) v = std::numeric_limits<double>::max();
  return negative ? -v : v;
}

std::string Digits(float x) { return NumberText(x).substr(1); }

std::string Pad(std::string_view s, std::size_t n) {
  std::string padded(n, ' ');
  padded += s;
  return LastChars(padded, n);
}

std::string FormatNumber(float x, std::int16_t d) {
  // Callers ask for 1 or 2 decimals; any other count is held to a range that a single can
  // carry, so the scaling below cannot run away.
  if (d < 0) d = 0;
  if (d > 20) d = 20;
  if (std::isnan(x)) x = 0.0f;
  const auto decimals = static_cast<std::size_t>(d);
  if (x == 0) return "0." + std::string(decimals, '0');
  const double scale = std::pow(10.0, d);
  const float a = std::fabs(x);
  const float f = ToSingle(std::floor(scale * static_cast<double>(a) + 0.5));
  std::string s = NumberText(ToSingle(static_cast<double>(f) / scale)).substr(1);
  if (a < 1) {
    s = "0" + s;
  } else if (a == std::floor(a)) {
    s += ".";
  }
  const auto point = s.find('.');
  const long long p = point == std::string::npos ? 0 : static_cast<long long>(point) + 1;
  const long long zeros = static_cast<long long>(d) + p - static_cast<long long>(s.size());
  if (zeros > 0) s.append(static_cast<std::size_t>(zeros), '0');
  if (x < 0) s = "-" + s;
  return s;
}

std::string TimeText(float minutes) {
  const float m = ToSingle(std::floor(std::fabs(static_cast<double>(minutes)) + 0.5));
  const float h = ToSingle(std::floor(static_cast<double>(m) / 60.0));
  const float mm = static_cast<float>(WholeRem(static_cast<double>(m), 60));
  // Built by appending: GCC 12 warns falsely (-Wrestrict) about a literal + a temporary string.
  std::string hourText = " ";
  hourText += NumberText(h);
  std::string minuteText = "00";
  minuteText += Digits(mm);
  return LastChars(hourText, 2) + ":" + LastChars(minuteText, 2);
}

std::string TrimBlanks(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(' ');
  return std::string(s.substr(first, last - first + 1));
}

}  // namespace korvel::worksheet
