// Storing computed values, and the running totals and remainders.
#pragma once

#include <cstdint>

#include "worksheet/model.h"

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

// Stores v in cell (c, r), in its stored form, and reports the change, only when it differs
// from what the cell holds.
void SetCell(CellChanges& changes, Worksheet& ws, std::int16_t c, std::int16_t r, float v);
// 13: total and remaining distance; 16: total time; 17: remaining fuel. Others: nothing.
void UpdateTotals(CellChanges& changes, Worksheet& ws, std::int16_t c);

}  // namespace korvel::worksheet
