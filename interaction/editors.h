// The two editors: a number in the status-area field, and a check point name in place.
#pragma once

#include <cstdint>

#include "presentation/text.h"
#include "worksheet/model.h"
#include "worksheet/units.h"

namespace korvel::interaction {

// value: in, the cell's value; out, the typed number or ClearMark. Sets PropagateDown.
void EditNumber(presentation::Display& p, worksheet::Worksheet& ws, float& value);
// The same under `rule`: a key whose text the rule could never take is ignored, and so is an
// ending (Enter, a click, Alt+A) while the text is outside the rule's range.
void EditNumber(presentation::Display& p, worksheet::Worksheet& ws, float& value,
                const worksheet::EntryRule& rule);
// Edits check point name `row` (1..12) in place.
void EditName(presentation::Display& p, worksheet::Worksheet& ws, std::int16_t row);

}  // namespace korvel::interaction
