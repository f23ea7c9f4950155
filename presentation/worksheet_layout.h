// The navigation-log screen below the title band: grid, headings, boxes, values, names,
// totals strip and command boxes.
#pragma once

#include <cstdint>

#include "presentation/text.h"
#include "worksheet/model.h"
#include "worksheet/units.h"

namespace korvel::presentation {

// Expects the area below the title band cleared and text direction 0.
void DrawWorksheet(Display& p, const worksheet::Worksheet& ws);
// "Calc" in its box in `attribute`: 14 (yellow) while automatic calculation is on, 2 (the
// box's own colour, so it goes dark) while it is off. Called by the Calc command and by
// screens that redraw the worksheet and must show the mode as it is.
void DrawCalcCaption(Display& p, std::int16_t attribute);
// The heading of a column with a unit choice as `units` name it ("Temp \xF8" "F" or "Temp
// \xF8" "C"; "Alt" over "Set" or "QNH" over "hPa"; "GPH" and "Fuel" or "L/h" and "Fuel L"), in
// `colour`: 2 draws it, 15, the white of the heading boxes, erases it. Face 1 in the
// heading's size stays selected.
void DrawUnitHeading(Display& p, const worksheet::Units& units, worksheet::UnitChoice choice,
                     std::int16_t colour);
// The name of AircraftType at the pen, in the current font and colour; a type outside 1..4
// draws nothing.
void ShowAircraftType(Display& p, const worksheet::Worksheet& ws);

}  // namespace korvel::presentation
