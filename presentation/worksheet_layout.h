// The navigation-log screen below the title band: grid, headings, boxes, values, names,
// totals strip and command boxes.
#pragma once

#include "presentation/text.h"
#include "worksheet/model.h"

namespace korvel::presentation {

// Expects the area below the title band cleared and text direction 0.
void DrawWorksheet(Display& p, const worksheet::Worksheet& ws);
// The name of AircraftType at the pen, in the current font and colour; a type outside 1..4
// draws nothing.
void ShowAircraftType(Display& p, const worksheet::Worksheet& ws);

}  // namespace korvel::presentation
