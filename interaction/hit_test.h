// What the pointer is on: the item label of a pointer cell, and a label back to a cell.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "worksheet/units.h"

namespace korvel::interaction {

// The ids LabelToCell gives the seven command boxes (column ids are 0..22).
inline constexpr std::int16_t kSaveBox = -1;
inline constexpr std::int16_t kLoadBox = -2;
inline constexpr std::int16_t kPrintBox = -3;
inline constexpr std::int16_t kInfoBox = -4;
inline constexpr std::int16_t kCalcBox = -5;
inline constexpr std::int16_t kTypeBox = -6;
inline constexpr std::int16_t kQuitBox = -7;
// The headings of the columns with a unit choice: a click switches that unit.
inline constexpr std::int16_t kPressureHeading = -8;
inline constexpr std::int16_t kTemperatureHeading = -9;
inline constexpr std::int16_t kFuelHeading = -10;

// ItemLabel of pointer cell (column 1..80, row 1..60) in the US units; "" on nothing
// clickable.
std::string HoverLabel(std::int16_t column, std::int16_t row);
// The computed value written at pointer cell (column, row): its column id and row (0 for
// the totals). False where no computed value is written, input cells included.
bool ComputedCellAt(std::int16_t column, std::int16_t row, std::int16_t& id, std::int16_t& r);
// id: 1..22 a column, 0 a check point name or nothing, -1..-7 a command; row as labelled.
// The same in the units shown: a converted column's cells name their unit ("QNH hPa 3",
// "Temp \xF8" "C 3", "Fuel L 3", "L/h", "Tot Fuel L"), and the headings of the columns with a
// unit choice say what a click on them does ("Use hPa", "Use \xF8" "F", "Use litres").
std::string HoverLabel(std::int16_t column, std::int16_t row, const worksheet::Units& units);
// id: 1..22 a column, 0 a check point name or nothing, -1..-7 a command, -8..-10 a unit
// heading; row as labelled.
void LabelToCell(std::string_view label, std::int16_t& id, std::int16_t& row);
// The field that a press at framebuffer pixel (x, y) of the worksheet opens: a number for an
// entry cell, text for a check point name and for Save and Load (their file name prompt),
// kNone elsewhere. Asked by a host that must bring up its on-screen keyboard within the tap.
platform::FieldKind FieldUnder(int x, int y);

}  // namespace korvel::interaction
