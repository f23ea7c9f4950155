// The main loop: the status area, edits of names and cells with the recalculation each edit
// calls for, and the command boxes.
#include "interaction/main_loop.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/kneeboard.h"
#include "files/print_log.h"
#include "files/settings.h"
#include "files/worksheet_files.h"
#include "interaction/cell_cursor.h"
#include "interaction/editors.h"
#include "interaction/hit_test.h"
#include "interaction/undo.h"
#include "platform/mouse.h"
#include "platform/screen.h"
#include "presentation/cell_display.h"
#include "presentation/info_screens.h"
#include "presentation/text.h"
#include "presentation/working_page.h"
#include "presentation/worksheet_layout.h"
#include "worksheet/aircraft.h"
#include "worksheet/calculations.h"
#include "worksheet/model.h"
#include "worksheet/totals.h"
#include "worksheet/units.h"

namespace korvel::interaction {

namespace {

using presentation::ScreenCells;
using worksheet::RecalcRow;
using worksheet::UpdateTotals;

// `text` cut or padded with blanks to exactly `width` characters.
std::string Fitted(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

// Total and remaining distance, remaining fuel, total time, in that order.
void AllTotals(ScreenCells& screen, worksheet::Worksheet& ws) {
  UpdateTotals(screen, ws, worksheet::kLegDist);
  UpdateTotals(screen, ws, worksheet::kFuel);
  UpdateTotals(screen, ws, worksheet::kEte);
}

// Check point name r; when name 1 now marks a climb, leg 1 follows it at once.
// Kept on purpose: clearing the "/" leaves leg 1's climb values until the leg is recalculated.
EditEnding EditCheckpoint(presentation::Display& p, worksheet::Worksheet& ws, std::int16_t r,
                          const EditOpening& opening) {
  const EditEnding ending = EditName(p, ws, r, opening);
  if (r == 1 && ws.Name(1).front() == '/') {
    ScreenCells screen(p, ws);
    RecalcRow(screen, ws, 1);
    AllTotals(screen, ws);
  }
  return ending;
}

// Cell (id, r): edited in the status field, stored, redrawn, and with Alt+A copied into
// the same column of every later leg.
EditEnding EditCell(presentation::Display& p, worksheet::Worksheet& ws, std::int16_t id,
                    std::int16_t r, const EditOpening& opening) {
  ScreenCells screen(p, ws);
  // The editor works in the unit the column is shown in; the worksheet converts what it
  // returns once, as it stores it.
  float value = worksheet::OpenForEdit(screen, ws, id, r);
  const EditEnding ending =
      EditNumber(p, ws.PropagateDown, value, worksheet::EntryRuleFor(id, r, ws.units), opening);
  worksheet::StoreTyped(screen, ws, id, r, value);
  if (id == worksheet::kTas) ws.TasEntered = 1;
  if (id == worksheet::kCas) ws.TasEntered = 0;
  if (ws.PropagateDown == -1 && r != 0) {
    for (std::int16_t k = static_cast<std::int16_t>(r + 1); k <= worksheet::kLegs; ++k) {
      worksheet::SetCell(screen, ws, id, k, ws.Cell(id, r));
      RecalcRow(screen, ws, k);
    }
    AllTotals(screen, ws);
  }
  return ending;
}

// The cells that show a unit choice's unit.
void ShowChoiceCells(presentation::Display& p, const worksheet::Worksheet& ws,
                     worksheet::UnitChoice choice, presentation::Ink ink) {
  for (std::int16_t c :
       {worksheet::kAltSet, worksheet::kTemp, worksheet::kFuel, worksheet::kFuelRem}) {
    if (worksheet::ChoiceOfColumn(c) != choice) continue;
    const bool rowZero = c == worksheet::kFuel || c == worksheet::kFuelRem;
    for (std::int16_t r = rowZero ? 0 : 1; r <= worksheet::kLegs; ++r)
      presentation::ShowCellValue(p, ws, c, r, ws.Cell(c, r), ink);
  }
}

// Writes the remembered choices after one changed; a settings file that cannot be written
// says so, as the Type box does.
void KeepSettings(presentation::Display& p, platform::FileStore& store,
                  const files::Settings& settings) {
  if (!files::WriteSettingsFile(store, settings)) {
    MouseHide(p.mouse, p.machine.host);
    files::ShowFileMessage(p, "Not saved");
    MouseShow(p.mouse, p.machine.host);
  }
}

// A click on a unit heading: the heading and the cells of that choice are shown in the other
// unit. Only what they show changes: every cell keeps its value, so nothing is recalculated.
// The choice is remembered for the next run.
void SwitchUnit(presentation::Display& p, platform::FileStore& store, worksheet::Worksheet& ws,
                files::Settings& settings, worksheet::UnitChoice choice) {
  WaitButtonsUp(p.mouse, p.machine.host);
  MouseHide(p.mouse, p.machine.host);
  presentation::DrawUnitHeading(p, ws.units, choice, 15);
  ShowChoiceCells(p, ws, choice, presentation::Ink::kErase);
  ws.units = worksheet::Switched(ws.units, choice);
  presentation::DrawUnitHeading(p, ws.units, choice, 2);
  ShowChoiceCells(p, ws, choice, presentation::Ink::kDraw);
  MouseShow(p.mouse, p.machine.host);
  files::SetSettingsUnits(settings, ws.units);
  KeepSettings(p, store, settings);
}

// F2 switches the palette wherever the pilot is (the keyboard does it); back at the worksheet,
// the choice is remembered for the next run.
void RememberPalette(presentation::Display& p, platform::FileStore& store,
                     files::Settings& settings) {
  if (p.machine.screen.nightPalette == files::SettingsNightPalette(settings)) return;
  files::SetSettingsNightPalette(settings, p.machine.screen.nightPalette);
  KeepSettings(p, store, settings);
}

void ToggleCalc(presentation::Display& p, worksheet::Worksheet& ws) {
  WaitButtonsUp(p.mouse, p.machine.host);
  MouseHide(p.mouse, p.machine.host);
  if (ws.CalcMode != 0) {
    ws.CalcMode = 0;
    // Drawn over in the box colour: the caption goes dark while calculation is off.
    presentation::DrawCalcCaption(p, 2);
    MouseShow(p.mouse, p.machine.host);
  } else {
    ws.CalcMode = -1;
    presentation::DrawCalcCaption(p, 14);
    MouseShow(p.mouse, p.machine.host);
    RecalcAllShown(p, ws);
  }
}

void NextAircraftType(presentation::Display& p, platform::FileStore& store,
                      worksheet::Worksheet& ws) {
  WaitButtonsUp(p.mouse, p.machine.host);
  MouseHide(p.mouse, p.machine.host);
  ShowAircraftTypeChange(p, ws, worksheet::NextAircraftType(ws.AircraftType));
  ScreenCells screen(p, ws);
  RecalcRow(screen, ws, 1);
  AllTotals(screen, ws);
  MouseShow(p.mouse, p.machine.host);
  // A type that could not be kept for the next run says so, as a failed Save does.
  if (!files::WriteAircraftTypeFile(store, ws)) {
    MouseHide(p.mouse, p.machine.host);
    files::ShowFileMessage(p, "Not saved");
    MouseShow(p.mouse, p.machine.host);
  }
}

// What the pilot asked of an item: its id and row as LabelToCell gives them, whether both
// buttons were down (Quit), and how an editor opens.
struct Request {
  std::int16_t id = 0;
  std::int16_t r = 0;
  bool bothButtons = false;
  EditOpening opening;
};

// Where the commands keep what they make: the file store (worksheets, the aircraft type, the
// kneeboard), the printer, and the choices remembered between runs.
struct Keeping {
  platform::FileStore& store;
  platform::PrinterChannel& printer;
  files::Settings& settings;
};

// What the loop keeps between events: the undo history, whether the Calc caption is dark
// (the worksheet's redraw after Load or Info makes it yellow), and the status line that
// says what was undone, shown until the next event.
struct Session {
  UndoHistory history;
  bool darkCalc = false;
  std::string note;

  void ShowNote(presentation::Display& p, std::string text) {
    HideNote(p);
    note = std::move(text);
    DrawNote(p, 11);
  }
  void HideNote(presentation::Display& p) {
    if (note.empty()) return;
    DrawNote(p, 0);  // drawn over in the background, as every message is
    note.clear();
  }

 private:
  void DrawNote(presentation::Display& p, std::int16_t attribute) {
    MouseHide(p.mouse, p.machine.host);
    presentation::SelectFace(p, 1, 10);
    presentation::SetTextColor(p, attribute);
    presentation::SetPen(p, 560, 120);
    presentation::DrawTextAtPen(p, note);
    MouseShow(p.mouse, p.machine.host);
  }
};

// How a step is named in the status line: the item as its label names it.
std::string StepName(const worksheet::Worksheet& ws, std::int16_t id, std::int16_t r) {
  switch (id) {
    case kLoadBox:
      return "Load";
    case kCalcBox:
      return "Calc";
    case kTypeBox:
      return "Type";
    case worksheet::kName:
      return "ChkPt " + std::to_string(r);
    default:
      break;
  }
  if (r == 0) return id == worksheet::kFuel ? "GPH" : "Tot Fuel";
  std::string name(worksheet::kColumnNames[static_cast<std::size_t>(id - 1)]);
  name += " " + std::to_string(r);
  if (ws.PropagateDown == -1) name += "+";  // copied down to the later legs
  return name;
}

// The changes that can be undone: edits, a copy-down, Calc, Type and Load. Save is not one:
// the file on disk is the pilot's.
bool Undoable(std::int16_t id, std::int16_t r) {
  if (id == worksheet::kName) return r > 0;
  return id > worksheet::kName || id == kLoadBox || id == kCalcBox || id == kTypeBox;
}

// Ctrl+Z and Ctrl+Y: the step undone or redone, with the status line naming it.
void UndoOrRedo(presentation::Display& p, platform::FileStore& store, worksheet::Worksheet& ws,
                Session& s, bool undo) {
  const UndoStep* step = undo ? s.history.Undo() : s.history.Redo();
  if (step == nullptr) {
    s.ShowNote(p, undo ? "No more undo" : "No more redo");
    return;
  }
  if (undo) {
    Restore(p, store, ws, s.darkCalc, step->after, step->before);
  } else {
    Restore(p, store, ws, s.darkCalc, step->before, step->after);
  }
  s.ShowNote(p, (undo ? "Undo " : "Redo ") + step->what);
}

struct Outcome {
  std::optional<EditEnding> edit;  // how the edit ended, when the item was edited
  bool quit = false;
};

// Edits the item or runs its command, with the recalculation an edit calls for.
Outcome Act(presentation::Display& p, const Keeping& keep, worksheet::Worksheet& ws,
            ScreenCells& screen, Session& session, const Request& q) {
  Outcome done;
  session.HideNote(p);
  const bool undoable = Undoable(q.id, q.r);
  WorksheetState before;
  if (undoable) before = Capture(ws, session.darkCalc);
  if (q.id == worksheet::kName && q.r > 0) {
    done.edit = EditCheckpoint(p, ws, q.r, q.opening);
  } else if (q.id > worksheet::kName) {
    done.edit = EditCell(p, ws, q.id, q.r, q.opening);
  }

  switch (q.id) {
    case worksheet::kIndAlt:
    case worksheet::kWindDir:
    case worksheet::kWindVel:
    case worksheet::kTemp:
    case worksheet::kTas:
    case worksheet::kTc:
    case worksheet::kMagVar:
    case worksheet::kMagDev:
    case worksheet::kCas:
    case worksheet::kAltSet:
    case worksheet::kLegDist:
      // On the climb leg the altitude, temperature and altimeter setting choose the
      // climb's distance, so the total and the remaining distances follow every edit of a
      // leg's inputs (they change nothing when no distance moved).
      RecalcRow(screen, ws, q.r);
      AllTotals(screen, ws);
      break;
    case worksheet::kFuel:
      RecalcRow(screen, ws, q.r);
      if (q.r == 0) {  // the fuel flow: every leg's fuel depends on it
        for (std::int16_t k = 1; k <= worksheet::kLegs; ++k) RecalcRow(screen, ws, k);
      }
      UpdateTotals(screen, ws, worksheet::kFuel);
      break;
    case worksheet::kFuelRem:
      if (q.r == 0) UpdateTotals(screen, ws, worksheet::kFuel);
      break;
    case kSaveBox:
      files::SaveWorksheet(p, keep.store, ws);
      break;
    case kLoadBox:
      files::LoadWorksheet(p, keep.store, ws);
      session.darkCalc = false;  // the worksheet redrawn: the caption is yellow
      break;
    case kPrintBox:
      files::PrintLog(p, keep.printer);
      break;
    case kInfoBox:
      ShowInfo(p, ws);
      session.darkCalc = false;
      break;
    case kCalcBox:
      ToggleCalc(p, ws);
      session.darkCalc = ws.CalcMode == 0;
      break;
    case kTypeBox:
      NextAircraftType(p, keep.store, ws);
      break;
    case kPressureHeading:
    case kTemperatureHeading:
    case kFuelHeading:
      SwitchUnit(p, keep.store, ws, keep.settings,
                 q.id == kPressureHeading      ? worksheet::UnitChoice::kPressure
                 : q.id == kTemperatureHeading ? worksheet::UnitChoice::kTemperature
                                               : worksheet::UnitChoice::kFuel);
      break;
    // Kept on purpose: Quit takes both buttons together; one does nothing.
    case kQuitBox:
      if (q.bothButtons) done.quit = true;
      break;
    default:
      break;
  }
  if (undoable) {
    session.history.Record(StepName(ws, q.id, q.r), before, Capture(ws, session.darkCalc));
  }
  return done;
}

// The keys of the worksheet itself, outside the editors.
constexpr std::string_view kSaveKey("\x13", 1);   // Ctrl+S
constexpr std::string_view kLoadKey("\x0f", 1);   // Ctrl+O
constexpr std::string_view kPrintKey("\x10", 1);  // Ctrl+P
constexpr std::string_view kUndoKey("\x1a", 1);   // Ctrl+Z
constexpr std::string_view kRedoKey("\x19", 1);   // Ctrl+Y, and Ctrl+Shift+Z
constexpr std::string_view kInfoKey("\0;", 2);    // F1
constexpr std::string_view kUpKey("\0H", 2);
constexpr std::string_view kDownKey("\0P", 2);
constexpr std::string_view kLeftKey("\0K", 2);
constexpr std::string_view kRightKey("\0M", 2);
constexpr std::string_view kShiftTabKey("\0\x0f", 2);

// After an edit that ended with Enter the cursor goes on to the next input, as on a form.
void FollowEdit(const worksheet::Worksheet& ws, CellCursor& cursor, const CellPlace& place,
                const Outcome& done) {
  cursor.SetPlace(place);
  if (done.edit == EditEnding::kEnter) cursor.SetPlace(NextInput(ws, place, true));
}

// Keys typed at the worksheet that mean nothing there. They are given back to the keyboard
// before anything else reads it, so they reach it as they always did.
// Kept on purpose: a key typed ahead on the worksheet ends the farewell, or goes into the
// file name prompt, unless an editor or a print drops it first.
struct HeldKeys {
  std::vector<std::string> keys;
  void Hold(const std::string& key) {
    constexpr std::size_t kBuffer = 15;  // a PC keyboard buffer's worth
    if (keys.size() < kBuffer) keys.push_back(key);
  }
  void GiveBack(platform::Machine& m) {
    platform::UnreadKeys(m, keys);
    keys.clear();
  }
};

// A key typed at the worksheet. The command keys work whether the cursor is shown or not;
// the arrows, Tab and Enter bring the cursor up, and the keys that edit or explain a cell
// act on the cell under it once it is shown. Without the cursor, ? explains the computed
// value under the pointer (`pointed`), where the pilot last clicked or tapped: a touch
// screen has no right button, and its page offers ? as a control. Escape puts the cursor
// away again. Any other key is held.
void OnKey(presentation::Display& p, const Keeping& keep, worksheet::Worksheet& ws,
           ScreenCells& screen, Session& session, CellCursor& cursor, HeldKeys& held,
           const std::optional<CellPlace>& pointed, const std::string& key) {
  const bool shown = cursor.Shown();
  cursor.Hide(p);
  session.HideNote(p);
  const CellPlace place = cursor.Place();
  bool show = shown;
  Request q;
  q.opening.fromKeyboard = true;
  if (key == kUndoKey || key == kRedoKey) {
    held.GiveBack(p.machine);
    UndoOrRedo(p, keep.store, ws, session, key == kUndoKey);
  } else if (key == kSaveKey) {
    q.id = kSaveBox;
  } else if (key == kLoadKey) {
    q.id = kLoadBox;
  } else if (key == kPrintKey) {
    q.id = kPrintBox;
  } else if (key == kInfoKey) {
    q.id = kInfoBox;
  } else if (key == kUpKey || key == kDownKey || key == kLeftKey || key == kRightKey) {
    // The first arrow shows where the cursor is; the next ones move it.
    if (shown) {
      cursor.Move(key == kUpKey     ? Direction::kUp
                  : key == kDownKey ? Direction::kDown
                  : key == kLeftKey ? Direction::kLeft
                                    : Direction::kRight);
    }
    show = true;
  } else if (key == "\t" || key == kShiftTabKey) {
    if (shown) cursor.SetPlace(NextInput(ws, place, key == "\t"));
    show = true;
  } else if (key == "\x1b" && shown) {
    show = false;
  } else if (!shown) {
    // Enter brings the cursor up; other keys mean nothing without it, as they always did.
    if (key == presentation::CarriageReturn) {
      show = true;
    } else if (key == "?" && pointed) {
      held.GiveBack(p.machine);
      presentation::ShowWorking(p, ws, pointed->id, pointed->row);
    } else {
      held.Hold(key);
    }
  } else if (key == "?" && place.id != worksheet::kName) {
    held.GiveBack(p.machine);
    presentation::ShowWorking(p, ws, place.id, place.row);
  } else if (key == presentation::CarriageReturn) {
    if (IsInput(place)) {
      q.id = place.id;
      q.r = place.row;
    } else if (place.id != worksheet::kName) {
      held.GiveBack(p.machine);
      presentation::ShowWorking(p, ws, place.id, place.row);
    }
  } else if (IsInput(place) && key.size() == 1) {
    // Typing starts a new value: a digit, a sign or a point in a number, any character of
    // a name.
    const char ch = key[0];
    const bool number = (ch >= '0' && ch <= '9') || ch == '-' || ch == '.';
    const bool text = ch >= ' ' && ch <= 'z';
    if (place.id == worksheet::kName ? text : number) {
      q.id = place.id;
      q.r = place.row;
      q.opening.firstKey = key;
    } else {
      held.Hold(key);
    }
  } else {
    held.Hold(key);
  }
  if (q.id != 0 || q.r != 0) {
    held.GiveBack(p.machine);
    const Outcome done = Act(p, keep, ws, screen, session, q);
    if (done.edit) FollowEdit(ws, cursor, place, done);
  }
  if (show) cursor.Show(p);
}

}  // namespace

void RecalcAllShown(presentation::Display& p, worksheet::Worksheet& ws) {
  MouseHide(p.mouse, p.machine.host);
  ScreenCells screen(p, ws);
  worksheet::RecalcAll(screen, ws);
  WaitButtonsUp(p.mouse, p.machine.host);
  MouseShow(p.mouse, p.machine.host);
}

void ShowInfo(presentation::Display& p, worksheet::Worksheet& ws) {
  presentation::ShowInfoPage(p, ws);
  MouseHide(p.mouse, p.machine.host);
  platform::ClearTextWindow(p.machine);
  presentation::DrawWorksheet(p, ws);
  RecalcAllShown(p, ws);
  MouseShow(p.mouse, p.machine.host);
}

// Text cells are opaque, so each write covers the last one; the pointer stays shown for them.
// Kept on purpose: after Load and Info the status stays blank until the pointer cell changes.
void ShowStatus(platform::Machine& m, const worksheet::Worksheet& ws, std::string_view label) {
  // A text longer than a line goes on at the line below from its last blank that fits.
  constexpr std::size_t kWidth = 11;
  std::string_view first = label, second;
  if (label.size() > kWidth) {
    const std::size_t blank = label.rfind(' ', kWidth);
    if (blank != std::string_view::npos) {
      first = label.substr(0, blank);
      second = label.substr(blank + 1);
    }
  }
  platform::SetPrintColor(m, 15);
  platform::LocateCursor(m, 6, 70);
  platform::PrintText(m, Fitted(first, kWidth), false);
  platform::LocateCursor(m, 7, 70);
  platform::PrintText(m, Fitted(second, kWidth), false);
  files::ShowFileName(m, ws);
}

std::string PointerStatus(const worksheet::Worksheet& ws, std::int16_t column, std::int16_t row,
                          std::string_view label) {
  std::int16_t id = 0, r = 0;
  if (ComputedCellAt(column, row, id, r) && worksheet::IsWindResult(id) && ws.CannotBeFlown(r))
    return std::string(presentation::kCannotBeFlownReason);
  return std::string(label);
}

bool RightClickAlone(platform::MouseState& mouse, platform::Host& host, std::int16_t& left,
                     std::int16_t& right) {
  std::int16_t row = 0, column = 0;
  while (right != 0) {
    MouseStatus(mouse, host, row, column, left, right);
    if (left != 0) return false;
  }
  return true;
}

void MainLoop(presentation::Display& p, platform::FileStore& store,
              platform::PrinterChannel& printer, worksheet::Worksheet& ws,
              files::Settings& settings) {
  const Keeping keep{store, printer, settings};
  MouseShow(p.mouse, p.machine.host);
  std::int16_t row = 0, column = 0, left = 0, right = 0;
  std::int16_t previousRow = 0, previousColumn = 0;
  std::string label;
  // What the status area says, and which legs could not be flown when it was worked out.
  std::string status;
  std::array<bool, worksheet::kRows> statusLegs{};
  ScreenCells screen(p, ws);
  CellCursor cursor;
  HeldKeys held;
  // The worksheet is drawn with a yellow caption, whatever the setting.
  Session session;

  // No pause between passes: the host waits a little inside the status poll while nothing
  // changes, and the status texts are written only when the pointer cell (or what it says
  // there) changes, so an idle loop neither draws nor spins.
  for (;;) {
    RememberPalette(p, store, settings);
    MouseStatus(p.mouse, p.machine.host, row, column, left, right);
    const bool moved = row != previousRow || column != previousColumn;
    if (moved) {
      previousRow = row;
      previousColumn = column;
      label = HoverLabel(column, row, ws.units);
    }
    // A leg that turns into one that cannot be flown, or back, under a pointer left on its
    // figures (an edit from the keyboard, Undo) changes what the status says there too.
    if (moved || ws.WindExceedsTas != statusLegs) {
      statusLegs = ws.WindExceedsTas;
      std::string text = PointerStatus(ws, column, row, label);
      if (moved || text != status) ShowStatus(p.machine, ws, text);
      status = std::move(text);
    }
    if (left == 0 && right == 0) {
      const std::string key = platform::PollKey(p.machine);
      if (key.empty()) continue;
      std::optional<CellPlace> pointed;
      std::int16_t pointedId = 0, pointedRow = 0;
      if (ComputedCellAt(column, row, pointedId, pointedRow))
        pointed = CellPlace{pointedId, pointedRow};
      OnKey(p, keep, ws, screen, session, cursor, held, pointed, key);
      continue;
    }
    // A click: the mouse leads, and the cursor goes out of its way.
    cursor.Hide(p);
    session.HideNote(p);
    held.GiveBack(p.machine);

    // The right button alone on a computed value shows how it was worked out. Nothing else
    // answers the right button there except the editor of the box it is written in, which
    // the left button still opens; with both buttons the press keeps today's meaning.
    std::int16_t computedId = 0, computedRow = 0;
    if (left == 0 && ComputedCellAt(column, row, computedId, computedRow)) {
      if (RightClickAlone(p.mouse, p.machine.host, left, right)) {
        presentation::ShowWorking(p, ws, computedId, computedRow);
        continue;
      }
    }

    std::int16_t id = 0, r = 0;
    LabelToCell(label, id, r);

    // The right button alone on Print makes the kneeboard log; with the left button the
    // press keeps its meaning of printing the screen.
    if (id == kPrintBox && left == 0 && RightClickAlone(p.mouse, p.machine.host, left, right)) {
      files::PrintKneeboard(p, store, printer, ws, settings);
      continue;
    }

    Request q;
    q.id = id;
    q.r = r;
    q.bothButtons = left != 0 && right != 0;
    const Outcome done = Act(p, keep, ws, screen, session, q);
    if (done.quit) return;
    if (id == kPressureHeading || id == kTemperatureHeading || id == kFuelHeading) {
      // The heading under the pointer now offers the way back.
      label = HoverLabel(column, row, ws.units);
      status = PointerStatus(ws, column, row, label);
      ShowStatus(p.machine, ws, status);
    }
    // The cursor follows the mouse too, so that the keys go on from the cell last edited.
    if (done.edit) FollowEdit(ws, cursor, CellPlace{id, r}, done);
  }
}

}  // namespace korvel::interaction
