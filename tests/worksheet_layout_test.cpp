// The worksheet screen: the fresh and a filled worksheet against their reference images, the
// grid geometry, the title band and the open totals strip, the aircraft name, and redrawing.
#include "presentation/worksheet_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/framebuffer.h"
#include "platform/screen.h"
#include "presentation/cell_display.h"
#include "tests/screen_setup.h"
#include "tests/support/golden.h"
#include "tests/support/test_program.h"
#include "worksheet/aircraft.h"
#include "worksheet/totals.h"

namespace korvel {
namespace {

using platform::Framebuffer;
using testing::FillSampleWorksheet;
using testing::PrepareWorksheetScreen;

class WorksheetLayout : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(PrepareWorksheetScreen(p())); }
  Program& p() { return t.p(); }
  const Framebuffer& fb() { return p().machine.fb; }

  testing::TestProgram t{"layout"};
};

// The attributes found in a rectangle (inclusive).
std::set<int> AttributesIn(const Framebuffer& fb, int x1, int y1, int x2, int y2) {
  std::set<int> seen;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) seen.insert(fb.At(x, y));
  }
  return seen;
}

// The pixels of a rectangle, row by row.
std::vector<std::uint8_t> PixelsIn(const Framebuffer& fb, int x1, int y1, int x2, int y2) {
  std::vector<std::uint8_t> out;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) out.push_back(fb.At(x, y));
  }
  return out;
}

TEST_F(WorksheetLayout, FreshWorksheetMatchesItsReferenceImage) {
  // Given the worksheet as start-up leaves it: the standard altimeter setting in every leg
  // When it is drawn
  presentation::DrawWorksheet(p().display, p().ws);
  // Then the screen is the reference image
  KORVEL_EXPECT_MATCHES_GOLDEN(fb(), "worksheet_fresh");
}

TEST_F(WorksheetLayout, FilledWorksheetMatchesItsReferenceImage) {
  // Given names, four legs of values with a climb from 1200 ft in a C172, and fuel
  // remaining that runs negative
  FillSampleWorksheet(p());
  ASSERT_LT(p().ws.Cell(worksheet::kFuelRem, 4), 0.0f);
  platform::ClearTextWindow(p().machine);
  // When the worksheet is drawn
  presentation::DrawWorksheet(p().display, p().ws);
  // Then the screen is the reference image
  KORVEL_EXPECT_MATCHES_GOLDEN(fb(), "worksheet_filled");
}

TEST_F(WorksheetLayout, LegsTheWindWillNotLetTheAircraftFlyCarryTheMarkAndNoHeadings) {
  // Given the filled worksheet on the screen
  FillSampleWorksheet(p());
  platform::ClearTextWindow(p().machine);
  presentation::DrawWorksheet(p().display, p().ws);
  const auto filled = fb().pixels;
  // When leg 2 gets a 200 kt wind on the nose and leg 3 a 150 kt wind straight across, both
  // above their TAS of 112 kt, and the worksheet follows as after an edit
  auto& ws = p().ws;
  presentation::ScreenCells screen(p().display, ws);
  const auto edit = [&](worksheet::ColumnId c, std::int16_t r, float v) {
    worksheet::OpenForEdit(screen, ws, c, r);
    worksheet::StoreTyped(screen, ws, c, r, v);
  };
  edit(worksheet::kWindDir, 2, 110);
  edit(worksheet::kWindVel, 2, 200);
  edit(worksheet::kWindDir, 3, 330);
  edit(worksheet::kWindVel, 3, 150);
  interaction::RecalcAllShown(p().display, ws);
  // Then those legs show GS 0 with the mark, "---" for every heading, and ETE 0:00 and no
  // fuel; the other legs are as they were
  EXPECT_TRUE(ws.CannotBeFlown(2) && ws.CannotBeFlown(3));
  EXPECT_FALSE(ws.CannotBeFlown(1) || ws.CannotBeFlown(4));
  KORVEL_EXPECT_MATCHES_GOLDEN(fb(), "worksheet_cannot_be_flown");
  // and the screen is what a fresh drawing of the worksheet gives: every text taken off
  // was taken off as it had been drawn.
  {
    testing::TestProgram fresh{"layout-fresh"};
    ASSERT_TRUE(PrepareWorksheetScreen(fresh.p()));
    fresh.p().ws = ws;
    presentation::DrawWorksheet(fresh.p().display, fresh.p().ws);
    EXPECT_TRUE(fb().pixels == fresh.p().machine.fb.pixels);
  }
  // When the winds are put back, Then the screen is the filled worksheet again, to the pixel
  edit(worksheet::kWindDir, 2, 270);
  edit(worksheet::kWindVel, 2, 15);
  edit(worksheet::kWindDir, 3, 280);
  edit(worksheet::kWindVel, 3, 20);
  interaction::RecalcAllShown(p().display, ws);
  EXPECT_FALSE(ws.CannotBeFlown(2) || ws.CannotBeFlown(3));
  EXPECT_TRUE(fb().pixels == filled);
}

TEST_F(WorksheetLayout, FreshMetricWorksheetMatchesItsReferenceImage) {
  // Given a fresh worksheet shown in hectopascals, degrees Celsius and litres
  p().ws.units = worksheet::kMetricUnits;
  worksheet::SetInitialCells(p().ws);
  // When it is drawn
  presentation::DrawWorksheet(p().display, p().ws);
  // Then the headings name the units and every leg shows 1013 hPa and 0 degrees
  KORVEL_EXPECT_MATCHES_GOLDEN(fb(), "worksheet_fresh_metric");
}

TEST_F(WorksheetLayout, FilledMetricWorksheetMatchesItsReferenceImage) {
  // Given the filled worksheet's flight typed in hectopascals, degrees Celsius and litres
  testing::FillSampleMetricWorksheet(p());
  ASSERT_LT(p().ws.Cell(worksheet::kFuelRem, 4), 0.0f);
  platform::ClearTextWindow(p().machine);
  // When the worksheet is drawn
  presentation::DrawWorksheet(p().display, p().ws);
  // Then the screen is the reference image
  KORVEL_EXPECT_MATCHES_GOLDEN(fb(), "worksheet_filled_metric");
}

TEST_F(WorksheetLayout, GridLinesAndBoxesStandWhereTheLayoutPutsThem) {
  // Given the fresh worksheet
  // When it is drawn
  presentation::DrawWorksheet(p().display, p().ws);
  // Then the frame runs x 10..550, y 57..474 in red
  for (int x : {10, 151, 300, 550}) {
    EXPECT_EQ(fb().At(x, 57), 4) << x;
  }
  for (int x : {10, 100, 151, 470, 520, 550}) {
    EXPECT_EQ(fb().At(x, 474), 4) << x;
  }
  for (int y : {57, 200, 474}) {
    EXPECT_EQ(fb().At(10, y), 4) << y;
    EXPECT_EQ(fb().At(550, y), 4) << y;
    EXPECT_EQ(fb().At(151, y), 4) << y;
  }
  EXPECT_EQ(fb().At(9, 300), 0);
  EXPECT_EQ(fb().At(551, 300), 0);
  EXPECT_EQ(fb().At(10, 475), 0);
  // And leg r lies between the double lines at 32r + 73/74 and 32r + 105/106, holding the
  // light cyan of an entry box and the cyan of a computed box just inside them
  for (int r = 1; r <= worksheet::kLegs; ++r) {
    const int top = 32 * r + 73;
    for (int y : {top, top + 1, top + 32, top + 33}) EXPECT_EQ(fb().At(280, y), 4) << r;
    EXPECT_EQ(fb().At(156, top + 2), 11) << r;  // altitudes
    EXPECT_EQ(fb().At(156, top + 31), 11) << r;
    EXPECT_EQ(fb().At(472, top + 2), 3) << r;    // time en route
    EXPECT_EQ(fb().At(327, top + 2), 3) << r;    // true heading, upper half
    EXPECT_EQ(fb().At(327, top + 31), 11) << r;  // variation, lower half
    EXPECT_EQ(fb().At(327, 32 * r + 90), 4) << r;
  }
  // And check point k's band, x 10..151 between y = 32k + 58 and 32k + 90, is blue
  for (int k = 1; k <= 12; ++k) {
    EXPECT_EQ(fb().At(12, 32 * k + 58), 4) << k;
    EXPECT_EQ(fb().At(12, 32 * k + 59), 1) << k;
    EXPECT_EQ(fb().At(148, 32 * k + 89), 1) << k;
  }
  EXPECT_EQ(fb().At(12, 59), 15);  // the heading box above the first name
  // And the seven command boxes stand at x 575..615, y 200 + 40k with their shadows
  for (int k = 0; k <= 6; ++k) {
    const int y = 200 + 40 * k;
    EXPECT_EQ(fb().At(575, y), 7) << k;
    EXPECT_EQ(fb().At(615, y + 20), 7) << k;
    EXPECT_EQ(fb().At(574, y), 0) << k;
    EXPECT_EQ(fb().At(616, y + 20), 0) << k;
    EXPECT_EQ(fb().At(569, y + 6), 2) << k;
    EXPECT_EQ(fb().At(609, y + 26), 2) << k;
    EXPECT_EQ(fb().At(610, y + 26), 0) << k;
    EXPECT_EQ(fb().At(569, y + 27), 0) << k;
  }
}

TEST_F(WorksheetLayout, LeavesTheTitleBandAndTheOpenStripAlone) {
  // Given a title band of several colours above the cleared text window, with background
  // pixels that touch the window (a fill that ran out of the open totals strip would reach
  // the band through them)
  for (int y = 0; y < 46; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      p().machine.fb.Set(x, y,
                         static_cast<std::uint8_t>((x / 7 + y / 5) % 3 == 0 ? 0 : 10 + (x % 6)));
    }
  }
  platform::DrawLine(p().machine, 0, 46, 639, 46, 10);
  for (int x = 0; x < platform::kScreenWidth; x += 2) p().machine.fb.Set(x, 47, 12);
  const std::vector<std::uint8_t> band = PixelsIn(fb(), 0, 0, 639, 47);
  // When the worksheet is drawn
  presentation::DrawWorksheet(p().display, p().ws);
  // Then the band is as it was
  EXPECT_EQ(PixelsIn(fb(), 0, 0, 639, 47), band);
  // And the background around the frame, and the open strip below the last leg away from
  // its texts (whose descenders reach below the frame), still hold the background
  EXPECT_EQ(AttributesIn(fb(), 0, 48, 9, 479), std::set<int>{0});
  EXPECT_EQ(AttributesIn(fb(), 0, 475, 205, 479), std::set<int>{0});
  EXPECT_EQ(AttributesIn(fb(), 551, 475, 639, 479), std::set<int>{0});
  EXPECT_EQ(AttributesIn(fb(), 551, 48, 556, 479), std::set<int>{0});
  EXPECT_EQ(AttributesIn(fb(), 616, 48, 639, 479), std::set<int>{0});
  EXPECT_EQ(AttributesIn(fb(), 152, 459, 205, 474), std::set<int>{0});
}

struct TypeCase {
  std::int16_t type;
  bool named;
};

class AircraftTypeName : public WorksheetLayout, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(AircraftTypeName, StandsAfterTheLabelOnlyForTypesOneToFour) {
  // Given an aircraft type
  p().ws.AircraftType = GetParam().type;
  // When the worksheet is drawn
  presentation::DrawWorksheet(p().display, p().ws);
  // Then "A/C Type: " is there in yellow, and the name after it in white only for 1..4
  EXPECT_TRUE(AttributesIn(fb(), 210, 457, 282, 473).contains(14));
  const std::set<int> name = AttributesIn(fb(), 285, 459, 409, 479);
  if (GetParam().named) {
    EXPECT_EQ(name, (std::set<int>{0, 15}));
  } else {
    EXPECT_EQ(name, std::set<int>{0});
  }
}

INSTANTIATE_TEST_SUITE_P(Types, AircraftTypeName,
                         ::testing::Values(TypeCase{0, false}, TypeCase{1, true}, TypeCase{4, true},
                                           TypeCase{5, false}, TypeCase{-1, false},
                                           TypeCase{32767, false}),
                         [](const auto& param) {
                           const int type = param.param.type;
                           return type < 0 ? "Minus" + std::to_string(-type)
                                           : "Type" + std::to_string(type);
                         });

TEST_F(WorksheetLayout, EachAircraftTypeHasItsOwnName) {
  // Given the four aircraft types
  std::set<std::vector<std::uint8_t>> names;
  for (const worksheet::AircraftTypeEntry& type : worksheet::kAircraftTypes) {
    p().ws.AircraftType = type.number;
    // When each is drawn on a cleared window
    platform::ClearTextWindow(p().machine);
    presentation::DrawWorksheet(p().display, p().ws);
    names.insert(PixelsIn(fb(), 285, 459, 409, 479));
  }
  // Then the four names differ
  EXPECT_EQ(names.size(), worksheet::kAircraftTypes.size());
}

TEST_F(WorksheetLayout, RedrawAfterAClearShowsNoTraceOfTheOldWorksheet) {
  // Given a filled worksheet on the screen
  FillSampleWorksheet(p());
  platform::ClearTextWindow(p().machine);
  presentation::DrawWorksheet(p().display, p().ws);
  // When another worksheet replaces it, the window is cleared and the worksheet drawn again
  worksheet::Worksheet other;
  worksheet::SetInitialCells(other);
  other.SetName(1, "Northfield");
  other.SetName(7, "Harbour");
  other.Cell(worksheet::kLegDist, 2) = 17;
  other.Cell(worksheet::kTemp, 6) = -4;
  p().ws = other;
  platform::ClearTextWindow(p().machine);
  presentation::DrawWorksheet(p().display, p().ws);
  // Then the screen is exactly that of the other worksheet drawn on a fresh screen
  testing::TestProgram fresh{"layout-fresh"};
  ASSERT_TRUE(PrepareWorksheetScreen(fresh.p()));
  fresh.p().ws = other;
  presentation::DrawWorksheet(fresh.p().display, fresh.p().ws);
  EXPECT_TRUE(fb().pixels == fresh.p().machine.fb.pixels);
}

TEST_F(WorksheetLayout, TheCalcCaptionIsYellowWhateverTheCalculationSetting) {
  // Given calculation off (as after a click on Calc)
  p().ws.CalcMode = 0;
  // When the worksheet is drawn (as after Load or Info)
  presentation::DrawWorksheet(p().display, p().ws);
  // Then the "Calc" caption is drawn exactly as with calculation on: yellow, attribute 14
  testing::TestProgram on{"layout-calc-on"};
  ASSERT_TRUE(PrepareWorksheetScreen(on.p()));
  on.p().ws.CalcMode = -1;
  presentation::DrawWorksheet(on.p().display, on.p().ws);
  EXPECT_EQ(PixelsIn(fb(), 575, 360, 615, 380), PixelsIn(on.p().machine.fb, 575, 360, 615, 380));
  EXPECT_TRUE(AttributesIn(fb(), 575, 360, 615, 380).count(14) == 1);
}

TEST_F(WorksheetLayout, ANameWiderThanItsBandDrawsOnlyInsideTheBand) {
  // Names read from a file are kept as they are, however wide: 50 of the widest letter run
  // far past the column line at x = 151, and code page 437 bytes draw as their substitutes.
  const std::string wide(50, 'W');
  const std::string odd = std::string("MMMMMMMMMMMMMMMMMMMM") + std::string(30, '\xDB');
  // Given the worksheet drawn with blank names,
  presentation::DrawWorksheet(p().display, p().ws);
  const Framebuffer blank = fb();
  for (const std::int16_t k : {1, 6, 12}) {
    for (const std::string& name : {wide, odd}) {
      SCOPED_TRACE(std::to_string(k) + ": " + name);
      // when check point k gets the long name and the worksheet is drawn again,
      p().ws.SetName(k, name);
      platform::ClearTextWindow(p().machine);
      presentation::DrawWorksheet(p().display, p().ws);
      // then every pixel outside the inside of the name's band (x 11..150, between the lines
      // at 32k + 58 and 32k + 90) is as before, and the name fills its band to the line.
      const int top = 32 * k + 59, bottom = 32 * k + 89;
      int outside = 0, inkAtTheLine = 0;
      for (int y = 0; y < platform::kScreenHeight; ++y) {
        for (int x = 0; x < platform::kScreenWidth; ++x) {
          const bool inside = x >= 11 && x <= 150 && y >= top && y <= bottom;
          if (!inside && fb().At(x, y) != blank.At(x, y)) ++outside;
          if (inside && x >= 140 && fb().At(x, y) == 15) ++inkAtTheLine;
        }
      }
      EXPECT_EQ(outside, 0);
      EXPECT_GT(inkAtTheLine, 0);
      EXPECT_EQ(p().ws.Name(k), name);
      // And erasing the name, as the editor does, leaves the band as it was.
      presentation::ShowCell(p().display, p().ws, worksheet::kName, k, presentation::Ink::kErase);
      EXPECT_TRUE(fb().pixels == blank.pixels);
      p().ws.SetName(k, "");
    }
  }
}

}  // namespace
}  // namespace korvel
