// How values enter the grid, and the running totals and remainders.
//
// Every value enters a shown cell through one of the operations below, so the cell always holds
// its stored form (worksheet/stored_form.h): exactly what its text on the screen says, whether
// it was typed, computed, copied down or loaded. The worksheet never draws; it reports each
// change through CellChanges, and whoever follows it (the screen, a test's recording) draws.
#pragma once

#include <cstdint>

#include "worksheet/model.h"
#include "worksheet/working.h"

namespace korvel::worksheet {

// What the worksheet reports about each cell it changes, so that a screen can follow: the old
// text is erased while the cell still holds its old value, then the new value is stored, then
// the new text is drawn. The worksheet itself never draws.
class CellChanges {
 public:
  virtual ~CellChanges() = default;
  virtual void EraseCell(std::int16_t c, std::int16_t r, float old) = 0;
  virtual void DrawCell(std::int16_t c, std::int16_t r, float value) = 0;
};

// Changes nobody follows: for working a copy of the worksheet out, as a page or a check does.
class NoCellChanges final : public CellChanges {
 public:
  void EraseCell(std::int16_t, std::int16_t, float) override {}
  void DrawCell(std::int16_t, std::int16_t, float) override {}
};

// Stores v in cell (c, r), in its stored form, and reports the change, only when it differs
// from what the cell holds. How computed and copied-down values enter.
void SetCell(CellChanges& changes, Worksheet& ws, std::int16_t c, std::int16_t r, float v);

// A typed edit of cell (c, r), c = 1..22, in two halves around the editor, so that the cell is
// blank on the screen while the pilot types in the status field.
// OpenForEdit reports the erase of the cell's text and returns the value the editor starts from
// (the cell's stored form, or its figure in the unit the column is shown in).
float OpenForEdit(CellChanges& changes, Worksheet& ws, std::int16_t c, std::int16_t r);
// StoreTyped stores the typed value v in cell (c, r) in its stored form (ClearMark, an empty
// entry, stores 0); a figure of a converted unit is converted to the files' unit first and reports
// the draw of the new text. It draws even when the value is unchanged, because OpenForEdit took the
// old text off the screen. It does not recalculate: the caller runs what the edited column calls
// for.
void StoreTyped(CellChanges& changes, Worksheet& ws, std::int16_t c, std::int16_t r, float v);

// Every shown cell (IsShownCell) takes its stored form: for a grid that arrived whole, such as a
// loaded worksheet. The other row-0 cells are kept as they came.
void ApplyStoredForms(Worksheet& ws);
// 13: total and remaining distance; 16: total time; 17: remaining fuel. Others: nothing.
// With `working`, the terms and running values are written down there.
void UpdateTotals(CellChanges& changes, Worksheet& ws, std::int16_t c,
                  TotalsWorking* working = nullptr);

}  // namespace korvel::worksheet
