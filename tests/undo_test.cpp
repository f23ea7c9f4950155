// Undo and redo in the main loop: a flight built up by edits, a copy-down, a climb name, Calc
// off and on, a Type change, a Save and a Load, undone step by step to the fresh worksheet
// and redone to the end, with the grid, the names and the screen equal at every step.
#include "interaction/undo.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "interaction/main_loop.h"
#include "tests/interaction_fixture.h"
#include "worksheet/model.h"

namespace korvel {
namespace {

using testing::LiveProgram;
using testing::ScriptedHost;
using namespace worksheet;

const std::string kAltA("\0\x1e", 2);
const std::string kCtrlZ("\x1a"), kCtrlY("\x19"), kCtrlS("\x13"), kCtrlO("\x0f");

// Everything a step may change that the pilot sees: the grid, the names, the settings, and
// the screen below the title band, less the status area right of the grid above the command
// boxes (the item label, the message place with the status line, the file name).
struct Seen {
  std::array<float, kCells> grid{};
  std::array<std::array<char, kNameLength>, kNames> names{};
  std::int16_t calcMode = 0, aircraftType = 0, tasEntered = 0;
  std::vector<std::uint8_t> screen;
};

Seen Look(const Program& p) {
  Seen s;
  s.grid = p.ws.WorksheetGrid;
  s.names = p.ws.CheckpointNames;
  s.calcMode = p.ws.CalcMode;
  s.aircraftType = p.ws.AircraftType;
  s.tasEntered = p.ws.TasEntered;
  for (int y = 48; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (x >= 552 && y < 200) continue;
      s.screen.push_back(p.machine.fb.At(x, y));
    }
  }
  return s;
}

void ExpectSame(const Seen& now, const Seen& want, const std::string& when) {
  for (int i = 0; i < kCells; ++i) {
    EXPECT_EQ(now.grid[static_cast<std::size_t>(i)], want.grid[static_cast<std::size_t>(i)])
        << when << ": cell " << i % kColumns << "," << i / kColumns;
  }
  EXPECT_EQ(now.names, want.names) << when;
  EXPECT_EQ(now.calcMode, want.calcMode) << when;
  EXPECT_EQ(now.aircraftType, want.aircraftType) << when;
  EXPECT_EQ(now.tasEntered, want.tasEntered) << when;
  std::size_t differing = 0;
  for (std::size_t i = 0; i < now.screen.size(); ++i) differing += now.screen[i] != want.screen[i];
  EXPECT_EQ(differing, 0u) << when;
}

// The scripted host's schedule, followed here so that each action can start in a slot of
// its own.
struct Script {
  ScriptedHost& host;
  double at = 0;  // where the host's schedule stands
  void Wait(double s) {
    host.Wait(s);
    at += s;
  }
  void Until(double t) { Wait(t - at); }
  void Key(const std::string& k) { host.Key(k); }
  void Type(const std::string& text) {
    host.Type(text, 0.01);
    at += 0.01 * static_cast<double>(text.size());
  }
  void Click(int column, int row) {
    host.Click(ScriptedHost::CellX(column), ScriptedHost::CellY(row));
    at += 0.09;
    Wait(0.05);
  }
  // Opens cell (column, row), clears it and types `text`, ended with `end`.
  void Edit(int column, int row, const std::string& text, const std::string& end) {
    Click(column, row);
    Type(std::string(8, '\b') + text);
    Key(end);
  }
};

TEST(Undo, AFlightUndoneStepByStepToTheFreshWorksheetAndRedoneToTheEnd) {
  LiveProgram live;
  Script script{live.host};
  // Each action starts a slot of its own, long enough for its drawing and messages; what
  // the pilot sees is taken in the last half second of every slot, while the loop waits.
  constexpr double kSlot = 4;
  std::vector<Seen> seen;
  double nextLook = kSlot - 0.5;
  live.host.probe = [&] {
    if (live.host.Elapsed() >= nextLook) {
      seen.push_back(Look(live.p));
      nextLook += kSlot;
    }
  };
  // Given a flight built up in ten actions, each in its slot after the fresh worksheet's
  const std::vector<std::function<void()>> actions = {
      [&] { script.Edit(35, 17, "120", "\r"); },  // TAS 1
      [&] { script.Edit(39, 15, "90", kAltA); },  // TC 1, copied down to leg 11
      [&] {
        script.Click(10, 13);  // check point 1: a climb from 1200 ft
        script.Wait(0.1);
        script.Type("/1200");
        script.Key("\r");
      },
      [&] { script.Click(75, 47); },            // Calc off
      [&] { script.Edit(66, 10, "8", "\r"); },  // the fuel flow, with Calc off
      [&] { script.Click(75, 47); },            // Calc on: the worksheet worked out
      [&] { script.Click(75, 52); },            // the next aircraft type
      [&] {                                     // Save as TRIP: not a step
        script.Key(kCtrlS);
        script.Wait(0.2);
        script.Type("trip");
        script.Key("\r");
      },
      [&] { script.Edit(54, 19, "40", "\r"); },  // leg distance 2
      [&] {                                      // Load TRIP: the saved worksheet again
        script.Key(kCtrlO);
        script.Wait(0.2);
        script.Key("\r");
      },
  };
  int slot = 1;
  for (const auto& action : actions) {
    script.Until(kSlot * slot++);
    action();
  }
  // When Ctrl+Z is typed once a slot until nothing is left to undo, and then Ctrl+Y
  const int steps = 9;
  for (int k = 0; k < steps + 1; ++k) {
    script.Until(kSlot * slot++);
    script.Key(kCtrlZ);
  }
  for (int k = 0; k < steps; ++k) {
    script.Until(kSlot * slot++);
    script.Key(kCtrlY);
  }
  script.Until(kSlot * slot);
  live.host.ClickBoth(ScriptedHost::CellX(75), ScriptedHost::CellY(57));
  interaction::MainLoop(live.p.display, live.p.files, live.p.printer, live.p.ws, live.p.settings);
  live.host.probe = nullptr;
  ASSERT_EQ(seen.size(), 1u + actions.size() + steps + 1 + steps);

  // Then the actions changed what they should (a check on the script itself)
  const std::vector<Seen> done(seen.begin(), seen.begin() + 1 + 10);
  EXPECT_NE(done[1].grid, done[0].grid);
  EXPECT_NE(done[4].calcMode, done[3].calcMode);
  EXPECT_NE(done[7].aircraftType, done[6].aircraftType);
  EXPECT_NE(done[9].grid, done[8].grid);
  ExpectSame(done[10], done[8], "the Load gives back the saved worksheet");
  // And each undo gives back what was there before its step (the Save is no step), down to
  // the fresh worksheet, and one more changes nothing
  const std::vector<int> before = {9, 7, 6, 5, 4, 3, 2, 1, 0, 0};
  for (std::size_t k = 0; k < before.size(); ++k) {
    ExpectSame(seen[11 + k], done[static_cast<std::size_t>(before[k])],
               "undo " + std::to_string(k + 1));
  }
  // And each redo takes the steps again, up to the end
  const std::vector<int> after = {1, 2, 3, 4, 5, 6, 7, 9, 10};
  for (std::size_t k = 0; k < after.size(); ++k) {
    ExpectSame(seen[21 + k], done[static_cast<std::size_t>(after[k])],
               "redo " + std::to_string(k + 1));
  }
}

TEST(Undo, AWindThatStopsTheLegUndoneAndRedoneTakesTheMarkOffAndBack) {
  LiveProgram live;
  Script script{live.host};
  constexpr double kSlot = 3;
  std::vector<Seen> seen;
  std::vector<bool> marked;
  double nextLook = kSlot - 0.5;
  live.host.probe = [&] {
    if (live.host.Elapsed() >= nextLook) {
      seen.push_back(Look(live.p));
      marked.push_back(live.p.ws.CannotBeFlown(1));
      nextLook += kSlot;
    }
  };
  // Given leg 1 at TAS 100 on course 090 with a wind from 090, then that wind at 150 kt
  const std::vector<std::function<void()>> actions = {
      [&] { script.Edit(35, 17, "100", "\r"); },  // TAS 1
      [&] { script.Edit(39, 15, "90", "\r"); },   // TC 1
      [&] { script.Edit(27, 15, "90", "\r"); },   // wind direction 1
      [&] { script.Edit(31, 15, "150", "\r"); },  // wind speed 1: the leg cannot be flown
      [&] { script.Key(kCtrlZ); },
      [&] { script.Key(kCtrlY); },
  };
  int slot = 1;
  for (const auto& action : actions) {
    script.Until(kSlot * slot++);
    action();
  }
  script.Until(kSlot * slot);
  live.host.ClickBoth(ScriptedHost::CellX(75), ScriptedHost::CellY(57));
  interaction::MainLoop(live.p.display, live.p.files, live.p.printer, live.p.ws, live.p.settings);
  live.host.probe = nullptr;
  ASSERT_EQ(seen.size(), 1u + actions.size());
  // Then the wind marked the leg, the undo took the mark and the "---" off again, to the
  // pixel, and the redo put them back
  EXPECT_EQ(marked, std::vector<bool>({false, false, false, false, true, false, true}));
  ExpectSame(seen[5], seen[3], "undo");
  ExpectSame(seen[6], seen[4], "redo");
  // and the leg as undone is a fresh drawing of itself, with nothing left of the mark.
  LiveProgram fresh(false);
  fresh.p.ws = live.p.ws;
  fresh.p.ws.WindExceedsTas[1] = false;
  fresh.p.ws.WorksheetGrid = seen[5].grid;
  presentation::DrawWorksheet(fresh.p.display, fresh.p.ws);
  ExpectSame(Look(fresh.p), seen[5], "a fresh drawing");
}

TEST(UndoHistory, KeepsTwoHundredStepsAndANewStepClearsTheRedos) {
  interaction::UndoHistory history;
  interaction::WorksheetState a, b;
  b.calcMode = -1;
  // Given 250 steps, and one that changed nothing
  for (int k = 0; k < 250; ++k) history.Record("step " + std::to_string(k), a, b);
  history.Record("nothing", a, a);
  // Then the last 200 come back, newest first, and no more
  for (int k = 249; k >= 50; --k) {
    const interaction::UndoStep* step = history.Undo();
    ASSERT_NE(step, nullptr) << k;
    EXPECT_EQ(step->what, "step " + std::to_string(k));
  }
  EXPECT_EQ(history.Undo(), nullptr);
  // And redo goes forward again until a new step is recorded
  ASSERT_NE(history.Redo(), nullptr);
  EXPECT_EQ(history.Redo()->what, "step 51");
  history.Record("new", b, a);
  EXPECT_EQ(history.Redo(), nullptr);
  EXPECT_EQ(history.Undo()->what, "new");
}

}  // namespace
}  // namespace korvel
