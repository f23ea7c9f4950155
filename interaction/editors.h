// The two editors: a number in the status-area field, and a check point name in place.
#pragma once

#include <cstdint>

namespace korvel {
struct Program;
}

namespace korvel::interaction {

// value: in, the cell's value; out, the typed number or ClearMark. Sets PropagateDown.
void EditNumber(Program& p, float& value);
// Edits check point name `row` (1..12) in place.
void EditName(Program& p, std::int16_t row);

}  // namespace korvel::interaction
