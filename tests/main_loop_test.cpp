// The main loop driven as a pilot would: clicks on cells and boxes, typed values, and the
// grid, the settings and the screen afterwards.
#include "interaction/main_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "files/print_log.h"
#include "files/worksheet_files.h"
#include "interaction/hit_test.h"
#include "presentation/cell_display.h"
#include "presentation/text.h"
#include "tests/files_test_support.h"
#include "tests/interaction_fixture.h"
#include "worksheet/calculations.h"
#include "worksheet/model.h"

namespace korvel {
namespace {

using testing::LiveProgram;
using testing::ReadText;
using testing::ReadTextCell;
using testing::ScriptedHost;
using worksheet::ClearMark;

const std::string kAltA("\0\x1e", 2);

// Pointer cells (column, row) of the items the tests click.
struct Spot {
  int column, row;
};
Spot UpperHalf(int column, int leg) { return {column, 4 * leg + 11}; }
Spot LowerHalf(int column, int leg) { return {column, 4 * leg + 13}; }
Spot Tas(int leg) { return LowerHalf(35, leg); }
Spot Cas(int leg) { return UpperHalf(35, leg); }
Spot WindVel(int leg) { return UpperHalf(31, leg); }
Spot LegDist(int leg) { return UpperHalf(54, leg); }
Spot Fuel(int leg) { return UpperHalf(66, leg); }
Spot IndAlt(int leg) { return UpperHalf(22, leg); }
Spot Temp(int leg) { return LowerHalf(28, leg); }
Spot AltSet(int leg) { return UpperHalf(57, leg); }
Spot Checkpoint(int k) { return {10, 4 * k + 9}; }
constexpr Spot kFuelFlow{66, 10};
constexpr Spot kFuelOnBoard{66, 60};
constexpr Spot kCalc{75, 47};
constexpr Spot kType{75, 52};
constexpr Spot kQuit{75, 57};

void ClickOn(ScriptedHost& host, Spot s) {
  host.Click(ScriptedHost::CellX(s.column), ScriptedHost::CellY(s.row)).Wait(0.05);
}

// Click an entry cell, type `text`, end with `end` (Enter unless told).
void Enter(ScriptedHost& host, Spot s, const std::string& text, const std::string& end = "\r") {
  ClickOn(host, s);
  host.Type(text, 0.02).Key(end).Wait(0.1);
}

// Runs the loop over the script so far, ended by both buttons on Quit.
void RunUntilQuit(LiveProgram& live) {
  live.host.Wait(0.1);
  live.host.ClickBoth(ScriptedHost::CellX(kQuit.column), ScriptedHost::CellY(kQuit.row));
  interaction::MainLoop(live.p.display, live.p.files, live.p.printer, live.p.ws, live.p.settings);
  live.host.probe = nullptr;
}

// The screen of a program showing the same worksheet, freshly drawn, with the Calc caption
// drawn over when `darkCalc`. Status fields (text rows 6, 8 and 12 right of column 69) are
// left out.
void ExpectScreenIsFreshDrawing(LiveProgram& live, bool darkCalc) {
  LiveProgram ref(false);
  ref.p.ws = live.p.ws;
  presentation::DrawWorksheet(ref.p.display, ref.p.ws);
  if (darkCalc) {
    presentation::SetTextColor(ref.p.display, 2);
    presentation::SelectFace(ref.p.display, 1, 10);
    presentation::SetPen(ref.p.display, 579, 362);
    presentation::DrawTextAtPen(ref.p.display, "Calc");
  }
  int differing = 0, firstX = -1, firstY = -1;
  for (int y = 48; y < 480; ++y) {
    const int textRow = y / 16 + 1;
    for (int x = 0; x < 640; ++x) {
      if (x >= 552 && (textRow == 6 || textRow == 8 || textRow == 12)) continue;
      if (live.p.machine.fb.At(x, y) != ref.p.machine.fb.At(x, y)) {
        if (differing++ == 0) firstX = x, firstY = y;
      }
    }
  }
  EXPECT_EQ(differing, 0) << "first at " << firstX << "," << firstY;
}

// As above, with the caption as the Calc box leaves it: dark while calculation is off.
void ExpectScreenIsFreshDrawing(LiveProgram& live) {
  ExpectScreenIsFreshDrawing(live, live.p.ws.CalcMode == 0);
}

using Grid = std::array<float, worksheet::kCells>;

// Cells that differ between two grids, as (column, row).
std::vector<std::pair<int, int>> Changed(const Grid& before, const Grid& after) {
  std::vector<std::pair<int, int>> cells;
  for (int r = 0; r < worksheet::kRows; ++r) {
    for (int c = 0; c < worksheet::kColumns; ++c) {
      const auto i = static_cast<std::size_t>(23 * r + c);
      if (before[i] != after[i]) cells.emplace_back(c, r);
    }
  }
  return cells;
}

// A worksheet with every leg flown at TAS 100 in still air over 10 * k miles, leg fuel 1,
// drawn with values that have not been recalculated yet.
void StaleWorksheet(LiveProgram& live) {
  auto& ws = live.p.ws;
  ws.TasEntered = 1;
  for (int k = 1; k <= worksheet::kLegs; ++k) {
    ws.Cell(worksheet::kTas, k) = 100;
    ws.Cell(worksheet::kLegDist, k) = static_cast<float>(10 * k);
    ws.Cell(worksheet::kFuel, k) = 1;
  }
  presentation::DrawWorksheet(live.p.display, live.p.ws);
}

TEST(MainLoop, TasWithAltACopiesDownAndRecalculatesLegByLeg) {
  // Given a fresh worksheet, TAS 120 typed into leg 3 and ended with Alt+A
  LiveProgram live;
  Enter(live.host, Tas(3), "120", kAltA);
  // Watch the order in which the airspeeds of the legs change
  std::map<std::pair<int, int>, int> firstChange;
  std::map<std::pair<int, int>, int> tasEnteredThen;
  int step = 0;
  live.host.probe = [&] {
    ++step;
    for (int k = 1; k <= worksheet::kLegs; ++k) {
      for (int c : {worksheet::kTas, worksheet::kCas}) {
        if (live.p.ws.Cell(c, k) != 0 && !firstChange.count({c, k})) {
          firstChange[{c, k}] = step;
          tasEnteredThen[{c, k}] = live.p.ws.TasEntered;
        }
      }
    }
  };
  // When the loop runs
  RunUntilQuit(live);
  // Then legs 3..11 hold TAS 120 and the same CAS derived from it; legs 1 and 2 are untouched
  const float cas = live.p.ws.Cell(worksheet::kCas, 3);
  EXPECT_GT(cas, 0);
  for (int k = 1; k <= worksheet::kLegs; ++k) {
    EXPECT_EQ(live.p.ws.Cell(worksheet::kTas, k), k >= 3 ? 120 : 0) << k;
    EXPECT_EQ(live.p.ws.Cell(worksheet::kCas, k), k >= 3 ? cas : 0) << k;
  }
  EXPECT_EQ(live.p.ws.TasEntered, 1);
  EXPECT_EQ(live.p.ws.PropagateDown, -1);
  // And legs 4..11 were copied and recalculated one by one, with TasEntered already 1,
  // and leg 3 was recalculated last
  const auto first = [&](int c, int k) { return firstChange[std::make_pair(c, k)]; };
  for (int k = 4; k <= worksheet::kLegs; ++k) {
    EXPECT_EQ(tasEnteredThen[std::make_pair(int{worksheet::kTas}, k)], 1) << k;
    EXPECT_LT(first(worksheet::kTas, k), first(worksheet::kCas, k)) << k;
    if (k < 11) {
      EXPECT_LT(first(worksheet::kCas, k), first(worksheet::kTas, k + 1)) << k;
    }
  }
  EXPECT_LT(first(worksheet::kCas, 11), first(worksheet::kCas, 3));
  // And the screen shows exactly the worksheet's values
  ExpectScreenIsFreshDrawing(live);
}

TEST(MainLoop, ACasEntryMakesTheTasFollowAgain) {
  // Given TAS 120 entered on leg 1
  LiveProgram live;
  Enter(live.host, Tas(1), "120");
  // When a CAS of 100 is entered on the same leg
  Enter(live.host, Cas(1), "100");
  RunUntilQuit(live);
  // Then the CAS stays as typed and the TAS is derived from it
  EXPECT_EQ(live.p.ws.TasEntered, 0);
  EXPECT_EQ(live.p.ws.Cell(worksheet::kCas, 1), 100);
  EXPECT_NE(live.p.ws.Cell(worksheet::kTas, 1), 120);
  EXPECT_GT(live.p.ws.Cell(worksheet::kTas, 1), 0);
  ExpectScreenIsFreshDrawing(live);
}

TEST(MainLoop, AltACopiesIntoLaterLegsOnlyFromALeg) {
  // Given automatic calculation off, so that only the copy can change the fuel of a leg
  LiveProgram live;
  ClickOn(live.host, kCalc);
  // When the fuel flow and then the fuel of leg 9 are ended with Alt+A
  Enter(live.host, kFuelFlow, "8", kAltA);
  Enter(live.host, Fuel(9), "2.5", kAltA);
  RunUntilQuit(live);
  // Then the fuel flow was copied nowhere, and leg 9's fuel went into legs 10 and 11
  EXPECT_EQ(live.p.ws.Cell(worksheet::kFuel, 0), 8);
  for (int k = 1; k <= worksheet::kLegs; ++k) {
    EXPECT_EQ(live.p.ws.Cell(worksheet::kFuel, k), k >= 9 ? 2.5f : 0) << k;
  }
  // And the remaining fuel followed the copy
  EXPECT_EQ(live.p.ws.Cell(worksheet::kFuelRem, 11), -7.5f);
  ExpectScreenIsFreshDrawing(live);
}

TEST(MainLoop, FuelFlowRecalculatesEveryLeg) {
  // Given legs whose times have not been worked out yet
  LiveProgram live(false);
  StaleWorksheet(live);
  // When a fuel flow of 10 is entered
  Enter(live.host, kFuelFlow, "10");
  RunUntilQuit(live);
  // Then every leg has its time (10 k miles at 100 knots) and its fuel at 10 gallons an hour
  for (int k = 1; k <= worksheet::kLegs; ++k) {
    EXPECT_EQ(live.p.ws.Cell(worksheet::kEte, k), 6.0f * k) << k;
    EXPECT_EQ(live.p.ws.Cell(worksheet::kFuel, k), static_cast<float>(k)) << k;
  }
  EXPECT_EQ(live.p.ws.Cell(worksheet::kFuelRem, 11), -66);
  ExpectScreenIsFreshDrawing(live);
}

TEST(MainLoop, FuelOnBoardOnlyRecomputesTheRemainingFuel) {
  // Given legs whose times have not been worked out yet, each with 1 gallon of fuel
  LiveProgram live(false);
  StaleWorksheet(live);
  const Grid before = live.p.ws.WorksheetGrid;
  // When 50 gallons on board are entered
  Enter(live.host, kFuelOnBoard, "50");
  RunUntilQuit(live);
  // Then only the fuel on board and the remaining fuel changed
  std::vector<std::pair<int, int>> expected = {{worksheet::kFuelRem, 0}};
  for (int k = 1; k <= worksheet::kLegs; ++k) expected.emplace_back(worksheet::kFuelRem, k);
  std::sort(expected.begin(), expected.end(), [](auto a, auto b) {
    return std::make_pair(a.second, a.first) < std::make_pair(b.second, b.first);
  });
  EXPECT_EQ(Changed(before, live.p.ws.WorksheetGrid), expected);
  for (int k = 1; k <= worksheet::kLegs; ++k)
    EXPECT_EQ(live.p.ws.Cell(worksheet::kFuelRem, k), 50.0f - k);
  ExpectScreenIsFreshDrawing(live);
}

TEST(MainLoop, WithCalcOffOnlyTotalsFollowAnEdit) {
  // Given automatic calculation switched off with the Calc box
  LiveProgram live;
  ClickOn(live.host, kCalc);
  const Grid before = live.p.ws.WorksheetGrid;
  // When a wind speed and a leg distance of leg 2 are entered
  Enter(live.host, WindVel(2), "20");
  Enter(live.host, LegDist(2), "35");
  RunUntilQuit(live);
  // Then the wind changed nothing else, and the distance moved the totals and remainders
  EXPECT_EQ(live.p.ws.CalcMode, 0);
  const std::vector<std::pair<int, int>> expected = {{worksheet::kLegDist, 0},
                                                     {worksheet::kDistRem, 1},
                                                     {worksheet::kWindVel, 2},
                                                     {worksheet::kLegDist, 2}};
  EXPECT_EQ(Changed(before, live.p.ws.WorksheetGrid), expected);
  EXPECT_EQ(live.p.ws.Cell(worksheet::kLegDist, 0), 35);
  EXPECT_EQ(live.p.ws.Cell(worksheet::kDistRem, 1), 35);
  EXPECT_EQ(live.p.ws.Cell(worksheet::kDistRem, 2), 0);
  // And the caption "Calc" is drawn over in attribute 2
  ExpectScreenIsFreshDrawing(live);
}

TEST(MainLoop, CalcOnRecalculatesTheWholeWorksheet) {
  // Given Calc switched off, and a TAS entered while it is off
  LiveProgram live;
  ClickOn(live.host, kCalc);
  Enter(live.host, Tas(5), "150");
  Grid whileOff{};
  live.host.Wait(0.1);
  // When Calc is switched on again
  ClickOn(live.host, kCalc);
  bool seenOff = false;
  live.host.probe = [&] {
    if (live.p.ws.CalcMode == 0 && live.p.ws.Cell(worksheet::kTas, 5) == 150) {
      whileOff = live.p.ws.WorksheetGrid;
      seenOff = true;
    }
  };
  RunUntilQuit(live);
  // Then nothing was recalculated while it was off, and everything once it was on
  ASSERT_TRUE(seenOff);
  EXPECT_EQ(whileOff[static_cast<std::size_t>(23 * 5 + worksheet::kCas)], 0);
  EXPECT_EQ(live.p.ws.CalcMode, -1);
  EXPECT_GT(live.p.ws.Cell(worksheet::kCas, 5), 0);
  // And the caption is yellow again, as a fresh drawing has it
  ExpectScreenIsFreshDrawing(live);
}

// The total distance is the sum of the leg distances and each remaining distance its
// running difference, as UpdateTotals forms them.
void ExpectDistancesAddUp(const worksheet::Worksheet& ws, const std::string& when) {
  float sum = 0;
  for (int k = 1; k <= worksheet::kLegs; ++k) sum += ws.Cell(worksheet::kLegDist, k);
  EXPECT_EQ(ws.Cell(worksheet::kLegDist, 0), sum) << when;
  float remaining = ws.Cell(worksheet::kLegDist, 0);
  for (int k = 1; k <= worksheet::kLegs; ++k) {
    remaining -= ws.Cell(worksheet::kLegDist, k);
    EXPECT_EQ(ws.Cell(worksheet::kDistRem, k), remaining) << when << ", leg " << k;
  }
}

// A C172 climbing from a 1,200 ft field to 5,500 ft indicated at 30.12 inches (9 nm of
// climb), then three legs of 25 nm: 84 nm in all, worked out and drawn.
void ClimbingTrip(LiveProgram& live) {
  auto& ws = live.p.ws;
  ws.AircraftType = 2;
  ws.SetName(1, "/1200");
  ws.Cell(worksheet::kIndAlt, 1) = 5500;
  ws.Cell(worksheet::kAltSet, 1) = 30.12f;
  for (int k = 2; k <= 4; ++k) ws.Cell(worksheet::kLegDist, k) = 25;
  interaction::RecalcAllShown(live.p.display, live.p.ws);
  presentation::DrawWorksheet(live.p.display, live.p.ws);
}

TEST(MainLoop, AClimbAltitudeEditMovesTheTotalDistanceOnScreenAndInPrint) {
  // Given the climbing trip of 84 nm
  LiveProgram live(false);
  ClimbingTrip(live);
  ASSERT_EQ(live.p.ws.Cell(worksheet::kLegDist, 1), 9);
  ASSERT_EQ(live.p.ws.Cell(worksheet::kLegDist, 0), 84);
  // When leg 1's altitude goes from 5,500 to 8,500 ft, and the log is printed
  Enter(live.host, IndAlt(1), "\b\b\b\b8500");
  ClickOn(live.host, {75, 37});
  RunUntilQuit(live);
  // Then the climb takes 21 nm and the total is 96, with the remainders counting down from it
  EXPECT_EQ(live.p.ws.Cell(worksheet::kIndAlt, 1), 8500);
  EXPECT_EQ(live.p.ws.Cell(worksheet::kLegDist, 1), 21);
  EXPECT_EQ(live.p.ws.Cell(worksheet::kLegDist, 0), 96);
  ExpectDistancesAddUp(live.p.ws, "after the altitude");
  // And the screen shows the worksheet as it now is, the total reading '  96'
  EXPECT_EQ(presentation::ComputeCellForm(worksheet::kLegDist, 0, 96).text, "  96");
  ExpectScreenIsFreshDrawing(live);
  // And the printed log carries the same figures: the bands over the distance columns
  // (screen x 400..447) are those of a fresh drawing of the worksheet
  ASSERT_EQ(live.t.printer.jobs.size(), 1u);
  LiveProgram ref(false);
  ref.p.ws = live.p.ws;
  presentation::DrawWorksheet(ref.p.display, ref.p.ws);
  const std::vector<std::uint8_t> expected = files::BuildPrintJob(ref.p.machine);
  const std::vector<std::uint8_t>& printed = live.t.printer.jobs[0];
  ASSERT_EQ(printed.size(), expected.size());
  constexpr std::size_t kBand = 4 + 480 + 2;
  for (std::size_t band = 400 / 8; band < 448 / 8; ++band) {
    const auto from = static_cast<std::ptrdiff_t>(3 + band * kBand);
    const auto to = from + static_cast<std::ptrdiff_t>(kBand);
    EXPECT_TRUE(std::equal(printed.begin() + from, printed.begin() + to, expected.begin() + from))
        << "band " << band;
  }
}

TEST(MainLoop, EveryEditKeepsTheDistancesAddingUpWithCalcOnOrOff) {
  for (const bool calcOn : {true, false}) {
    // Given the climbing trip, with automatic calculation on or off
    LiveProgram live(false);
    ClimbingTrip(live);
    if (!calcOn) ClickOn(live.host, kCalc);
    // When the climb leg's inputs and another leg's distance are edited one after another
    struct Edit {
      Spot spot;
      std::string keys;
      const char* what;
    };
    const Edit edits[] = {
        {IndAlt(1), "\b\b\b\b8500", "altitude"},
        {Temp(1), "95", "temperature"},  // a hot day: the Cessna climbs further
        {AltSet(1), "\b\b\b\b\b29.52", "altimeter setting"},
        {WindVel(1), "15", "wind"},
        {LegDist(3), "\b\b40", "leg distance"},
    };
    std::vector<float> climbDistances;
    for (const Edit& e : edits) {
      Enter(live.host, e.spot, e.keys);
      RunUntilQuit(live);
      // (the buttons that quit come up before the script goes on)
      platform::WaitButtonsUp(live.p.mouse, live.p.machine.host);
      live.host.FromNow();
      // Then after each one the total is the sum of the legs and the remainders its
      // running difference
      ExpectDistancesAddUp(live.p.ws, std::string(e.what) + (calcOn ? ", Calc on" : ", Calc off"));
      climbDistances.push_back(live.p.ws.Cell(worksheet::kLegDist, 1));
    }
    // And with Calc on the climb distance moved with the altitude (24 - 2 nm), the hot day
    // (20 C above standard: 1.2 times as far) and the altimeter setting (both altitudes
    // 400 ft higher: 25.6 - 3.2 nm, 1.2 times); with Calc off it stayed
    const std::vector<float> expected =
        calcOn ? std::vector<float>{21, 25, 26, 26, 26} : std::vector<float>(5, 9);
    EXPECT_EQ(climbDistances, expected);
    EXPECT_EQ(live.p.ws.Cell(worksheet::kLegDist, 3), 40);
    ExpectScreenIsFreshDrawing(live);
  }
}

TEST(MainLoop, OpeningAHighAltitudeForAnEditKeepsIt) {
  for (std::int16_t type : {0, 1, 2, 3, 4}) {
    // Given leg 2 flown at 20,000 ft with CAS 120, worked out and drawn
    LiveProgram live(false);
    live.p.ws.AircraftType = type;
    live.p.ws.Cell(worksheet::kIndAlt, 2) = 20000;
    live.p.ws.Cell(worksheet::kCas, 2) = 120;
    interaction::RecalcAllShown(live.p.display, live.p.ws);
    presentation::DrawWorksheet(live.p.display, live.p.ws);
    const float tas = live.p.ws.Cell(worksheet::kTas, 2);
    ASSERT_GT(tas, 160) << type;
    // When its altitude cell is opened and Enter pressed at once
    bool editorSawIt = false;
    live.host.probe = [&] {
      if (ReadText(live.p.machine.fb, 8, 71, 5) == "20000") editorSawIt = true;
    };
    Enter(live.host, IndAlt(2), "");
    RunUntilQuit(live);
    // Then the editor started from 20000, the cell still holds it and the leg keeps its TAS
    EXPECT_TRUE(editorSawIt) << type;
    EXPECT_EQ(live.p.ws.Cell(worksheet::kIndAlt, 2), 20000) << type;
    EXPECT_EQ(live.p.ws.Cell(worksheet::kPresAlt, 2), 20000) << type;
    EXPECT_EQ(live.p.ws.Cell(worksheet::kTas, 2), tas) << type;
    // And the erase took off exactly what was drawn: the screen is a fresh drawing
    ExpectScreenIsFreshDrawing(live);
  }
}

TEST(MainLoop, AClimbAboveTheTablesShowsNoClimbFiguresAndTheTotalsFollow) {
  // Given a C172 climbing from "/1200" to 11,000 ft, then a 40 nm leg, 30 gallons on board
  LiveProgram live(false);
  auto& ws = live.p.ws;
  ws.AircraftType = 2;
  ws.SetName(1, "/1200");
  ws.Cell(worksheet::kIndAlt, 1) = 11000;
  ws.Cell(worksheet::kTc, 1) = 90;
  ws.Cell(worksheet::kLegDist, 2) = 40;
  ws.Cell(worksheet::kFuelRem, 0) = 30;
  interaction::RecalcAllShown(live.p.display, live.p.ws);
  presentation::DrawWorksheet(live.p.display, live.p.ws);
  const Grid at11000 = ws.WorksheetGrid;
  ASSERT_GT(ws.Cell(worksheet::kLegDist, 1), 0);
  // When the altitude becomes 12,500 ft, above the tables
  Enter(live.host, IndAlt(1), "\b\b\b\b\b12500");
  RunUntilQuit(live);
  // Then the climb's speed, time, fuel and distance read 0, and the totals leave it out
  EXPECT_EQ(ws.Cell(worksheet::kIndAlt, 1), 12500);
  EXPECT_EQ(ws.Cell(worksheet::kPresAlt, 1), 12500);
  for (int c : {worksheet::kCas, worksheet::kTas, worksheet::kEte, worksheet::kFuel,
                worksheet::kLegDist, worksheet::kEstGs}) {
    EXPECT_EQ(ws.Cell(c, 1), 0) << "column " << c;
  }
  EXPECT_EQ(ws.Cell(worksheet::kLegDist, 0), 40);
  EXPECT_EQ(ws.Cell(worksheet::kDistRem, 1), 40);
  EXPECT_EQ(ws.Cell(worksheet::kEte, 0), 0);
  EXPECT_EQ(ws.Cell(worksheet::kFuelRem, 1), 30);
  ExpectScreenIsFreshDrawing(live);
  // And back at 11,000 ft every figure is what it was: nothing the pilot typed was lost
  platform::WaitButtonsUp(live.p.mouse, live.p.machine.host);
  live.host.FromNow();
  Enter(live.host, IndAlt(1), "\b\b\b\b\b11000");
  RunUntilQuit(live);
  EXPECT_EQ(Changed(at11000, ws.WorksheetGrid), (std::vector<std::pair<int, int>>{}));
  ExpectScreenIsFreshDrawing(live);
}

TEST(MainLoop, ClimbMarkOnNameOneRecalculatesLegOneAndClearingItDoesNot) {
  // Given a C152 leg 1 at 5500 ft
  LiveProgram live(false);
  live.p.ws.AircraftType = 1;
  live.p.ws.Cell(worksheet::kIndAlt, 1) = 5500;
  presentation::DrawWorksheet(live.p.display, live.p.ws);
  // When name 1 becomes "/1200", and later loses its "/"
  ClickOn(live.host, Checkpoint(1));
  live.host.Type("/1200").Key("\r").Wait(0.2);
  // (the last grid seen while the name is "/1200" is the one the climb left)
  Grid climbed{};
  bool seen = false;
  live.host.probe = [&] {
    if (live.p.ws.Name(1).rfind("/1200 ", 0) == 0) {
      climbed = live.p.ws.WorksheetGrid;
      seen = true;
    }
  };
  ClickOn(live.host, Checkpoint(1));
  live.host.Type("\b\b\b\b\b1200").Key("\r").Wait(0.2);
  RunUntilQuit(live);
  // Then the climb gave leg 1 its speed, time, fuel and distance
  ASSERT_TRUE(seen);
  const auto at = [&](int c) { return climbed[static_cast<std::size_t>(23 + c)]; };
  EXPECT_GT(at(worksheet::kCas), 0);
  EXPECT_GT(at(worksheet::kEte), 0);
  EXPECT_GT(at(worksheet::kFuel), 0);
  EXPECT_GT(at(worksheet::kLegDist), 0);
  EXPECT_EQ(climbed[worksheet::kLegDist], at(worksheet::kLegDist));  // the total followed
  // And clearing the mark left every value as the climb made it
  EXPECT_EQ(live.p.ws.Name(1).substr(0, 5), "1200 ");
  EXPECT_EQ(live.p.ws.WorksheetGrid, climbed);
  ExpectScreenIsFreshDrawing(live);
}

TEST(MainLoop, TypeBoxStepsTheAircraftAndRemembersIt) {
  // the Seminole wraps round to the C152; a type that names no aircraft starts there too
  const std::pair<std::int16_t, char> cases[] = {{4, '1'}, {0, '1'}, {2, '3'}};
  for (const auto& [from, to] : cases) {
    // Given an aircraft type
    LiveProgram live(false);
    live.p.ws.AircraftType = from;
    presentation::DrawWorksheet(live.p.display, live.p.ws);
    // When the Type box is clicked
    ClickOn(live.host, kType);
    RunUntilQuit(live);
    // Then the next type is selected, shown in place of the old name, and written to the file
    EXPECT_EQ(live.p.ws.AircraftType, to - '0') << from;
    const auto file = live.t.files.Read("actyp.nav");
    ASSERT_TRUE(file.has_value()) << from;
    EXPECT_EQ(*file, (platform::Bytes{' ', static_cast<std::uint8_t>(to), ' ', '\r', '\n'}));
    ExpectScreenIsFreshDrawing(live);
  }
}

TEST(MainLoop, TypeThatCannotBeKeptShowsNotSaved) {
  // Given a directory named actyp.nav where the type is kept (and no worksheet drawn, so
  // the message place holds only the message),
  LiveProgram live(false);
  platform::MemoryErrorLines said;
  live.t.files.SetErrorLines(&said);
  std::filesystem::create_directory(live.t.dir / "actyp.nav");
  const auto expected = testing::ReferenceMessage("Not saved");
  std::vector<bool> best;
  std::size_t bestCount = 0;
  live.host.probe = [&] {
    auto mask = testing::MessageMask(live.p.machine.fb, 11);
    const auto n = static_cast<std::size_t>(std::count(mask.begin(), mask.end(), true));
    if (n > bestCount) bestCount = n, best = std::move(mask);
  };
  // When the Type box is clicked (and the message has had its time),
  ClickOn(live.host, kType);
  live.host.Wait(3);
  RunUntilQuit(live);
  // Then the next type is chosen, "Not saved" shows for its two seconds and goes, one line
  // gives the reason, and the directory is still there.
  EXPECT_EQ(live.p.ws.AircraftType, 2);
  EXPECT_EQ(best, expected);
  const auto now = testing::MessageMask(live.p.machine.fb, 11);
  EXPECT_EQ(std::count(now.begin(), now.end(), true), 0);
  EXPECT_EQ(said.lines, (std::vector<std::string>{"actyp.nav: Is a directory"}));
  EXPECT_TRUE(std::filesystem::is_directory(live.t.dir / "actyp.nav"));
}

TEST(MainLoop, QuitNeedsBothButtons) {
  // Given one button at a time on the Quit box, and then nothing more
  LiveProgram live;
  live.host.idleLimit = 2;
  ClickOn(live.host, kQuit);
  live.host.Move(ScriptedHost::CellX(kQuit.column), ScriptedHost::CellY(kQuit.row))
      .Wait(0.05)
      .Buttons(false, true)
      .Wait(0.5)
      .Buttons(false, false);
  // When the loop runs, then it does not return: the script runs out first
  try {
    interaction::MainLoop(live.p.display, live.p.files, live.p.printer, live.p.ws, live.p.settings);
    ADD_FAILURE() << "the loop returned on one button";
  } catch (const platform::ProgramExit& e) {
    EXPECT_EQ(e.status, ScriptedHost::kScriptExhausted);
  }
  // And both buttons together end it
  LiveProgram both;
  EXPECT_NO_THROW(RunUntilQuit(both));
}

TEST(MainLoop, PrintHeldOnItsBoxPrintsOnceAndKeysTypedBeforeDoNotCutItShort) {
  // Given an Escape typed in the main loop, still waiting, and then the Print box held down
  // for a second and a half
  LiveProgram live;
  live.host.Key("\x1b").Wait(0.1);
  live.host.Click(ScriptedHost::CellX(75), ScriptedHost::CellY(37), 1.5).Wait(0.2);
  // When the loop runs
  RunUntilQuit(live);
  // Then one whole page was printed: one click, one print
  ASSERT_EQ(live.t.printer.jobs.size(), 1u);
  EXPECT_EQ(live.t.printer.jobs[0].size(), 3u + 80u * 486u + 3u);
}

TEST(MainLoop, TheInformationPageStaysUpAfterAnOrdinaryClickUntilAKey) {
  for (double hold : {0.02, 0.06, 0.12}) {
    // Given a click on the Info box held as people click, and a key a second later
    LiveProgram live;
    live.host.Click(ScriptedHost::CellX(75), ScriptedHost::CellY(42), hold);
    live.host.Wait(1.0).Key(" ").Wait(0.5);
    const double released = 0.02 + hold;
    // While the loop runs, the window shows the page (text, no grid) half a second after
    // the release, and the worksheet again half a second after the key
    bool pageShown = false;
    bool worksheetBack = false;
    auto window = [&live](int attribute) {
      for (int y = 48; y < platform::kScreenHeight; ++y) {
        for (int x = 0; x < platform::kScreenWidth; ++x) {
          if (live.p.machine.fb.At(x, y) == attribute) return true;
        }
      }
      return false;
    };
    live.host.probe = [&] {
      const double t = live.host.Elapsed();
      if (t > released + 0.5 && t < released + 0.51) pageShown = window(11) && !window(4);
      if (t > released + 1.48 && t < released + 1.49) worksheetBack = window(4);
    };
    RunUntilQuit(live);
    EXPECT_TRUE(pageShown) << hold;
    EXPECT_TRUE(worksheetBack) << hold;
  }
}

TEST(MainLoop, AfterInfoTheStatusStaysBlankUntilThePointerMoves) {
  // Given Calc switched off, then the information page shown and left with a key
  LiveProgram live;
  live.p.ws.CurrentFileName = "KBFI";
  ClickOn(live.host, kCalc);
  ClickOn(live.host, {75, 42});
  live.host.Wait(0.5).Key(" ").Wait(1.0);
  // and the pointer moved onto the TAS of leg 2 only afterwards
  const Spot tas = Tas(2);
  live.host.Move(ScriptedHost::CellX(tas.column), ScriptedHost::CellY(tas.row)).Wait(0.5);
  std::string resting, fileResting, moved;
  live.host.probe = [&] {
    const double t = live.host.Elapsed();
    if (t > 1.5 && t < 1.6) {
      resting = ReadText(live.p.machine.fb, 6, 70, 11);
      fileResting = ReadText(live.p.machine.fb, 12, 71, 8);
    }
    if (t > 2.0 && t < 2.1) moved = ReadText(live.p.machine.fb, 6, 70, 11);
  };
  // When the loop runs
  RunUntilQuit(live);
  // Then the status texts stay blank until the pointer moves to another cell
  EXPECT_EQ(resting, std::string(11, ' '));
  EXPECT_EQ(fileResting, std::string(8, ' '));
  EXPECT_EQ(moved, "TAS 2      ");
  // And the redrawn worksheet has its caption "Calc" yellow again though Calc is still off
  EXPECT_EQ(live.p.ws.CalcMode, 0);
  ExpectScreenIsFreshDrawing(live, false);
}

TEST(MainLoop, StatusAreaNamesTheItemAndIsWrittenOnlyOnAMove) {
  // Given a remembered file name and the pointer resting on the TAS of leg 3
  LiveProgram live;
  live.p.ws.CurrentFileName = "LONGROUTE";
  const Spot tas = Tas(3);
  live.host.Move(ScriptedHost::CellX(tas.column), ScriptedHost::CellY(tas.row)).Wait(1.0);
  // then moved by a pixel within the same pointer cell, and then onto a computed cell
  live.host.Move(ScriptedHost::CellX(tas.column) + 1, ScriptedHost::CellY(tas.row)).Wait(1.0);
  live.host.Move(ScriptedHost::CellX(50), ScriptedHost::CellY(20)).Wait(0.5);
  std::vector<std::pair<double, std::uint64_t>> versions;
  std::string onTas, onComputed, fileName;
  live.host.probe = [&] {
    const double t = live.host.Elapsed();
    versions.emplace_back(t, live.p.machine.fb.version);
    if (t > 0.5 && t < 0.6) {
      onTas = ReadText(live.p.machine.fb, 6, 70, 11);
      fileName = ReadText(live.p.machine.fb, 12, 71, 10);
    }
    if (t > 2.3 && t < 2.4) onComputed = ReadText(live.p.machine.fb, 6, 70, 11);
  };
  // When the loop runs
  RunUntilQuit(live);
  // Then the label and the first 8 characters of the file name are shown
  EXPECT_EQ(onTas, "TAS 3      ");
  EXPECT_EQ(ReadTextCell(live.p.machine.fb, 6, 70).attribute, 15);
  EXPECT_EQ(fileName.substr(0, 8), "LONGROUT");
  EXPECT_EQ(onComputed, std::string(11, ' '));
  // And nothing is drawn while the pointer rests or moves within its cell
  std::uint64_t atRest = 0;
  for (const auto& [t, v] : versions) {
    if (t > 0.2 && atRest == 0) atRest = v;
    if (t > 0.2 && t < 2.0) {
      EXPECT_EQ(v, atRest) << t;
    }
  }
}

// Leg 1 typed in with a 150 kt wind on the nose of TAS 100: a leg that cannot be flown.
void EnterLegIntoTooStrongAWind(ScriptedHost& host) {
  Enter(host, Tas(1), "100");
  Enter(host, UpperHalf(39, 1), "90");  // TC
  Enter(host, UpperHalf(27, 1), "90");  // wind direction
  Enter(host, WindVel(1), "150");
}

TEST(MainLoop, ALegTheWindWillNotLetTheAircraftFlySaysWhyUnderThePointer) {
  // Given leg 1 typed in with a 150 kt wind on the nose of TAS 100
  LiveProgram live;
  EnterLegIntoTooStrongAWind(live.host);
  Enter(live.host, LegDist(1), "20");
  // and the pointer then on its compass heading, its correction angle (in the TC box), its
  // ground speed and its altimeter setting (both in the Alt Set box)
  const auto moveTo = [&](Spot s) {
    live.host.Move(ScriptedHost::CellX(s.column), ScriptedHost::CellY(s.row)).Wait(0.3);
  };
  for (const Spot s : {UpperHalf(50, 1), LowerHalf(39, 1), UpperHalf(57, 1), LowerHalf(57, 1)})
    moveTo(s);
  // then the wind taken down to 10 kt, and the pointer on the compass heading again
  Enter(live.host, WindVel(1), "10");
  moveTo(UpperHalf(50, 2));
  moveTo(UpperHalf(50, 1));
  std::vector<std::string> shown;
  bool markedAtTheEnd = true;
  live.host.probe = [&] {
    const std::string status =
        ReadText(live.p.machine.fb, 6, 70, 11) + "|" + ReadText(live.p.machine.fb, 7, 70, 11);
    if (shown.empty() || shown.back() != status) shown.push_back(status);
    markedAtTheEnd = live.p.ws.CannotBeFlown(1);
  };
  // When the loop runs
  RunUntilQuit(live);
  // Then on each result of the leg the status area says why it shows none, over its two
  // lines, and on the entry boxes it names them as ever
  const std::string reason = "wind       |exceeds TAS";
  const std::vector<std::string> expected = {reason, "Alt Set 1  |           "};
  const auto at = std::search(shown.begin(), shown.end(), expected.begin(), expected.end());
  EXPECT_NE(at, shown.end()) << ::testing::PrintToString(shown);
  // (the heading, the correction angle and the ground speed all give the reason, so the
  // status does not change between them)
  // And once the wind lets the leg be flown, its heading says nothing and the screen is a
  // fresh drawing of the worksheet, with no trace of the mark or the "---"
  EXPECT_FALSE(markedAtTheEnd);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), reason), 1);
  EXPECT_NEAR(live.p.ws.Cell(worksheet::kEstGs, 1), 90, 0.5);
  ExpectScreenIsFreshDrawing(live);
}

TEST(MainLoop, TheReasonUnderThePointerFollowsAnEditFromTheKeyboard) {
  // Given leg 1 with a 150 kt wind on the nose of TAS 100, the pointer resting on its ground
  // speed (the status area says why it has none)
  LiveProgram live;
  EnterLegIntoTooStrongAWind(live.host);
  const Spot gs = UpperHalf(57, 1);
  live.host.Move(ScriptedHost::CellX(gs.column), ScriptedHost::CellY(gs.row)).Wait(0.3);
  // and the wind then taken down to 10 kt from the keyboard, the pointer left where it is
  // (Enter shows the cursor on the input after the one last edited, Shift+Tab goes back)
  live.host.Key("\r").Wait(0.1).Key(std::string("\0\x0f", 2)).Wait(0.1);
  live.host.Type("10").Key("\r").Wait(0.3);
  // (what the status area says while the leg cannot be flown, and each new text after)
  std::string before;
  std::vector<std::string> after;
  live.host.probe = [&] {
    const std::string status =
        ReadText(live.p.machine.fb, 6, 70, 11) + "|" + ReadText(live.p.machine.fb, 7, 70, 11);
    if (live.p.ws.CannotBeFlown(1)) {
      before = status;
    } else if (!before.empty() && (after.empty() || after.back() != status)) {
      after.push_back(status);
    }
  };
  // When the loop runs
  RunUntilQuit(live);
  // Then the reason shown while the leg could not be flown is gone once it can, the pointer
  // still on the ground speed: the status names its box as for any leg (until the pointer
  // goes on to Quit)
  ASSERT_EQ(before, "wind       |exceeds TAS");
  EXPECT_NEAR(live.p.ws.Cell(worksheet::kEstGs, 1), 90, 0.5);
  const std::string label = interaction::HoverLabel(gs.column, gs.row, live.p.ws.units);
  ASSERT_GE(after.size(), 2U) << ::testing::PrintToString(after);
  EXPECT_EQ(after[after.size() - 2],
            (label + std::string(11, ' ')).substr(0, 11) + "|" + std::string(11, ' '))
      << ::testing::PrintToString(after);
  EXPECT_EQ(after.back().substr(0, 4), "Quit");
}

// The headings that switch a unit, and the fuel flow's own heading.
constexpr Spot kTemperatureHeading{30, 13};
constexpr Spot kPressureHeading{58, 13};
constexpr Spot kFuelHeading{66, 8};
constexpr Spot kSaveBox{75, 27};

// A fresh worksheet shown in `units`, drawn again.
void ShowFreshIn(LiveProgram& live, const worksheet::Units& units) {
  live.p.ws.units = units;
  worksheet::SetInitialCells(live.p.ws);
  platform::ClearTextWindow(live.p.machine);
  presentation::DrawWorksheet(live.p.display, live.p.ws);
}

TEST(UnitChoice, HeadingClicksSwitchTheUnitsShownAndBackWithoutTouchingAValue) {
  // Given a worksheet with a temperature, an altimeter setting and fuel figures in US units
  LiveProgram live;
  auto& ws = live.p.ws;
  ws.Cell(worksheet::kTemp, 1) = 59;
  ws.Cell(worksheet::kFuel, 0) = 7.9f;
  ws.Cell(worksheet::kFuelRem, 0) = 26.4f;
  platform::ClearTextWindow(live.p.machine);
  presentation::DrawWorksheet(live.p.display, ws);
  const Grid before = ws.WorksheetGrid;
  // When each of the three headings is clicked once
  for (Spot heading : {kTemperatureHeading, kPressureHeading, kFuelHeading})
    ClickOn(live.host, heading);
  live.host.Move(ScriptedHost::CellX(kFuelHeading.column), ScriptedHost::CellY(kFuelHeading.row));
  std::string status;
  live.host.probe = [&] { status = ReadText(live.p.machine.fb, 6, 70, 11); };
  RunUntilQuit(live);
  // Then every column is shown in the metric units, as a fresh drawing of them shows it,
  // and the status names what the next click does
  EXPECT_EQ(ws.units, worksheet::kMetricUnits);
  EXPECT_EQ(presentation::CellText(ws, worksheet::kTemp, 1),
            "15\xF8"
            "C");
  EXPECT_EQ(presentation::CellText(ws, worksheet::kAltSet, 1), "1013");
  EXPECT_EQ(presentation::CellText(ws, worksheet::kFuelRem, 0), "99.9");
  ExpectScreenIsFreshDrawing(live);
  // And no value changed, and the choice is in the settings file for the next run
  EXPECT_TRUE(Changed(before, ws.WorksheetGrid).empty());
  const testing::Bytes cfg = testing::ReadBytes(live.t.dir / "korvel.cfg");
  EXPECT_EQ(std::string(cfg.begin(), cfg.end()),
            "units.pressure=hpa\nunits.temperature=c\nunits.fuel=l\n");

  // When the three headings are clicked again
  LiveProgram back;
  back.p.ws.Cell(worksheet::kTemp, 1) = 59;
  back.p.ws.units = worksheet::kMetricUnits;
  platform::ClearTextWindow(back.p.machine);
  presentation::DrawWorksheet(back.p.display, back.p.ws);
  for (Spot heading : {kTemperatureHeading, kPressureHeading, kFuelHeading})
    ClickOn(back.host, heading);
  RunUntilQuit(back);
  // Then the screen is the US worksheet's, pixel for pixel: the erase left no trace
  EXPECT_EQ(back.p.ws.units, worksheet::kUsUnits);
  ExpectScreenIsFreshDrawing(back);
}

TEST(UnitChoice, TheEditorTakesOnlyFiguresTheConvertedColumnHolds) {
  // Given the worksheet shown in hectopascals, degrees Celsius and litres
  LiveProgram live;
  ShowFreshIn(live, worksheet::kMetricUnits);
  // When figures are typed with keys the columns cannot take among them
  // (the QNH field opens with 1013, which the Backspaces take off first)
  Enter(live.host, AltSet(1), "\b\b\b\b5120124");  // the 5, the second 2 and the 4 are refused
  Enter(live.host, AltSet(2), "\b\b\b\b10\r20");   // Enter on 10 hPa is refused; typing goes on
  Enter(live.host, Temp(1), "-274");               // -274 C is below absolute zero
  Enter(live.host, kFuelFlow, "30.55");            // litres take one decimal
  Enter(live.host, kFuelOnBoard, "-100");          // fuel has no sign
  RunUntilQuit(live);
  // Then each cell shows the figure the column took, held in the files' unit
  const auto& ws = live.p.ws;
  EXPECT_EQ(presentation::CellText(ws, worksheet::kAltSet, 1), "1012");
  EXPECT_FLOAT_EQ(ws.Cell(worksheet::kAltSet, 1), 29.88434f);
  EXPECT_EQ(presentation::CellText(ws, worksheet::kAltSet, 2), "1020");
  EXPECT_EQ(presentation::CellText(ws, worksheet::kTemp, 1),
            "-27\xF8"
            "C");
  EXPECT_FLOAT_EQ(ws.Cell(worksheet::kTemp, 1), -16.6f);
  EXPECT_EQ(presentation::CellText(ws, worksheet::kFuel, 0), "30.5");
  EXPECT_EQ(presentation::CellText(ws, worksheet::kFuelRem, 0), "100.0");
  ExpectScreenIsFreshDrawing(live);
}

TEST(UnitChoice, FiguresTypedInMetricComeBackInANewSessionAndOpenInUsUnits) {
  // Given figures typed at the ends of their ranges in the metric units, and saved as METRIC
  LiveProgram live;
  ShowFreshIn(live, worksheet::kMetricUnits);
  Enter(live.host, AltSet(1), "\b\b\b\b850");
  Enter(live.host, AltSet(2), "\b\b\b\b1013");
  Enter(live.host, AltSet(3), "\b\b\b\b1100");
  Enter(live.host, Temp(1), "-273");
  Enter(live.host, Temp(2), "15");
  Enter(live.host, Temp(3), "999");
  Enter(live.host, kFuelFlow, "40.0");
  Enter(live.host, kFuelOnBoard, "999.9");
  ClickOn(live.host, kSaveBox);
  live.host.Type("metric", 0.02).Key("\r").Wait(3);
  RunUntilQuit(live);
  // When a new session in the metric units loads it, and another in the US units
  const auto loadIn = [&](const worksheet::Units& units) {
    auto session = std::make_unique<LiveProgram>(false);
    for (const char* name : {"METRIC.cp", "METRIC.nvg"})
      std::filesystem::copy_file(live.t.dir / name, session->t.dir / name);
    session->p.ws.units = units;
    EXPECT_EQ(
        files::LoadNamedWorksheet(session->p.display, session->p.files, session->p.ws, "METRIC"),
        files::LoadResult::kLoaded);
    return session;
  };
  const auto metric = loadIn(worksheet::kMetricUnits);
  const auto us = loadIn(worksheet::kUsUnits);
  // Then the metric session shows every figure as it was typed, and the US one its nearest
  struct Shown {
    std::int16_t c, r;
    const char* metric;
    const char* us;
  };
  const Shown shown[] = {
      {worksheet::kAltSet, 1, "850", "25.10"},
      {worksheet::kAltSet, 2, "1013", "29.91"},
      {worksheet::kAltSet, 3, "1100", "32.48"},
      {worksheet::kTemp, 1,
       "-273\xF8"
       "C",
       "-460\xF8"
       "F"},
      {worksheet::kTemp, 2,
       "15\xF8"
       "C",
       "59\xF8"
       "F"},
      {worksheet::kTemp, 3,
       "999\xF8"
       "C",
       "1830\xF8"
       "F"},
      {worksheet::kFuel, 0, "40.0", "10.6"},
      {worksheet::kFuelRem, 0, "999.9", "264.1"},
  };
  for (const Shown& k : shown) {
    EXPECT_EQ(presentation::CellText(metric->p.ws, k.c, k.r), k.metric) << k.c << "," << k.r;
    EXPECT_EQ(presentation::CellText(us->p.ws, k.c, k.r), k.us) << k.c << "," << k.r;
  }
}

TEST(WholeRun, StartEditAndQuitThroughTheFarewell) {
  // Given the program started, the introduction left with a key once it has faded in,
  testing::TestProgram t("korvel-run");
  auto& host = t.host;
  host.idleLimit = 5;
  host.Wait(5.0).Key(" ").Wait(5.0);
  // a TAS and a check point name entered on the worksheet,
  Enter(host, Tas(1), "95");
  ClickOn(host, Checkpoint(2));
  host.Type("KPAE").Key("\r").Wait(0.2);
  // both buttons on Quit, and a key at the farewell
  host.ClickBoth(ScriptedHost::CellX(kQuit.column), ScriptedHost::CellY(kQuit.row));
  host.Wait(1.0).Key("x");
  // When the program runs
  const int status = testing::ExitStatusOf([&] { app::RunKorvel(t.p()); });
  // Then it ends normally after the farewell, with the entries in the worksheet
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(host.ScriptDone());
  EXPECT_EQ(t.p().ws.Cell(worksheet::kTas, 1), 95);
  EXPECT_EQ(t.p().ws.TasEntered, 1);
  EXPECT_GT(t.p().ws.Cell(worksheet::kCas, 1), 0);
  EXPECT_EQ(t.p().ws.Name(2).substr(0, 5), "KPAE ");
}

}  // namespace
}  // namespace korvel
