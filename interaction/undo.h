// Undo and redo of the changes the pilot makes to the worksheet: each step keeps what the
// worksheet was before and after, and puts back only what that step changed, with the
// screen following cell by cell.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "platform/file_store.h"
#include "presentation/text.h"
#include "worksheet/model.h"

namespace korvel::interaction {

// What a step can change: the grid, the names, the settings it switches and the worksheet's
// name, and whether the Calc caption is drawn dark (the caption is yellow after a Load).
struct WorksheetState {
  std::array<float, worksheet::kCells> grid{};
  std::array<std::array<char, worksheet::kNameLength>, worksheet::kNames> names{};
  std::int16_t calcMode = 0;
  std::int16_t aircraftType = 0;
  std::int16_t tasEntered = 0;
  std::string fileName;
  bool darkCalc = false;
  std::array<bool, worksheet::kRows> cannotBeFlown{};
  friend bool operator==(const WorksheetState&, const WorksheetState&) = default;
};
WorksheetState Capture(const worksheet::Worksheet& ws, bool darkCalc);

struct UndoStep {
  std::string what;  // "TC 2", "Load": what the status line names
  WorksheetState before;
  WorksheetState after;
};

// The steps done and undone. Keeps the last kDepth steps; a new step clears the redo list.
class UndoHistory {
 public:
  static constexpr std::size_t kDepth = 200;
  // Records a step unless it changed nothing.
  void Record(std::string what, const WorksheetState& before, const WorksheetState& after);
  // The step to undo (moved to the redo list), or nullptr.
  const UndoStep* Undo();
  const UndoStep* Redo();

 private:
  std::deque<UndoStep> done_;
  std::deque<UndoStep> undone_;
};

// Puts back into `ws` what changed between `from` and `to`, as `to` has it, erasing and
// drawing each changed cell and name; the Calc caption, the aircraft name and the file name
// in the status area follow. Everything else (a Save, a unit switch) stays as it is now.
// Draws the aircraft name of `type` over the old one and makes it the worksheet's type.
void ShowAircraftTypeChange(presentation::Display& p, worksheet::Worksheet& ws, std::int16_t type);

void Restore(presentation::Display& p, platform::FileStore& store, worksheet::Worksheet& ws,
             bool& darkCalc, const WorksheetState& from, const WorksheetState& to);

}  // namespace korvel::interaction
