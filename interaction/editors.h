// The two editors: a number in the status-area field, and a check point name in place.
#pragma once

#include <cstdint>
#include <string>

#include "presentation/text.h"
#include "worksheet/model.h"
#include "worksheet/units.h"

namespace korvel::interaction {

// How an editor was opened. By a click (the default), the keys typed while the click was
// held are dropped. From the keyboard no key is dropped: Enter opens the editor on the
// value as it is, and a typed character (`firstKey`) starts a new value with it.
struct EditOpening {
  bool fromKeyboard = false;
  std::string firstKey;
};

// How an edit ended: Enter, Alt+A (numbers only), or a click of either button.
enum class EditEnding { kEnter, kAltA, kClick };

// value: in, the cell's value; out, the typed number or ClearMark. `propagateDown` is the
// worksheet's copy-down switch: -1 when the edit ended with Alt+A, 0 otherwise.
EditEnding EditNumber(presentation::Display& p, std::int16_t& propagateDown, float& value);
// The same under `rule`: a key whose text the rule could never take is ignored, and so is an
// ending (Enter, a click, Alt+A) while the text is outside the rule's range.
EditEnding EditNumber(presentation::Display& p, std::int16_t& propagateDown, float& value,
                      const worksheet::EntryRule& rule, const EditOpening& opening = {});
// Edits check point name `row` (1..12) in place.
EditEnding EditName(presentation::Display& p, worksheet::Worksheet& ws, std::int16_t row,
                    const EditOpening& opening = {});

}  // namespace korvel::interaction
