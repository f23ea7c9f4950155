// Number texts: the 7-digit form, its reading, fixed decimals and the time text.
#include "worksheet/number_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace korvel::worksheet {
namespace {

struct TextCase {
  float x;
  const char* text;
};

TEST(NumberText, WritesSevenSignificantDigitsInFixedOrExponentForm) {
  // Given the examples of the number form, and the edges of the fixed form
  const TextCase cases[] = {
      {5.0f, " 5"},
      {-12.0f, "-12"},
      {0.0f, " 0"},
      {0.5f, " .5"},
      {0.05f, " .05"},
      {12.5f, " 12.5"},
      {29.92f, " 29.92"},
      {1e7f, " 1E+07"},
      {1e8f + 1.0f, " 1E+08"},
      {1.25e-6f, " 1.25E-06"},
      {9999999.0f, " 9999999"},
      {1e-7f, " .0000001"},
      {1.5e-7f, " 1.5E-07"},
      {12.3499994f, " 12.35"},
      {-0.25f, "-.25"},
      {123456789.0f, " 1.234568E+08"},
      {FLT_MAX, " 3.402823E+38"},
      {1e-40f, " 9.999946E-41"},
      {2.0f / 3.0f, " .6666667"},
      {100.0f, " 100"},
  };
  for (const auto& c : cases) {
    // When it is written / Then the text is the documented one
    EXPECT_EQ(NumberText(c.x), c.text) << c.x;
  }
}

TEST(NumberText, RoundsEverySingleToTheSameDigitsAsAnExactConversion) {
  // Given random bit patterns over the whole single range, and integers with exact ties
  std::mt19937 rng(7);
  for (int n = 0; n < 300000; ++n) {
    std::uint32_t bits = static_cast<std::uint32_t>(rng());
    if (n % 3 == 0) bits = std::bit_cast<std::uint32_t>(static_cast<float>(rng() % 100000000));
    const float x = std::bit_cast<float>(bits);
    if (!std::isfinite(x)) continue;
    // When it is written and read back
    char exact[40];
    std::snprintf(exact, sizeof exact, "%.6e", static_cast<double>(x));
    // Then it spells the 7-digit rounding that printf makes of the exact binary value
    ASSERT_EQ(NumberValue(NumberText(x)), std::strtod(exact, nullptr)) << exact;
  }
  EXPECT_EQ(NumberText(10000005.0f), " 1E+07");  // a tie goes to the even digit
  EXPECT_EQ(NumberText(10000015.0f), " 1.000002E+07");
}

TEST(NumberText, NonFiniteValuesStillGiveAReadableNumber) {
  EXPECT_EQ(NumberText(std::numeric_limits<float>::quiet_NaN()), " 0");
  EXPECT_EQ(NumberText(std::numeric_limits<float>::infinity()), " 3.402823E+38");
  EXPECT_EQ(NumberText(-std::numeric_limits<float>::infinity()), "-3.402823E+38");
}

struct ValueCase {
  const char* text;
  double value;
};

TEST(NumberValue, ReadsTheNumberAtTheStartAndStopsWhereItCannotContinue) {
  const ValueCase cases[] = {
      {"", 0},
      {"   ", 0},
      {" 29.92", 29.92},
      {"-12", -12},
      {"+7", 7},
      {".5", 0.5},
      {"-", 0},
      {".", 0},
      {"12.5.3", 12.5},
      {"1 2", 1},
      {"1200    ", 1200},
      {"1E+07", 1e7},
      {"1.25E-06", 1.25e-6},
      {"3e2x", 300},
      {"12E", 12},
      {"12E+", 12},
      {"12e-", 12},
      {"abc", 0},
      {"  -0.05", -0.05},
      {"007", 7},
      {"1.5D3", 1.5},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(NumberValue(c.text), c.value) << c.text;
}

TEST(NumberValue, HugeExponentsAndLongDigitStringsStayFinite) {
  // Given texts far outside the double range, or with thousands of digits
  EXPECT_EQ(NumberValue("1E999999999999999999999"), std::numeric_limits<double>::max());
  EXPECT_EQ(NumberValue("-9e400"), -std::numeric_limits<double>::max());
  EXPECT_EQ(NumberValue("1E-999999999999"), 0.0);
  EXPECT_DOUBLE_EQ(NumberValue(std::string(5000, '9')), std::numeric_limits<double>::max());
  EXPECT_DOUBLE_EQ(NumberValue("1" + std::string(300, '0')), 1e300);
  EXPECT_DOUBLE_EQ(NumberValue("0." + std::string(3000, '0') + "1e3010"), 1e9);
  EXPECT_DOUBLE_EQ(NumberValue("12345678901234567890123"), 12345678901234567890123.0);
}

TEST(NumberValue, GivesTheNearestDoubleLikeAFullConversion) {
  // Given random decimal texts: up to 20 digits, a point anywhere, exponents -40..40
  std::mt19937 rng(11);
  for (int n = 0; n < 100000; ++n) {
    std::string text = rng() % 2 ? "-" : "";
    const int digits = 1 + static_cast<int>(rng() % 20);
    const int point = static_cast<int>(rng() % (digits + 1));
    for (int i = 0; i < digits; ++i) {
      if (i == point) text += '.';
      text += static_cast<char>('0' + rng() % 10);
    }
    if (rng() % 2) text += "E" + std::to_string(static_cast<int>(rng() % 81) - 40);
    // Then it is what strtod makes of the same text
    ASSERT_EQ(NumberValue(text), std::strtod(text.c_str(), nullptr)) << text;
  }
}

TEST(NumberValue, ReadsBackEveryNumberTextToTheSameSingle) {
  // Given many singles across the range that the cells use
  for (float x : {0.1f, 29.92f, 8.3f, 12.35f, -2.5f, 99999.0f, 359.0f, 0.01f, 1234.567f}) {
    // When the text is read back and rounded to a single
    const float back = static_cast<float>(NumberValue(NumberText(x)));
    // Then the 7-digit round trip is stable from then on
    EXPECT_EQ(static_cast<float>(NumberValue(NumberText(back))), back) << x;
  }
}

TEST(FormatNumber, WritesExactlyTheRequestedDecimals) {
  struct Case {
    float x;
    std::int16_t d;
    const char* text;
  };
  const Case cases[] = {
      {12, 1, "12.0"},    {0.5f, 1, "0.5"}, {2.5f, 2, "2.50"},    {-3.5f, 1, "-3.5"},
      {0, 2, "0.00"},     {30, 2, "30.00"}, {29.92f, 2, "29.92"}, {8.3f, 1, "8.3"},
      {-2.5f, 1, "-2.5"}, {0, 1, "0.0"},    {999.9f, 1, "999.9"}, {0.05f, 2, "0.05"},
      {7, 0, "7."},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.x, c.d), c.text) << c.x << "," << c.d;
}

TEST(FormatNumber, OddDecimalCountsAndNonFiniteValuesGiveAText) {
  EXPECT_EQ(FormatNumber(1.0f, -3), "1.");
  EXPECT_FALSE(FormatNumber(1.0f, 32000).empty());
  EXPECT_EQ(FormatNumber(std::numeric_limits<float>::quiet_NaN(), 1), "0.0");
}

TEST(TimeText, ShowsWholeMinutesAsHoursAndMinutes) {
  struct Case {
    float minutes;
    const char* text;
  };
  const Case cases[] = {{75.4f, " 1:15"},  {600, "10:00"},  {59.6f, " 1:00"}, {0, " 0:00"},
                        {-75.4f, " 1:15"}, {0.4f, " 0:00"}, {0.5f, " 0:01"},  {6000, "00:00"}};
  for (const auto& c : cases) EXPECT_EQ(TimeText(c.minutes), c.text) << c.minutes;
  // A time far beyond any flight still gives a five-character text.
  EXPECT_EQ(TimeText(1e30f).size(), 5u);
}

TEST(WholeRem, KeepsTheSignOfTheDividendAndNeedsNoIntegerOutsideTheRange) {
  EXPECT_EQ(WholeRem(-370, 360), -10);
  EXPECT_EQ(WholeRem(370, 360), 10);
  EXPECT_EQ(WholeRem(-2147483648.0, 360), -2147483648.0 + 360.0 * 5965232);
  EXPECT_EQ(WholeRem(1e30, 360), std::fmod(1e30, 360.0));
  EXPECT_FALSE(std::signbit(WholeRem(-720e9, 360)));
  EXPECT_EQ(WholeRem(std::numeric_limits<double>::infinity(), 360), 0);
}

TEST(ToSingle, IsAlwaysFinite) {
  EXPECT_EQ(ToSingle(1e300), FLT_MAX);
  EXPECT_EQ(ToSingle(-1e300), -FLT_MAX);
  EXPECT_EQ(ToSingle(std::nan("")), 0.0f);
  EXPECT_EQ(ToSingle(12.35), 12.35f);
}

TEST(TrimBlanks, TakesBlanksOffBothEndsOnly) {
  EXPECT_EQ(TrimBlanks("  12.5 "), "12.5");
  EXPECT_EQ(TrimBlanks(" 1 2 "), "1 2");
  EXPECT_EQ(TrimBlanks("   "), "");
  EXPECT_EQ(TrimBlanks("\t5"), "\t5");
}

}  // namespace
}  // namespace korvel::worksheet
