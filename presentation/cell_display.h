// Drawing and erasing one cell of the worksheet, with its value brought into displayed form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "presentation/text.h"
#include "worksheet/model.h"
#include "worksheet/totals.h"

namespace korvel::presentation {

// What a cell shows: its stored form, its text and the pen; no text for a column id outside
// 1..22.
struct CellForm {
  float stored = 0;
  std::string text;
  std::int16_t x = 0;
  std::int16_t y = 0;
};

// The displayed form of the value `cell` held in cell (c, r), c = 1..22: the value read back
// from its 7-digit text (ClearMark reads as 0), then the column's stored form, text and pen.
// Drawing and erasing share it, so an erase removes exactly what the draw showed. Pure: no
// drawing, no state.
CellForm ComputeCellForm(std::int16_t c, std::int16_t r, float cell);
// The text of cell (c, r) holding `cell`, without the blanks that place it in its box: what
// the log, the plan check and the working pages quote.
std::string ShownText(std::int16_t c, std::int16_t r, float cell);
// The same in the units the pilot chose: a column shown converted gives its stored form in
// that unit and the converted figure's text at the same pen ("1013", " 15\xF8C", " 40.0"), or
// its out-of-range form ("---") for a value without a sensible figure in that unit.
CellForm ComputeCellForm(std::int16_t c, std::int16_t r, float cell, const worksheet::Units& units);
// What a cell of a leg that cannot be flown carries beside its ground speed, as fuel
// remaining below zero carries " **"; its headings show "---".
inline constexpr std::string_view kCannotBeFlownMark = "**";
// Why such a leg shows no ground speed or heading, as the status area and the log say it.
inline constexpr std::string_view kCannotBeFlownReason = "wind exceeds TAS";
// The same for cell (c, r) of `ws` holding `cell`: in its units, and with the mark of a leg
// the wind will not let the aircraft fly (worksheet::Worksheet::CannotBeFlown). What the
// worksheet shows and what ShowCell draws.
CellForm ComputeCellForm(const worksheet::Worksheet& ws, std::int16_t c, std::int16_t r,
                         float cell);
// What cell (c, r) shows in the worksheet's chosen units, without the blanks that place it
// in its box (code page 437): the one text for every output that shows a cell's value (the
// CSV, the plan check, a printed log, the browser page). Name it with UnitSymbol.
std::string CellText(const worksheet::Worksheet& ws, std::int16_t c, std::int16_t r);
// Box colour a cell is erased with.
std::int16_t CellEraseColour(std::int16_t c, std::int16_t r);

// Check point name k (1..12) at its place, in the current face and colour, drawn only inside
// its band of the check point column: a name read from a file can be wider than the name
// editor lets one be typed, and must not run over the grid.
void DrawCheckpointName(Display& p, const worksheet::Worksheet& ws, std::int16_t k);

// What a cell's text is drawn with: its ink, or the colour of the box it stands in, which
// takes the text off again.
enum class Ink { kErase, kDraw };

// Draws or erases cell (c, r) as showing `value`; c = 0 is check point name r. Changes
// nothing in the worksheet.
void ShowCellValue(Display& p, const worksheet::Worksheet& ws, std::int16_t c, std::int16_t r,
                   float value, Ink ink);
// Draws or erases cell (c, r) as showing the value it holds; c = 0 is check point name r. Like all
// of the presentation it only reads the worksheet: a cell's stored form is the worksheet's business
// (worksheet/totals.h).
void ShowCell(Display& p, const worksheet::Worksheet& ws, std::int16_t c, std::int16_t r, Ink ink);

// The worksheet's cell changes followed on the screen: the old text erased, the new drawn.
// Hand it to the worksheet's operations: worksheet::RecalcRow(screen, ws, r).
class ScreenCells final : public worksheet::CellChanges {
 public:
  ScreenCells(Display& p, const worksheet::Worksheet& ws) : p_(p), ws_(ws) {}
  void EraseCell(std::int16_t c, std::int16_t r, float old) override {
    ShowCellValue(p_, ws_, c, r, old, Ink::kErase);
  }
  void DrawCell(std::int16_t c, std::int16_t r, float value) override {
    ShowCellValue(p_, ws_, c, r, value, Ink::kDraw);
  }

 private:
  Display& p_;
  const worksheet::Worksheet& ws_;
};

}  // namespace korvel::presentation
