// Cell display: stored forms, texts, pens and erase colours of every column, and ShowCell
// reading the grid without writing it.
#include "presentation/cell_display.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <string>
#include <utility>

#include "app/program.h"
#include "tests/support/test_program.h"
#include "worksheet/model.h"
#include "worksheet/number_format.h"

namespace korvel::presentation {
namespace {

using namespace worksheet;

struct FormCase {
  std::int16_t c;
  std::int16_t r;
  float value;
  float stored;
  const char* text;
};

TEST(CellForm, BringsEachColumnIntoItsDisplayedForm) {
  // Given values outside their columns' ranges, negative or with too many decimals
  const FormCase cases[] = {
      {kWindDir, 1, 370, 10, "010"},
      {kWindDir, 1, 5, 5, "005"},
      {kTc, 1, -90, 90, " 90"},
      {kWca, 1, -7, -7, " -7"},
      {kMagVar, 1, -15, -15, "-15"},
      {kWca, 1, 190, 10, " 10"},
      {kMh, 1, -7, 353, "353"},
      {kHdg, 1, 365, 5, "  5"},
      {kTh, 1, 362, 2, "  2"},
      {kFuel, 1, 8.25f, 8.3f, "  8.3"},
      {kFuel, 0, 12.45f, 12.4f, " 12.4"},
      {kFuelRem, 1, -2.5f, -2.5f, " -2.5 **"},
      {kFuelRem, 0, 20, 20, " 20.0"},
      {kAltSet, 1, 30, 30, "30.00"},
      {kAltSet, 1, 29.921f, 29.92f, "29.92"},
      {kAltSet, 1, 129.5f, 30.5f, "30.50"},  // kept modulo 99.00 inches
      {kLegDist, 0, 10250, 10250, "0250"},
      {kLegDist, 1, -1250, 250, "250"},
      {kDistRem, 1, -30, 30, "  30"},
      {kEstGs, 1, 1234, 234, "234"},
      {kIndAlt, 1, 5500.7f, 5500, "5500"},
      {kIndAlt, 1, -123456, 23456, "23456"},
      {kPresAlt, 1, 6759.6f, 6759, "6759"},
      // Below the standard datum an altitude keeps its sign, in whole feet towards zero.
      {kDensAlt, 1, -5, -5, "-5"},
      {kDensAlt, 1, -683.7f, -683, "-683"},
      {kDensAlt, 1, -0.4f, 0, "0"},
      {kPresAlt, 1, -580, -580, "-580"},
      {kDensAlt, 1, 123456, 23456, "23456"},
      {kWindVel, 1, 1020, 20, "20"},
      {kTemp, 1, 59.7f, 59,
       " 59\xF8"
       "F"},
      {kTemp, 1, -0.5f, -1,
       "-1\xF8"
       "F"},  // floor(v): -0.5 F is -1 F
      {kTemp, 1, -0.5f, -1,
       "-1\xF8"
       "F"},
      {kTas, 1, 120.5f, 121, "121"},
      {kCas, 1, 1000.4f, 0, "  0"},
      {kCas, 1, -99.4f, 99, " 99"},
      {kEte, 1, 75.4f, 75.4f, " 1:15"},
      {kEte, 0, -600, 600, "10:00"},
  };
  for (const auto& k : cases) {
    // When the form is computed for drawing
    const CellForm f = ComputeCellForm(k.c, k.r, k.value);
    // Then the stored form and the text are the column's
    EXPECT_EQ(f.stored, k.stored) << k.c << "," << k.r << " " << k.value;
    EXPECT_EQ(f.text, k.text) << k.c << "," << k.r << " " << k.value;
  }
}

TEST(CellForm, ReadsTheValueBackFromItsSevenDigitTextFirst) {
  // Given fuel flows whose nearest singles lie just below (12.45 -> 12.4499998) and just
  // above (12.35 -> 12.3500004) the half tenth
  // When they are shown / Then 10 v + 0.5 is taken from the single v read back from the
  // text, not from the decimal the text spells (which would give 12.5 for the first)
  EXPECT_EQ(ComputeCellForm(kFuel, 0, 12.45f).stored, 12.4f);
  EXPECT_EQ(ComputeCellForm(kFuel, 0, 0.45f).stored, 0.4f);
  EXPECT_EQ(ComputeCellForm(kFuel, 0, 12.35f).stored, 12.4f);
  // Given a value whose eighth digit would round it up: 0.49999999 reads as .5
  EXPECT_EQ(ComputeCellForm(kTas, 1, 120.49999f).stored, 121.0f);
}

TEST(CellForm, ClearMarkShowsEachColumnsTextOfZero) {
  const char* const expected[23] = {nullptr,
                                    "0",
                                    "000",
                                    "0",
                                    " 0\xF8"
                                    "F",
                                    "  0",
                                    "  0",
                                    "  0",
                                    "  0",
                                    "  0",
                                    "  0",
                                    "  0",
                                    "  0",
                                    "  0",
                                    "   0",
                                    "  0",
                                    " 0:00",
                                    "  0.0",
                                    "  0.0",
                                    "0",
                                    "0",
                                    "  0",
                                    " 0.00"};
  for (std::int16_t c = kIndAlt; c <= kAltSet; ++c) {
    const CellForm f = ComputeCellForm(c, 1, ClearMark);
    EXPECT_EQ(f.stored, 0.0f) << c;
    EXPECT_EQ(f.text, expected[c]) << c;
  }
  EXPECT_EQ(ComputeCellForm(kLegDist, 0, ClearMark).text, "   0");
}

TEST(CellForm, PensFollowTheRowAndTheFixedRowZeroPlaces) {
  struct Pen {
    std::int16_t c, r, x, y;
  };
  const Pen pens[] = {{kIndAlt, 2, 158, 137},  {kWindDir, 2, 205, 140}, {kWindVel, 2, 235, 140},
                      {kTemp, 2, 215, 156},    {kTas, 2, 265, 156},     {kTc, 2, 295, 140},
                      {kWca, 2, 295, 156},     {kTh, 2, 325, 140},      {kMagVar, 2, 325, 156},
                      {kMh, 2, 355, 140},      {kMagDev, 2, 355, 156},  {kHdg, 2, 385, 147},
                      {kLegDist, 2, 415, 140}, {kDistRem, 2, 412, 156}, {kEstGs, 2, 445, 140},
                      {kEte, 2, 471, 147},     {kFuel, 2, 510, 140},    {kFuelRem, 2, 510, 156},
                      {kPresAlt, 2, 158, 147}, {kDensAlt, 2, 158, 157}, {kCas, 2, 265, 140},
                      {kAltSet, 2, 441, 157},  {kLegDist, 0, 412, 93},  {kEte, 0, 471, 460},
                      {kFuel, 0, 510, 70},     {kFuelRem, 0, 510, 460}, {kCas, 11, 265, 428}};
  for (const auto& p : pens) {
    const CellForm f = ComputeCellForm(p.c, p.r, 1);
    EXPECT_EQ(f.x, p.x) << p.c << "," << p.r;
    EXPECT_EQ(f.y, p.y) << p.c << "," << p.r;
  }
  for (std::int16_t c : {0, 23, -1}) EXPECT_TRUE(ComputeCellForm(c, 1, 1).text.empty()) << c;
}

TEST(CellForm, EraseColoursMatchTheBoxes) {
  for (std::int16_t c = kIndAlt; c <= kAltSet; ++c) {
    const bool dark = c == kWca || c == kTh || c == kMh || c == kHdg || c == kDistRem ||
                      c == kEstGs || c == kEte || c == kFuelRem;
    EXPECT_EQ(CellEraseColour(c, 1), dark ? 3 : 11) << c;
  }
  EXPECT_EQ(CellEraseColour(kFuelRem, 0), 11);
  EXPECT_EQ(CellEraseColour(kLegDist, 0), 3);
  EXPECT_EQ(CellEraseColour(kEte, 0), 3);
  EXPECT_EQ(CellEraseColour(kFuel, 0), 11);
}

TEST(CellForm, ErasingAnAltitudeRemovesTheTextThatWasDrawnAndKeepsTheValue) {
  // Given indicated altitudes up to and past the five digits the box holds
  const std::pair<float, const char*> cases[] = {{18000, "18000"},  {18001, "18001"},
                                                 {20000, "20000"},  {99999, "99999"},
                                                 {123456, "23456"}, {-20000.5f, "20000"}};
  for (const auto& [value, text] : cases) {
    // When one is drawn and then erased for an edit
    const CellForm drawn = ComputeCellForm(kIndAlt, 3, value);
    const CellForm erased = ComputeCellForm(kIndAlt, 3, drawn.stored);
    // Then the erase takes off exactly the drawn text at the same place, and the cell keeps
    // the drawn value: nothing reduces it below what was shown
    EXPECT_EQ(drawn.text, text) << value;
    EXPECT_EQ(erased.text, drawn.text) << value;
    EXPECT_EQ(erased.x, drawn.x);
    EXPECT_EQ(erased.y, drawn.y);
    EXPECT_EQ(erased.stored, drawn.stored) << value;
    EXPECT_EQ(worksheet::Digits(erased.stored), text) << value;
  }
}

TEST(CellForm, StoredFormsAreFixedPointsAndInRangeForAnyFiniteValue) {
  // Given random values over many magnitudes, extremes included
  std::mt19937 rng(2512);
  std::uniform_real_distribution<float> mantissa(-10.0f, 10.0f);
  std::uniform_int_distribution<int> power(-8, 38);
  for (int n = 0; n < 5000; ++n) {
    float v = mantissa(rng) * std::pow(10.0f, static_cast<float>(power(rng) % 38));
    if (n % 97 == 0) v = n % 2 ? FLT_MAX : -FLT_MAX;
    for (std::int16_t c = kIndAlt; c <= kAltSet; ++c) {
      const std::int16_t r = (c == kLegDist || c >= kEte) && n % 2 ? 0 : 5;
      // When the form is computed, and computed again from the stored form
      const CellForm f = ComputeCellForm(c, r, v);
      ASSERT_TRUE(std::isfinite(f.stored)) << c << " " << v;
      // Then a stored form of a value below 2^33 reproduces itself (above that a single
      // cannot always hold the 7-digit text it reads back)
      if (std::fabs(f.stored) < 8e9f) {
        EXPECT_EQ(ComputeCellForm(c, r, f.stored).stored, f.stored) << c << " " << v;
      }
      // And the wrapped columns stay in range
      if (c == kWindDir || c == kTc || c == kTh || c == kMh || c == kHdg) {
        EXPECT_TRUE(f.stored >= 0 && f.stored < 360) << c << " " << v;
      }
      if (c == kAltSet) {
        EXPECT_LT(std::fabs(f.stored), 99.0f) << v;
      }
      if (c == kFuel) {
        EXPECT_TRUE(f.stored >= 0 && f.stored < 1000) << v;
      }
    }
  }
}

TEST(ShowCell, IndicesOutsideTheWorksheetTouchNothing) {
  testing::TestProgram t;
  Program& p = t.p();
  worksheet::SetInitialCells(p.ws);
  const auto before = p.ws.WorksheetGrid;
  const auto names = p.ws.CheckpointNames;
  for (std::int16_t c : {-7, -1, 23, 300}) ShowCell(p.display, p.ws, c, 1, Ink::kDraw);
  for (std::int16_t r : {-1, 12, 400}) ShowCell(p.display, p.ws, kTas, r, Ink::kErase);
  for (std::int16_t r : {0, 13, -2}) ShowCell(p.display, p.ws, kName, r, Ink::kDraw);
  ShowCell(p.display, p.ws, kName, 1, Ink::kDraw);  // a name draws without touching the grid
  EXPECT_EQ(p.ws.WorksheetGrid, before);
  EXPECT_EQ(p.ws.CheckpointNames, names);
}

}  // namespace
}  // namespace korvel::presentation
