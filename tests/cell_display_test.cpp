// Cell display: stored forms, texts, pens and erase colours of every column, and ShowCell's
// write-back into the grid.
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

using worksheet::ClearMark;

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
      {2, 1, 370, 10, "010"},
      {2, 1, 5, 5, "005"},
      {6, 1, -90, 90, " 90"},
      {7, 1, -7, -7, " -7"},
      {9, 1, -15, -15, "-15"},
      {7, 1, 190, 10, " 10"},
      {10, 1, -7, 353, "353"},
      {12, 1, 365, 5, "  5"},
      {8, 1, 362, 2, "  2"},
      {17, 1, 8.25f, 8.3f, "  8.3"},
      {17, 0, 12.45f, 12.4f, " 12.4"},
      {18, 1, -2.5f, -2.5f, " -2.5 **"},
      {18, 0, 20, 20, " 20.0"},
      {22, 1, 30, 30, "30.00"},
      {22, 1, 29.921f, 29.92f, "29.92"},
      {22, 1, 129.5f, 30.5f, "30.50"},  // kept modulo 99.00 inches
      {13, 0, 10250, 10250, "0250"},
      {13, 1, -1250, 250, "250"},
      {14, 1, -30, 30, "  30"},
      {15, 1, 1234, 234, "234"},
      {1, 1, 5500.7f, 5500, "5500"},
      {1, 1, -123456, 23456, "23456"},
      {19, 1, 6759.6f, 6759, "6759"},
      {20, 1, -5, 5, "5"},
      {3, 1, 1020, 20, "20"},
      {4, 1, 59.7f, 59,
       " 59\xF8"
       "F"},
      {4, 1, -0.5f, -1,
       "-1\xF8"
       "F"},  // floor(v): -0.5 F is -1 F
      {4, 1, -0.5f, -1,
       "-1\xF8"
       "F"},
      {5, 1, 120.5f, 121, "121"},
      {21, 1, 1000.4f, 0, "  0"},
      {21, 1, -99.4f, 99, " 99"},
      {16, 1, 75.4f, 75.4f, " 1:15"},
      {16, 0, -600, 600, "10:00"},
  };
  for (const auto& k : cases) {
    // When the form is computed for drawing
    const CellForm f = ComputeCellForm(k.c, k.r, k.value);
    // Then the stored form and the text are the column's
    EXPECT_TRUE(f.shown);
    EXPECT_EQ(f.stored, k.stored) << k.c << "," << k.r << " " << k.value;
    EXPECT_EQ(f.text, k.text) << k.c << "," << k.r << " " << k.value;
  }
}

TEST(CellForm, ReadsTheValueBackFromItsSevenDigitTextFirst) {
  // Given fuel flows whose nearest singles lie just below (12.45 -> 12.4499998) and just
  // above (12.35 -> 12.3500004) the half tenth
  // When they are shown / Then 10 v + 0.5 is taken from the single v read back from the
  // text, not from the decimal the text spells (which would give 12.5 for the first)
  EXPECT_EQ(ComputeCellForm(17, 0, 12.45f).stored, 12.4f);
  EXPECT_EQ(ComputeCellForm(17, 0, 0.45f).stored, 0.4f);
  EXPECT_EQ(ComputeCellForm(17, 0, 12.35f).stored, 12.4f);
  // Given a value whose eighth digit would round it up: 0.49999999 reads as .5
  EXPECT_EQ(ComputeCellForm(5, 1, 120.49999f).stored, 121.0f);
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
  for (std::int16_t c = 1; c <= 22; ++c) {
    const CellForm f = ComputeCellForm(c, 1, ClearMark);
    EXPECT_EQ(f.stored, 0.0f) << c;
    EXPECT_EQ(f.text, expected[c]) << c;
  }
  EXPECT_EQ(ComputeCellForm(13, 0, ClearMark).text, "   0");
}

TEST(CellForm, PensFollowTheRowAndTheFixedRowZeroPlaces) {
  struct Pen {
    std::int16_t c, r, x, y;
  };
  const Pen pens[] = {{1, 2, 158, 137},  {2, 2, 205, 140},  {3, 2, 235, 140},  {4, 2, 215, 156},
                      {5, 2, 265, 156},  {6, 2, 295, 140},  {7, 2, 295, 156},  {8, 2, 325, 140},
                      {9, 2, 325, 156},  {10, 2, 355, 140}, {11, 2, 355, 156}, {12, 2, 385, 147},
                      {13, 2, 415, 140}, {14, 2, 412, 156}, {15, 2, 445, 140}, {16, 2, 471, 147},
                      {17, 2, 510, 140}, {18, 2, 510, 156}, {19, 2, 158, 147}, {20, 2, 158, 157},
                      {21, 2, 265, 140}, {22, 2, 441, 157}, {13, 0, 412, 93},  {16, 0, 471, 460},
                      {17, 0, 510, 70},  {18, 0, 510, 460}, {21, 11, 265, 428}};
  for (const auto& p : pens) {
    const CellForm f = ComputeCellForm(p.c, p.r, 1);
    EXPECT_EQ(f.x, p.x) << p.c << "," << p.r;
    EXPECT_EQ(f.y, p.y) << p.c << "," << p.r;
  }
  EXPECT_FALSE(ComputeCellForm(0, 1, 1).shown);
  EXPECT_FALSE(ComputeCellForm(23, 1, 1).shown);
  EXPECT_FALSE(ComputeCellForm(-1, 1, 1).shown);
}

TEST(CellForm, EraseColoursMatchTheBoxes) {
  for (std::int16_t c = 1; c <= 22; ++c) {
    const bool dark =
        c == 7 || c == 8 || c == 10 || c == 12 || c == 14 || c == 15 || c == 16 || c == 18;
    EXPECT_EQ(CellEraseColour(c, 1), dark ? 3 : 11) << c;
  }
  EXPECT_EQ(CellEraseColour(18, 0), 11);
  EXPECT_EQ(CellEraseColour(13, 0), 3);
  EXPECT_EQ(CellEraseColour(16, 0), 3);
  EXPECT_EQ(CellEraseColour(17, 0), 11);
}

TEST(CellForm, ErasingAnAltitudeRemovesTheTextThatWasDrawnAndKeepsTheValue) {
  // Given indicated altitudes up to and past the five digits the box holds
  const std::pair<float, const char*> cases[] = {{18000, "18000"},  {18001, "18001"},
                                                 {20000, "20000"},  {99999, "99999"},
                                                 {123456, "23456"}, {-20000.5f, "20000"}};
  for (const auto& [value, text] : cases) {
    // When one is drawn and then erased for an edit
    const CellForm drawn = ComputeCellForm(1, 3, value);
    const CellForm erased = ComputeCellForm(1, 3, drawn.stored);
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
    for (std::int16_t c = 1; c <= 22; ++c) {
      const std::int16_t r = (c == 13 || c >= 16) && n % 2 ? 0 : 5;
      // When the form is computed, and computed again from the stored form
      const CellForm f = ComputeCellForm(c, r, v);
      ASSERT_TRUE(std::isfinite(f.stored)) << c << " " << v;
      // Then a stored form of a value below 2^33 reproduces itself (above that a single
      // cannot always hold the 7-digit text it reads back)
      if (std::fabs(f.stored) < 8e9f) {
        EXPECT_EQ(ComputeCellForm(c, r, f.stored).stored, f.stored) << c << " " << v;
      }
      // And the wrapped columns stay in range
      if (c == 2 || c == 6 || c == 8 || c == 10 || c == 12) {
        EXPECT_TRUE(f.stored >= 0 && f.stored < 360) << c << " " << v;
      }
      if (c == 22) {
        EXPECT_LT(std::fabs(f.stored), 99.0f) << v;
      }
      if (c == 17) {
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
  for (std::int16_t c : {-7, -1, 23, 300}) ShowCell(p, p.ws, c, 1, 1);
  for (std::int16_t r : {-1, 12, 400}) ShowCell(p, p.ws, 5, r, 0);
  for (std::int16_t r : {0, 13, -2}) ShowCell(p, p.ws, 0, r, 1);
  ShowCell(p, p.ws, 0, 1, 1);  // a name draws without touching the grid
  EXPECT_EQ(p.ws.WorksheetGrid, before);
  EXPECT_EQ(p.ws.CheckpointNames, names);
}

}  // namespace
}  // namespace korvel::presentation
