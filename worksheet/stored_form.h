// The stored form of a cell: what a value becomes when it enters a shown cell, so that the cell
// holds exactly what its text says.
#pragma once

#include <cstdint>

#include "worksheet/units.h"

namespace korvel::worksheet {

// The form cell (c, r), c = 1..22, holds for the value `cell`: the value read
// back from its 7-digit text (ClearMark reads as 0), then the column's whole number or
// multiple of 0.1 or 0.01. Pure. A column id outside 1..22 gives 0.
float StoredForm(std::int16_t c, std::int16_t r, float cell);
// The same in the units the pilot chose. A column shown converted keeps the file value of
// its shown figure (1013 hPa is held as the single nearest 1013 / 33.8638866667 inches), so
// the figure comes back unchanged after every store, save and load; ClearMark becomes the
// file value of 0 in the shown unit. A value without a sensible figure in that unit is kept
// as its 7-digit text reads, neither wrapped nor clipped.
float StoredForm(std::int16_t c, std::int16_t r, float cell, const Units& units);

}  // namespace korvel::worksheet
