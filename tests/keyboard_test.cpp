// The worksheet from the keyboard alone: the cell cursor's moves and its outline, Tab in the
// order a pilot fills a leg, the editors opened by Enter or a typed digit, the command keys,
// and a whole flight typed and saved without the mouse.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "interaction/cell_cursor.h"
#include "interaction/main_loop.h"
#include "platform/host_input.h"
#include "tests/interaction_fixture.h"
#include "tests/support/recording_cells.h"
#include "worksheet/calculations.h"
#include "worksheet/model.h"

namespace korvel {
namespace {

using interaction::CellCursor;
using interaction::CellPlace;
using interaction::Direction;
using testing::LiveProgram;
using testing::ScriptedHost;
using namespace worksheet;

const std::string kUp("\0H", 2), kDown("\0P", 2), kLeft("\0K", 2), kRight("\0M", 2);
const std::string kShiftTab("\0\x0f", 2);
const std::string kCtrlS("\x13"), kCtrlO("\x0f"), kCtrlP("\x10"), kF1("\0;", 2);

TEST(CellCursor, ArrowsFollowTheWorksheetAsItIsDrawn) {
  struct Case {
    CellPlace from;
    std::vector<Direction> moves;
    CellPlace to;
  };
  using D = Direction;
  const Case cases[] = {
      // Down the altitude box: the indicated, pressure and density altitude, then the next leg
      {{kIndAlt, 1}, {D::kDown, D::kDown, D::kDown}, {kIndAlt, 2}},
      {{kIndAlt, 1}, {D::kDown}, {kPresAlt, 1}},
      // Across the upper half of a leg, and the temperature under both wind boxes
      {{kIndAlt, 3}, {D::kRight, D::kRight, D::kRight}, {kCas, 3}},
      {{kWindDir, 3}, {D::kDown, D::kRight}, {kTas, 3}},
      {{kTc, 2}, {D::kDown}, {kWca, 2}},
      {{kEstGs, 2}, {D::kDown}, {kAltSet, 2}},
      {{kHdg, 4}, {D::kDown}, {kHdg, 5}},
      // The names between the legs, the departure's and the last one
      {{kName, 1}, {D::kDown}, {kName, 2}},
      {{kName, 11}, {D::kDown}, {kName, 12}},
      {{kName, 12}, {D::kDown}, {kName, 12}},
      {{kName, 2}, {D::kRight}, {kIndAlt, 2}},
      // The totals strips above and below the legs
      {{kFuel, 1}, {D::kUp}, {kFuel, 0}},
      {{kLegDist, 1}, {D::kUp}, {kLegDist, 0}},
      {{kEte, 11}, {D::kDown}, {kEte, 0}},
      {{kFuelRem, 11}, {D::kDown}, {kFuelRem, 0}},
      {{kTc, 1}, {D::kUp}, {kTc, 1}},
      {{kFuel, 0}, {D::kLeft}, {kLegDist, 0}},
      {{kFuelRem, 5}, {D::kRight}, {kFuelRem, 5}},
  };
  for (const Case& c : cases) {
    CellCursor cursor;
    cursor.SetPlace(c.from);
    for (Direction d : c.moves) cursor.Move(d);
    EXPECT_EQ(cursor.Place(), c.to) << c.from.id << "," << c.from.row;
  }
}

TEST(CellCursor, TabGoesThroughTheInputsInTheOrderAPilotFillsThem) {
  Worksheet ws;
  // Given the CAS as the airspeed last typed
  const std::vector<CellPlace> leg1 = {
      {kName, 1},    {kName, 2},   {kIndAlt, 1}, {kWindDir, 1}, {kWindVel, 1},
      {kTemp, 1},    {kCas, 1},    {kTc, 1},     {kMagVar, 1},  {kMagDev, 1},
      {kLegDist, 1}, {kAltSet, 1}, {kName, 3},   {kIndAlt, 2},
  };
  CellPlace at = leg1.front();
  for (std::size_t i = 1; i < leg1.size(); ++i) {
    at = interaction::NextInput(ws, at, true);
    EXPECT_EQ(at, leg1[i]) << i;
  }
  // Backwards, and round from the end
  EXPECT_EQ(interaction::NextInput(ws, {kIndAlt, 2}, false), (CellPlace{kName, 3}));
  EXPECT_EQ(interaction::NextInput(ws, {kAltSet, 11}, true), (CellPlace{kFuel, 0}));
  EXPECT_EQ(interaction::NextInput(ws, {kFuelRem, 0}, true), (CellPlace{kName, 1}));
  EXPECT_EQ(interaction::NextInput(ws, {kName, 1}, false), (CellPlace{kFuelRem, 0}));
  // A TAS typed last takes the CAS's turn; a computed value goes to its leg's first input
  ws.TasEntered = 1;
  EXPECT_EQ(interaction::NextInput(ws, {kTemp, 4}, true), (CellPlace{kTas, 4}));
  EXPECT_EQ(interaction::NextInput(ws, {kEstGs, 6}, true), (CellPlace{kIndAlt, 6}));
}

TEST(CellCursor, ItsOutlineIsLiftedPixelForPixel) {
  LiveProgram live;
  live.p.ws.Cell(kTc, 3) = 123;
  platform::ClearTextWindow(live.p.machine);
  presentation::DrawWorksheet(live.p.display, live.p.ws);
  const platform::Framebuffer before = live.p.machine.fb;
  for (const CellPlace place : {CellPlace{kTc, 3}, CellPlace{kIndAlt, 1}, CellPlace{kName, 12},
                                CellPlace{kFuel, 0}, CellPlace{kTemp, 11}, CellPlace{kEte, 0}}) {
    CellCursor cursor;
    cursor.SetPlace(place);
    cursor.Show(live.p.display);
    // The outline is there, in yellow, around the place
    const interaction::PlaceRect r = interaction::RectOf(place);
    EXPECT_EQ(live.p.machine.fb.At(r.x0, r.y0), 14) << place.id << "," << place.row;
    EXPECT_EQ(live.p.machine.fb.At(r.x1, r.y1), 14) << place.id << "," << place.row;
    cursor.Hide(live.p.display);
    EXPECT_EQ(live.p.machine.fb.pixels, before.pixels) << place.id << "," << place.row;
  }
}

TEST(KeyTranslator, CtrlLettersAndShiftTabGiveTheirPcCodes) {
  platform::KeyTranslator keys;
  keys.Control('s', false);
  keys.Control('O', false);
  keys.Control('z', false);
  keys.Control('z', true);
  keys.Control('y', false);
  keys.Control('1', false);
  keys.KeyDown(platform::NamedKey::kShiftTab, 0, false);
  EXPECT_EQ(keys.Next(), "\x13");
  EXPECT_EQ(keys.Next(), "\x0f");
  EXPECT_EQ(keys.Next(), "\x1a");
  EXPECT_EQ(keys.Next(), "\x19");  // Ctrl+Shift+Z is redo, as Ctrl+Y
  EXPECT_EQ(keys.Next(), "\x19");
  EXPECT_EQ(keys.Next(), kShiftTab);  // nothing for Ctrl+1
  EXPECT_EQ(keys.Next(), "");
}

// ---------------------------------------------------------------------------------------
// In the main loop

void RunThenQuit(LiveProgram& live) {
  live.host.Wait(0.2);
  live.host.ClickBoth(ScriptedHost::CellX(75), ScriptedHost::CellY(57));
  interaction::MainLoop(live.p.display, live.p.files, live.p.printer, live.p.ws, live.p.settings);
  live.host.probe = nullptr;
}

TEST(KeyboardLoop, KeysWithoutAMeaningChangeNothingAndStillReachTheFarewell) {
  // Given digits and letters typed at the worksheet, then an arrow, then Escape
  LiveProgram live;
  const platform::Framebuffer before = live.p.machine.fb;
  const Worksheet ws = live.p.ws;
  live.host.Type("12a.").Key(kRight).Wait(0.1).Key("\x1b").Wait(0.1);
  RunThenQuit(live);
  // Then nothing changed, and the cursor that the arrow showed is gone again
  EXPECT_EQ(live.p.ws.WorksheetGrid, ws.WorksheetGrid);
  EXPECT_EQ(live.p.ws.CheckpointNames, ws.CheckpointNames);
  int differing = 0;
  for (int y = 48; y < 480; ++y) {
    for (int x = 0; x < 552; ++x) differing += live.p.machine.fb.At(x, y) != before.At(x, y);
  }
  EXPECT_EQ(differing, 0);
  // And the keys that meant nothing wait, in order, for what reads the keyboard next
  EXPECT_EQ(platform::PollKey(live.p.machine), "1");
  EXPECT_EQ(platform::PollKey(live.p.machine), "2");
}

TEST(KeyboardLoop, EnterOrADigitOpensTheEditorAndEnterGoesOnToTheNextInput) {
  LiveProgram live;
  // Given the cursor brought up by Tab (the name of the departure) and moved on to the
  // indicated altitude of leg 1
  live.host.Key("\t").Wait(0.05).Key("\t").Wait(0.05).Key("\t").Wait(0.05);
  // When 4500 is typed at once (the digit opens the editor and starts the value) with
  // Enter, then Enter opens the wind direction and 270 follows, 15 goes into the wind
  // speed, and Shift+Tab twice goes back to the wind direction to type 9 over it
  live.host.Type("4500", 0.01).Key("\r").Wait(0.1);
  live.host.Key("\r").Wait(0.1).Type("270", 0.01).Key("\r").Wait(0.1);
  live.host.Type("15", 0.01).Key("\r").Wait(0.1);
  live.host.Key(kShiftTab).Wait(0.05).Key(kShiftTab).Wait(0.05).Type("9").Key("\r").Wait(0.1);
  RunThenQuit(live);
  EXPECT_EQ(live.p.ws.Cell(kIndAlt, 1), 4500);
  EXPECT_EQ(live.p.ws.Cell(kWindDir, 1), 9);  // typed over, two inputs back
  EXPECT_EQ(live.p.ws.Cell(kWindVel, 1), 15);
  EXPECT_EQ(live.p.ws.Cell(kPresAlt, 1), 4500);  // and the leg was worked out
}

TEST(KeyboardLoop, AFlightTypedAndSavedWithoutTheMouse) {
  LiveProgram live;
  // Given a flight typed from the keyboard alone: the departure's and the first fix's
  // names, then leg 1 in Tab order, the fuel flow and fuel on board last
  live.host.Key("\t").Wait(0.05);
  live.host.Type("KSEA", 0.01).Key("\r").Wait(0.1);
  live.host.Type("LAKE", 0.01).Key("\r").Wait(0.1);
  for (const char* value : {"5500", "270", "15", "48", "112", "110", "3", "-1", "31"}) {
    live.host.Type(value, 0.01).Key("\r").Wait(0.1);
  }
  live.host.Key("\r").Wait(0.05).Key("\r").Wait(0.1);  // the altimeter setting as it is
  // From the next name the arrows go up to the departure, across to the fuel of leg 1 and
  // up to the fuel flow
  for (int i = 0; i < 7; ++i) live.host.Key(kUp).Wait(0.02);
  for (int i = 0; i < 12; ++i) live.host.Key(kRight).Wait(0.02);
  live.host.Key(kUp).Wait(0.02).Type("8.5", 0.01).Key("\r").Wait(0.1);
  // When Ctrl+S saves it as FLIGHT
  live.host.Key(kCtrlS).Wait(0.2).Type("flight", 0.01).Key("\r").Wait(3);
  RunThenQuit(live);
  // Then the worksheet is the flight as the worksheet works it out, and the files are there
  Worksheet expected;
  SetInitialCells(expected);
  expected.AircraftType = live.p.ws.AircraftType;
  expected.SetName(1, "KSEA");
  expected.SetName(2, "LAKE");
  const std::pair<ColumnId, float> typed[] = {{kIndAlt, 5500}, {kWindDir, 270}, {kWindVel, 15},
                                              {kTemp, 48},     {kCas, 112},     {kTc, 110},
                                              {kMagVar, 3},    {kMagDev, -1},   {kLegDist, 31}};
  for (const auto& [c, v] : typed) expected.Cell(c, 1) = v;
  expected.Cell(kFuel, 0) = 8.5f;
  testing::RecordingCells cells;
  RecalcAll(cells, expected);
  const Worksheet& ws = live.p.ws;
  EXPECT_EQ(ws.CheckpointNames, expected.CheckpointNames);
  for (int i = 0; i < kCells; ++i) {
    EXPECT_EQ(ws.WorksheetGrid[static_cast<std::size_t>(i)],
              expected.WorksheetGrid[static_cast<std::size_t>(i)])
        << "cell " << i % kColumns << "," << i / kColumns;
  }
  EXPECT_NE(ws.Cell(kEstGs, 1), 0);
  EXPECT_EQ(ws.CurrentFileName, "FLIGHT");
  EXPECT_TRUE(std::filesystem::exists(live.t.dir / "FLIGHT.cp"));
  EXPECT_TRUE(std::filesystem::exists(live.t.dir / "FLIGHT.nvg"));
}

TEST(KeyboardLoop, CommandKeysPrintAndShowTheInformationPage) {
  LiveProgram live;
  bool infoShown = false;
  live.host.probe = [&] {
    // The information page's text is cyan over the cleared window, where the grid was red
    if (live.host.framebuffer != nullptr && live.host.framebuffer->At(151, 300) == 0) {
      infoShown = true;
    }
  };
  live.host.Key(kCtrlP).Wait(1).Key(kF1).Wait(0.5).Key("x").Wait(0.5);
  RunThenQuit(live);
  EXPECT_EQ(live.t.printer.jobs.size(), 1u);
  EXPECT_TRUE(infoShown);
}

}  // namespace
}  // namespace korvel
