// The working of computed cells: every page ends with the figure its cell holds, textbook
// wind triangles and density altitudes come out of the worksheet as published, every page
// fits its screen, and a right click alone on a computed value opens its page in the loop.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "interaction/hit_test.h"
#include "interaction/main_loop.h"
#include "platform/font_service.h"
#include "platform/screen.h"
#include "presentation/cell_display.h"
#include "presentation/working_page.h"
#include "tests/interaction_fixture.h"
#include "tests/screen_setup.h"
#include "tests/support/golden.h"
#include "tests/support/recording_cells.h"
#include "tests/support/test_program.h"
#include "worksheet/calculations.h"
#include "worksheet/model.h"

namespace korvel {
namespace {

using namespace worksheet;

struct LegInputs {
  float indAlt, altSet, temp, windDir, windVel, tc, cas, var, dev, dist;
};

// A four-leg flight with a climb out of a field at 1200 ft: westerly variation, a deviation
// either way, a head wind and a cross wind from each side, fuel flow and fuel on board.
Worksheet Flight(std::int16_t calcMode = -1) {
  Worksheet ws;
  SetInitialCells(ws);
  ws.AircraftType = 2;
  ws.SetName(1, "/1200");
  ws.SetName(2, "Lake Ridge");
  const LegInputs legs[] = {
      {5500, 30.12f, 40, 270, 15, 74, 0, 11, 1, 0},
      {5500, 30.12f, 48, 270, 15, 110, 112, 3, -1, 31},
      {4500, 29.80f, 52, 280, 20, 60, 112, -7, 3, 42},
      {4500, 29.92f, 75, 200, 25, 15, 108, -6, 2, 38},
  };
  for (std::int16_t r = 1; r <= 4; ++r) {
    const LegInputs& l = legs[r - 1];
    ws.Cell(kIndAlt, r) = l.indAlt;
    ws.Cell(kAltSet, r) = l.altSet;
    ws.Cell(kTemp, r) = l.temp;
    ws.Cell(kWindDir, r) = l.windDir;
    ws.Cell(kWindVel, r) = l.windVel;
    ws.Cell(kTc, r) = l.tc;
    ws.Cell(kCas, r) = l.cas;
    ws.Cell(kMagVar, r) = l.var;
    ws.Cell(kMagDev, r) = l.dev;
    ws.Cell(kLegDist, r) = l.dist;
  }
  ws.Cell(kFuel, 0) = 8.5f;
  ws.Cell(kFuelRem, 0) = 10;
  testing::RecordingCells cells;
  RecalcAll(cells, ws);
  ws.CalcMode = calcMode;
  return ws;
}

std::string Text(const presentation::Working& w) {
  std::string s;
  for (const std::string& line : w.lines) s += line + "\n";
  return s;
}

TEST(Working, EveryComputedCellEndsWithTheFigureItsCellHolds) {
  // Given a worksheet worked out leg by leg, climb leg included, with the TAS of leg 4 typed
  Worksheet ws = Flight();
  ws.TasEntered = 1;
  ws.Cell(kTas, 4) = 121;
  testing::RecordingCells cells;
  RecalcRow(cells, ws, 4);
  UpdateTotals(cells, ws, kLegDist);
  UpdateTotals(cells, ws, kFuel);
  UpdateTotals(cells, ws, kEte);
  int computed = 0;
  for (std::int16_t r = 0; r <= worksheet::kLegs; ++r) {
    for (std::int16_t c = kIndAlt; c <= kAltSet; ++c) {
      if (!presentation::IsComputedCell(ws, c, r)) continue;
      ++computed;
      // When its working is asked for
      const presentation::Working w = presentation::WorkCell(ws, c, r);
      // Then the working is the calculation's, ending with exactly the cell's value and text
      EXPECT_TRUE(w.computed) << c << "," << r;
      EXPECT_EQ(w.result, ws.Cell(c, r)) << c << "," << r << "\n" << Text(w);
      const std::string shown = presentation::ComputeCellForm(c, r, ws.Cell(c, r)).text;
      const std::string trimmed = shown.substr(shown.find_first_not_of(' '));
      ASSERT_FALSE(w.lines.empty());
      EXPECT_NE(w.lines.back().find("Shown in the cell: " + trimmed), std::string::npos)
          << c << "," << r << ": " << w.lines.back();
      EXPECT_EQ(Text(w).find("instead"), std::string::npos) << c << "," << r << "\n" << Text(w);
    }
  }
  // Every leg's results, the remainders and the two totals, and the climb's distance
  EXPECT_EQ(computed, 11 * 13 + 2 + 1);
}

TEST(Working, NamesTheIntermediatesOfTheWindTriangleAndTheAtmosphere) {
  const Worksheet ws = Flight();
  struct Case {
    std::int16_t c, r;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {kWca,
       2,
       {"Wind angle to the course a = WD - 180 - TC", "Crosswind", "ratio to the TAS", "Arcsine",
        "halves away from 0"}},
      {kEstGs, 3, {"Ground vector", "rounded to whole knots"}},
      {kDensAlt,
       2,
       {"Pressure altitude", "Standard temperature at 5299.999 ft", "warmer than",
        "Rule of thumb"}},
      {kTas, 2, {"The CAS was typed, 112 kt", "TAS = CAS x k"}},
      {kHdg, 3, {"MH = TH + variation", "(-7)", "Compass heading = MH + deviation"}},
      {kEte, 1, {"Leg 1 is the climb", "C172 tables are read at pressure altitude", "Time:"}},
      {kFuelRem, 3, {"The fuel on board 10 gal, less the FUEL of legs 1 to 3"}},
      {kLegDist, 0, {"The sum of the LEG DIST of legs 1 to 11"}},
  };
  for (const Case& k : cases) {
    const std::string text = Text(presentation::WorkCell(ws, k.c, k.r));
    for (const std::string& word : k.words) {
      EXPECT_NE(text.find(word), std::string::npos) << k.c << "," << k.r << ": " << word << "\n"
                                                    << text;
    }
  }
}

TEST(Working, SaysWhenTheCellIsTypedOrNotWorkedOutFromItsInputs) {
  // Given a typed cell, a leg fuel typed over, and an input changed while Calc was off
  Worksheet ws = Flight();
  EXPECT_FALSE(presentation::WorkCell(ws, kTc, 2).computed);
  EXPECT_NE(Text(presentation::WorkCell(ws, kTc, 2)).find("typed by the pilot"), std::string::npos);
  ws.Cell(kFuel, 3) = 4.0f;
  const presentation::Working typedOver = presentation::WorkCell(ws, kFuel, 3);
  EXPECT_NE(typedOver.result, typedOver.cell);
  EXPECT_NE(Text(typedOver).find("The cell holds 4.0 instead"), std::string::npos)
      << Text(typedOver);
  ws.CalcMode = 0;
  ws.Cell(kTc, 2) = 200;
  const std::string off = Text(presentation::WorkCell(ws, kEstGs, 2));
  EXPECT_NE(off.find("Automatic calculation is off"), std::string::npos) << off;
  EXPECT_NE(off.find("instead"), std::string::npos) << off;
}

// Worked examples from flight-training texts, run through a leg of the worksheet. The wind
// triangles are the textbook solutions (flight computer and trigonometry agree to the knot
// and degree). Density altitude has no single published figure: the standard atmosphere
// gives the pressure altitude at standard temperature, and the common rule of thumb (120 ft
// per degree Celsius above standard) is printed beside the worksheet's figure, which uses
// the full standard-atmosphere formula and so comes out higher when the air is warm.
TEST(Working, PublishedWindTrianglesComeOutOfTheWorksheet) {
  struct Example {
    float tc, windDir, windVel, tas;
    float wca, th, gs;
  };
  const Example examples[] = {
      {90, 230, 18, 125, 5, 95, 138},
      {0, 270, 10, 90, -6, 354, 89},
      {0, 90, 20, 100, 12, 12, 98},
  };
  for (const Example& e : examples) {
    Worksheet ws;
    SetInitialCells(ws);
    ws.TasEntered = 1;
    ws.Cell(kTc, 1) = e.tc;
    ws.Cell(kWindDir, 1) = e.windDir;
    ws.Cell(kWindVel, 1) = e.windVel;
    ws.Cell(kTas, 1) = e.tas;
    testing::RecordingCells cells;
    RecalcRow(cells, ws, 1);
    EXPECT_EQ(ws.Cell(kWca, 1), e.wca) << e.tc << " " << e.windDir << "/" << e.windVel;
    EXPECT_EQ(ws.Cell(kTh, 1), e.th) << e.tc << " " << e.windDir << "/" << e.windVel;
    EXPECT_EQ(ws.Cell(kEstGs, 1), e.gs) << e.tc << " " << e.windDir << "/" << e.windVel;
    EXPECT_EQ(presentation::WorkCell(ws, kEstGs, 1).result, e.gs);
  }
}

TEST(Working, DensityAltitudeAgainstTheStandardAtmosphereAndTheRuleOfThumb) {
  struct Example {
    float indAlt, tempF;
    float published;  // the standard atmosphere (standard temperature) or the rule of thumb
    float tolerance;  // how far the worksheet's own formula lies from it
  };
  const Example examples[] = {
      // Standard temperature at 5000 ft is 5 C (41 F): density altitude = pressure altitude.
      {5000, 41, 5000, 40},
      // Sea level at 15 C (59 F): 0 ft.
      {1, 59, 0, 40},
      // 5000 ft at 30 C (86 F): rule of thumb 5000 + 120 x 25 = 8000 ft; the standard
      // atmosphere puts it higher, about 8600 ft.
      {5000, 86, 8000, 700},
  };
  for (const Example& e : examples) {
    Worksheet ws;
    SetInitialCells(ws);
    ws.Cell(kIndAlt, 1) = e.indAlt;
    ws.Cell(kTemp, 1) = e.tempF;
    testing::RecordingCells cells;
    RecalcRow(cells, ws, 1);
    EXPECT_NEAR(ws.Cell(kDensAlt, 1), e.published, e.tolerance) << e.indAlt << " " << e.tempF;
    const std::string text = Text(presentation::WorkCell(ws, kDensAlt, 1));
    EXPECT_NE(text.find("Rule of thumb"), std::string::npos);
  }
}

TEST(Working, HeadingsFindTheirColumns) {
  const std::pair<const char*, std::int16_t> cases[] = {
      {"GS", kEstGs},
      {"est gs", kEstGs},
      {"TH", kTh},
      {"Fuel_Rem", kFuelRem},
      {"DA", kDensAlt},
      {"ETE", kEte},
      {"hdg", kHdg},
      {"", 0},
      {"speed", 0},
      {"CAS", kCas},
      {"Pres Alt", kPresAlt},
      {"WCA", kWca},
  };
  for (const auto& [heading, id] : cases) {
    EXPECT_EQ(presentation::ColumnByHeading(heading), id) << heading;
  }
}

TEST(Working, EveryPageFitsItsScreen) {
  // Given the longest pages: the climb leg's, with the Piper tables and the temperature
  // correction of the Cessna tables, and the totals
  for (std::int16_t type : {2, 3}) {
    Worksheet ws = Flight();
    ws.AircraftType = type;
    ws.Cell(kTemp, 1) = 90;
    testing::RecordingCells cells;
    RecalcAll(cells, ws);
    for (std::int16_t r = 0; r <= worksheet::kLegs; ++r) {
      for (std::int16_t c = kIndAlt; c <= kAltSet; ++c) {
        if (!presentation::IsComputedCell(ws, c, r)) continue;
        testing::TestProgram t{"working-fit"};
        ASSERT_TRUE(testing::PrepareWorksheetScreen(t.p()));
        presentation::SelectFace(t.p().display, 2, 12);
        platform::FontInfo info;
        platform::FontGetInfo(t.p().fonts, info);
        presentation::SetPen(t.p().display, 1, presentation::kWorkingTextY);
        presentation::DrawWrappedText(
            t.p().display, presentation::WorkingPageText(presentation::WorkCell(ws, c, r)));
        // Then the closing line ends above the bottom of the screen
        const int closingBottom = static_cast<int>(t.p().text.PenY) - info.pixelHeight - 1;
        EXPECT_LT(closingBottom, 479) << "type " << type << " cell " << c << "," << r;
      }
    }
  }
}

// The page of the ground speed of leg 2 of the sample worksheet, as the window must show it
// (the real-window test compares the window with this image).
TEST(Working, TheGroundSpeedPageOfTheSampleWorksheetIsTheReferenceImage) {
  testing::TestProgram t{"working-golden"};
  ASSERT_TRUE(testing::PrepareWorksheetScreen(t.p()));
  testing::FillSampleWorksheet(t.p());
  presentation::DrawWorkingPage(t.p().display, presentation::WorkCell(t.p().ws, kEstGs, 2));
  KORVEL_EXPECT_MATCHES_GOLDEN(t.p().machine.fb, "working_page");
}

// ---------------------------------------------------------------------------------------
// In the main loop

int InkIn(const platform::Framebuffer& fb, int x0, int y0, int x1, int y1, int attribute) {
  int n = 0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) n += fb.At(x, y) == attribute ? 1 : 0;
  }
  return n;
}

// Pixels that differ between two screens below the title band, the status area aside.
int DifferingBelowTitle(const platform::Framebuffer& a, const platform::Framebuffer& b) {
  int n = 0;
  for (int y = 48; y < 480; ++y) {
    for (int x = 0; x < 552; ++x) n += a.At(x, y) != b.At(x, y) ? 1 : 0;
  }
  return n;
}

TEST(WorkingInTheLoop, ARightClickAloneOnTheGroundSpeedShowsItsPageAndGivesTheScreenBack) {
  // Given the flight on the screen
  testing::LiveProgram live;
  live.p.ws = Flight();
  platform::ClearTextWindow(live.p.machine);
  presentation::DrawWorksheet(live.p.display, live.p.ws);
  const Worksheet before = live.p.ws;
  const platform::Framebuffer screenBefore = live.p.machine.fb;
  // GS of leg 2: upper half of the altimeter box's columns
  std::int16_t id = 0, r = 0;
  ASSERT_TRUE(interaction::ComputedCellAt(57, 4 * 2 + 11, id, r));
  ASSERT_EQ(std::make_pair(id, r), std::make_pair(std::int16_t{kEstGs}, std::int16_t{2}));
  // When the right button alone is pressed and released there, and a key is typed
  std::optional<platform::Framebuffer> page;
  live.host.probe = [&] {
    if (!page && live.host.framebuffer != nullptr &&
        InkIn(*live.host.framebuffer, 160, 120, 540, 440, 3) == 0) {
      page = *live.host.framebuffer;
    }
  };
  live.host.Move(testing::ScriptedHost::CellX(57), testing::ScriptedHost::CellY(19))
      .Wait(0.05)
      .Buttons(false, true)
      .Wait(0.05)
      .Buttons(false, false)
      .Wait(0.3)
      .Key("x")
      .Wait(0.2);
  live.host.ClickBoth(testing::ScriptedHost::CellX(75), testing::ScriptedHost::CellY(57));
  interaction::MainLoop(live.p.display, live.p.files, live.p.printer, live.p.ws, live.p.settings);
  live.host.probe = nullptr;
  // Then the page replaced the worksheet, with its heading in cyan
  ASSERT_TRUE(page.has_value());
  EXPECT_GT(InkIn(*page, 0, 55, 639, 75, 11), 50);
  // And afterwards the worksheet and its screen are as before, status area aside
  EXPECT_EQ(live.p.ws.WorksheetGrid, before.WorksheetGrid);
  EXPECT_EQ(DifferingBelowTitle(live.p.machine.fb, screenBefore), 0);
}

TEST(WorkingInTheLoop, QuestionMarkWithoutTheCursorExplainsTheValueUnderThePointer) {
  // Given the flight on the screen, the cursor not shown
  testing::LiveProgram live;
  live.p.ws = Flight();
  platform::ClearTextWindow(live.p.machine);
  presentation::DrawWorksheet(live.p.display, live.p.ws);
  const platform::Framebuffer screenBefore = live.p.machine.fb;
  int pages = 0;
  bool onPage = false;
  live.host.probe = [&] {
    if (live.host.framebuffer == nullptr) return;
    const bool now = InkIn(*live.host.framebuffer, 160, 120, 540, 440, 3) == 0;
    if (now && !onPage) ++pages;
    onPage = now;
  };
  // When ? is typed with the pointer on the GS of leg 2 (where a tap left it), a key
  // returns, and ? is typed again with the pointer on leg 2's TC, an input
  live.host.Move(testing::ScriptedHost::CellX(57), testing::ScriptedHost::CellY(19))
      .Wait(0.1)
      .Key("?")
      .Wait(0.3)
      .Key("x")
      .Wait(0.2)
      .Move(testing::ScriptedHost::CellX(39), testing::ScriptedHost::CellY(19))
      .Wait(0.1)
      .Key("?")
      .Wait(0.3);
  live.host.ClickBoth(testing::ScriptedHost::CellX(75), testing::ScriptedHost::CellY(57));
  interaction::MainLoop(live.p.display, live.p.files, live.p.printer, live.p.ws, live.p.settings);
  live.host.probe = nullptr;
  // Then the first ? showed one page and the screen came back; the second meant nothing and
  // waits, as keys without a meaning do, for what reads the keyboard next
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(DifferingBelowTitle(live.p.machine.fb, screenBefore), 0);
  EXPECT_EQ(platform::PollKey(live.p.machine), "?");
}

TEST(WorkingInTheLoop, TheRightButtonOnAnInputAndBothButtonsKeepTheirMeaning) {
  // Given the flight on the screen
  testing::LiveProgram live;
  live.p.ws = Flight();
  presentation::DrawWorksheet(live.p.display, live.p.ws);
  // When the right button opens the TC editor of leg 2 (its upper half) and 200 is typed,
  // over its 110, and then both buttons are pressed together on the GS of leg 3 and released
  live.host.Move(testing::ScriptedHost::CellX(39), testing::ScriptedHost::CellY(19))
      .Wait(0.05)
      .Buttons(false, true)
      .Wait(0.05)
      .Buttons(false, false)
      .Wait(0.1)
      .Type("\b\b\b200")
      .Key("\r")
      .Wait(0.2);
  live.host.Move(testing::ScriptedHost::CellX(57), testing::ScriptedHost::CellY(23))
      .Wait(0.05)
      .Buttons(false, true)
      .Wait(0.02)
      .Buttons(true, true)
      .Wait(0.05)
      .Buttons(false, false)
      .Wait(0.1)
      .Type("\b\b\b\b30.12")
      .Key("\r")
      .Wait(0.2);
  live.host.ClickBoth(testing::ScriptedHost::CellX(75), testing::ScriptedHost::CellY(57));
  interaction::MainLoop(live.p.display, live.p.files, live.p.printer, live.p.ws, live.p.settings);
  // Then the first edited the course, and the two-button press opened the altimeter
  // setting's editor as it always has, with no page between
  EXPECT_EQ(live.p.ws.Cell(kTc, 2), 200);
  EXPECT_FLOAT_EQ(live.p.ws.Cell(kAltSet, 3), 30.12f);
}

}  // namespace
}  // namespace korvel
