// The stored form of a cell: what a value becomes when it enters a shown cell, so that the cell
// holds exactly what its text says.
#pragma once

#include <cstdint>

namespace korvel::worksheet {

// The form cell (c, r), c = 1..22, holds for the value `cell`: the value read
// back from its 7-digit text (ClearMark reads as 0), then the column's whole number or
// multiple of 0.1 or 0.01. Pure. A column id outside 1..22 gives 0.
float StoredForm(std::int16_t c, std::int16_t r, float cell);

}  // namespace korvel::worksheet
