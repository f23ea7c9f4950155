// Undo and redo: the history of steps, and putting back what a step changed with the screen
// following, so that the worksheet and its screen are exactly what they were.
#include "interaction/undo.h"

#include <array>
#include <utility>

#include "files/worksheet_files.h"
#include "interaction/main_loop.h"
#include "platform/mouse.h"
#include "presentation/cell_display.h"
#include "presentation/worksheet_layout.h"

namespace korvel::interaction {

// Snapshots of the worksheet are copied whole, paired as before and after in a history of two
// stacks, and put back difference by difference. A step moves between the stacks as it is undone
// or redone, and the caller hands its two states to the restoring code. That code touches only
// what differs between them and still differs in the worksheet, erasing the old value before
// storing and drawing the new one.
WorksheetState Capture(const worksheet::Worksheet& ws, bool darkCalc) {
  WorksheetState s;
  s.grid = ws.WorksheetGrid;
  s.names = ws.CheckpointNames;
  s.calcMode = ws.CalcMode;
  s.aircraftType = ws.AircraftType;
  s.tasEntered = ws.TasEntered;
  s.fileName = ws.CurrentFileName;
  s.darkCalc = darkCalc;
  s.cannotBeFlown = ws.WindExceedsTas;
  return s;
}

void UndoHistory::Record(std::string what, const WorksheetState& before,
                         const WorksheetState& after) {
  // A step without effect leaves the redo list intact, since the return comes before the clear.
  if (before == after) return;
  done_.push_back({std::move(what), before, after});
  // With 200 steps held, the 201st is appended and the oldest drops off the front.
  if (done_.size() > kDepth) done_.pop_front();
  undone_.clear();
}

const UndoStep* UndoHistory::Undo() {
  if (done_.empty()) return nullptr;
  undone_.push_back(std::move(done_.back()));
  done_.pop_back();
  // The pointer refers into the redo list, so it is good only until Redo takes this step back or
  // Record clears the list.
  return &undone_.back();
}

const UndoStep* UndoHistory::Redo() {
  if (undone_.empty()) return nullptr;
  // No depth check is needed: steps only move between the lists, and Record empties this one, so
  // together they never exceed kDepth.
  done_.push_back(std::move(undone_.back()));
  undone_.pop_back();
  return &done_.back();
}

void ShowAircraftTypeChange(presentation::Display& p, worksheet::Worksheet& ws, std::int16_t type) {
  presentation::SelectFace(p, 1, 12);
  presentation::SetPen(p, 285, 457);
  presentation::SetTextColor(p, 0);
  presentation::ShowAircraftType(p, ws);
  // The type changes between the two drawings: the first must still find the old name to paint it
  // over in colour 0.
  ws.AircraftType = type;
  presentation::SetPen(p, 285, 457);
  presentation::SetTextColor(p, 15);
  presentation::ShowAircraftType(p, ws);
}

// To undo, `from` is the step's after and `to` its before; to redo, the other way round.
void Restore(presentation::Display& p, platform::FileStore& store, worksheet::Worksheet& ws,
             bool& darkCalc, const WorksheetState& from, const WorksheetState& to) {
  platform::MouseHide(p.mouse, p.machine.host);
  presentation::ScreenCells screen(p, ws);
  // A leg that turns into one that cannot be flown, or back, shows its wind results in
  // another way: they are taken off as shown now and drawn the new way once all is back.
  std::array<bool, worksheet::kRows> turns{};
  for (std::int16_t r = 1; r <= worksheet::kLegs; ++r) {
    const auto k = static_cast<std::size_t>(r);
    turns[k] =
        from.cannotBeFlown[k] != to.cannotBeFlown[k] && ws.WindExceedsTas[k] != to.cannotBeFlown[k];
    if (!turns[k]) continue;
    for (const worksheet::ColumnId c : worksheet::kWindResults) {
      // This runs before the grid loop, while the cells still hold the values on the screen.
      screen.EraseCell(c, r, ws.Cell(c, r));
    }
  }
  for (int i = 0; i < worksheet::kCells; ++i) {
    const auto k = static_cast<std::size_t>(i);
    float& cell = ws.WorksheetGrid[k];
    // If a step changed a cell from 5 to 7, undoing it writes 5 even when the cell now holds 9; a
    // cell the step left alone keeps its present value.
    if (from.grid[k] == to.grid[k] || cell == to.grid[k]) continue;
    const auto c = static_cast<std::int16_t>(i % worksheet::kColumns);
    const auto r = static_cast<std::int16_t>(i / worksheet::kColumns);
    const bool shown = c != worksheet::kName && worksheet::IsShownCell(c, r) &&
                       !(turns[static_cast<std::size_t>(r)] && worksheet::IsWindResult(c));
    if (shown) screen.EraseCell(c, r, cell);
    cell = to.grid[k];
    if (shown) screen.DrawCell(c, r, cell);
  }
  for (std::int16_t r = 1; r <= worksheet::kLegs; ++r) {
    const auto k = static_cast<std::size_t>(r);
    if (!turns[k]) continue;
    // The flag is set before the drawing, so that the results appear in the new way.
    ws.WindExceedsTas[k] = to.cannotBeFlown[k];
    for (const worksheet::ColumnId c : worksheet::kWindResults) {
      screen.DrawCell(c, r, ws.Cell(c, r));
    }
  }
  for (std::int16_t n = 1; n <= worksheet::kNames; ++n) {
    const auto k = static_cast<std::size_t>(n - 1);
    if (from.names[k] == to.names[k] || ws.CheckpointNames[k] == to.names[k]) continue;
    presentation::ShowCell(p, ws, worksheet::kName, n, presentation::Ink::kErase);
    ws.CheckpointNames[k] = to.names[k];
    presentation::ShowCell(p, ws, worksheet::kName, n, presentation::Ink::kDraw);
  }
  if (from.calcMode != to.calcMode) ws.CalcMode = to.calcMode;
  if (from.darkCalc != to.darkCalc && darkCalc != to.darkCalc) {
    presentation::DrawCalcCaption(p, to.darkCalc ? 2 : 14);
    darkCalc = to.darkCalc;
  }
  if (from.tasEntered != to.tasEntered) ws.TasEntered = to.tasEntered;
  if (from.fileName != to.fileName && ws.CurrentFileName != to.fileName) {
    ws.CurrentFileName = to.fileName;
    files::ShowFileName(p.machine, ws);
  }
  platform::MouseShow(p.mouse, p.machine.host);
  if (from.aircraftType != to.aircraftType && ws.AircraftType != to.aircraftType) {
    platform::MouseHide(p.mouse, p.machine.host);
    // The worksheet takes the type before the file is written, so a failed write shows a message
    // but does not undo the change.
    ShowAircraftTypeChange(p, ws, to.aircraftType);
    platform::MouseShow(p.mouse, p.machine.host);
    // The type is kept for the next run as the Type box keeps it.
    if (!files::WriteAircraftTypeFile(store, ws)) {
      platform::MouseHide(p.mouse, p.machine.host);
      files::ShowFileMessage(p, "Not saved");
      platform::MouseShow(p.mouse, p.machine.host);
    }
  }
}

}  // namespace korvel::interaction
