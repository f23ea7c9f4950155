// The main loop: the status area, edits of names and cells with the recalculation each edit
// calls for, and the command boxes.
#include "interaction/main_loop.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "files/kneeboard.h"
#include "files/print_log.h"
#include "files/settings.h"
#include "files/worksheet_files.h"
#include "interaction/editors.h"
#include "interaction/hit_test.h"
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
void EditCheckpoint(presentation::Display& p, worksheet::Worksheet& ws, std::int16_t r) {
  EditName(p, ws, r);
  if (r == 1 && ws.Name(1).front() == '/') {
    ScreenCells screen(p, ws);
    RecalcRow(screen, ws, 1);
    AllTotals(screen, ws);
  }
}

// Cell (id, r): edited in the status field, stored, redrawn, and with Alt+A copied into
// the same column of every later leg.
void EditCell(presentation::Display& p, worksheet::Worksheet& ws, std::int16_t id, std::int16_t r) {
  ScreenCells screen(p, ws);
  // The editor works in the unit the column is shown in; the worksheet converts what it
  // returns once, as it stores it.
  float value = worksheet::OpenForEdit(screen, ws, id, r);
  EditNumber(p, ws, value, worksheet::EntryRuleFor(id, r, ws.units));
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

// A click on a unit heading: the heading and the cells of that choice are shown in the other
// unit. Only what they show changes: every cell keeps its value, so nothing is recalculated.
// The choice is remembered for the next run; a settings file that cannot be written says so,
// as the Type box does.
void SwitchUnit(presentation::Display& p, worksheet::Worksheet& ws, files::Settings& settings,
                worksheet::UnitChoice choice) {
  WaitButtonsUp(p);
  MouseHide(p);
  presentation::DrawUnitHeading(p, ws.units, choice, 15);
  ShowChoiceCells(p, ws, choice, presentation::Ink::kErase);
  ws.units = worksheet::Switched(ws.units, choice);
  presentation::DrawUnitHeading(p, ws.units, choice, 2);
  ShowChoiceCells(p, ws, choice, presentation::Ink::kDraw);
  MouseShow(p);
  files::SetSettingsUnits(settings, ws.units);
  if (!files::WriteSettingsFile(p.files, settings)) {
    MouseHide(p);
    files::ShowFileMessage(p, "Not saved");
    MouseShow(p);
  }
}

void ToggleCalc(presentation::Display& p, worksheet::Worksheet& ws) {
  WaitButtonsUp(p);
  MouseHide(p);
  if (ws.CalcMode != 0) {
    ws.CalcMode = 0;
    // Drawn over in the box colour: the caption goes dark while calculation is off.
    presentation::DrawCalcCaption(p, 2);
    MouseShow(p);
  } else {
    ws.CalcMode = -1;
    presentation::DrawCalcCaption(p, 14);
    MouseShow(p);
    RecalcAllShown(p, ws);
  }
}

void NextAircraftType(presentation::Display& p, worksheet::Worksheet& ws) {
  WaitButtonsUp(p);
  MouseHide(p);
  presentation::SelectFace(p, 1, 12);
  presentation::SetPen(p, 285, 457);
  presentation::SetTextColor(p, 0);
  presentation::ShowAircraftType(p, ws);
  ws.AircraftType = worksheet::NextAircraftType(ws.AircraftType);
  presentation::SetPen(p, 285, 457);
  presentation::SetTextColor(p, 15);
  presentation::ShowAircraftType(p, ws);
  ScreenCells screen(p, ws);
  RecalcRow(screen, ws, 1);
  AllTotals(screen, ws);
  MouseShow(p);
  // A type that could not be kept for the next run says so, as a failed Save does.
  if (!files::WriteAircraftTypeFile(p.files, ws)) {
    MouseHide(p);
    files::ShowFileMessage(p, "Not saved");
    MouseShow(p);
  }
}

}  // namespace

void RecalcAllShown(presentation::Display& p, worksheet::Worksheet& ws) {
  MouseHide(p);
  ScreenCells screen(p, ws);
  worksheet::RecalcAll(screen, ws);
  WaitButtonsUp(p);
  MouseShow(p);
}

void ShowInfo(presentation::Display& p, worksheet::Worksheet& ws) {
  presentation::ShowInfoPage(p);
  MouseHide(p);
  platform::ClearTextWindow(p);
  presentation::DrawWorksheet(p, ws);
  RecalcAllShown(p, ws);
  MouseShow(p);
}

// Text cells are opaque, so each write covers the last one; the pointer stays shown for them.
// Kept on purpose: after Load and Info the status stays blank until the pointer cell changes.
void ShowStatus(presentation::Display& p, const worksheet::Worksheet& ws, std::string_view label) {
  platform::SetPrintColor(p, 15);
  platform::LocateCursor(p, 6, 70);
  platform::PrintText(p, Fitted(label, 11), false);
  platform::SetPrintColor(p, 14);
  platform::LocateCursor(p, 12, 71);
  platform::PrintText(p, Fitted(ws.CurrentFileName, 8), false);
}

bool RightClickAlone(presentation::Display& p, std::int16_t& left, std::int16_t& right) {
  std::int16_t row = 0, column = 0;
  while (right != 0) {
    MouseStatus(p, row, column, left, right);
    if (left != 0) return false;
  }
  return true;
}

void MainLoop(presentation::Display& p, worksheet::Worksheet& ws, files::Settings& settings) {
  MouseShow(p);
  std::int16_t row = 0, column = 0, left = 0, right = 0;
  std::int16_t previousRow = 0, previousColumn = 0;
  std::string label;
  ScreenCells screen(p, ws);

  // No pause between passes: the host waits a little inside the status poll while nothing
  // changes, and the status texts are written only when the pointer cell changes, so an
  // idle loop neither draws nor spins.
  for (;;) {
    MouseStatus(p, row, column, left, right);
    if (row != previousRow || column != previousColumn) {
      previousRow = row;
      previousColumn = column;
      label = HoverLabel(column, row, ws.units);
      ShowStatus(p, ws, label);
    }
    if (left == 0 && right == 0) continue;

    // The right button alone on a computed value shows how it was worked out. Nothing else
    // answers the right button there except the editor of the box it is written in, which
    // the left button still opens; with both buttons the press keeps today's meaning.
    std::int16_t computedId = 0, computedRow = 0;
    if (left == 0 && ComputedCellAt(column, row, computedId, computedRow)) {
      if (RightClickAlone(p, left, right)) {
        presentation::ShowWorking(p, ws, computedId, computedRow);
        continue;
      }
    }

    std::int16_t id = 0, r = 0;
    LabelToCell(label, id, r);

    // The right button alone on Print makes the kneeboard log; with the left button the
    // press keeps its meaning of printing the screen.
    if (id == kPrintBox && left == 0 && RightClickAlone(p, left, right)) {
      files::PrintKneeboard(p, ws, settings);
      continue;
    }

    if (id == worksheet::kName && r > 0) {
      EditCheckpoint(p, ws, r);
    } else if (id > worksheet::kName) {
      EditCell(p, ws, id, r);
    }

    switch (id) {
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
        RecalcRow(screen, ws, r);
        AllTotals(screen, ws);
        break;
      case worksheet::kFuel:
        RecalcRow(screen, ws, r);
        if (r == 0) {  // the fuel flow: every leg's fuel depends on it
          for (std::int16_t k = 1; k <= worksheet::kLegs; ++k) RecalcRow(screen, ws, k);
        }
        UpdateTotals(screen, ws, worksheet::kFuel);
        break;
      case worksheet::kFuelRem:
        if (r == 0) UpdateTotals(screen, ws, worksheet::kFuel);
        break;
      case kSaveBox:
        files::SaveWorksheet(p, ws);
        break;
      case kLoadBox:
        files::LoadWorksheet(p, ws);
        break;
      case kPrintBox:
        files::PrintLog(p);
        break;
      case kInfoBox:
        ShowInfo(p, ws);
        break;
      case kCalcBox:
        ToggleCalc(p, ws);
        break;
      case kTypeBox:
        NextAircraftType(p, ws);
        break;
      case kPressureHeading:
      case kTemperatureHeading:
      case kFuelHeading:
        SwitchUnit(p, ws, settings,
                   id == kPressureHeading      ? worksheet::UnitChoice::kPressure
                   : id == kTemperatureHeading ? worksheet::UnitChoice::kTemperature
                                               : worksheet::UnitChoice::kFuel);
        // The heading under the pointer now offers the way back.
        label = HoverLabel(column, row, ws.units);
        ShowStatus(p, ws, label);
        break;
      // Kept on purpose: Quit takes both buttons together; one does nothing.
      case kQuitBox:
        if (left != 0 && right != 0) return;
        break;
      default:
        break;
    }
  }
}

}  // namespace korvel::interaction
