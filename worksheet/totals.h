// Storing computed values with a redraw, and the running totals and remainders.
#pragma once

#include <cstdint>

namespace korvel {
struct Program;
}

namespace korvel::worksheet {

// Stores v in cell (c, r) and redraws it, only when it differs from what the cell holds.
void SetCell(Program& p, std::int16_t c, std::int16_t r, float v);
// 13: total and remaining distance; 16: total time; 17: remaining fuel. Others: nothing.
void UpdateTotals(Program& p, std::int16_t c);

}  // namespace korvel::worksheet
