// Hit testing.
#include "interaction/hit_test.h"

namespace korvel::interaction {

std::string HoverLabel(std::int16_t, std::int16_t) { return ""; }
void LabelToCell(std::string_view, std::int16_t& id, std::int16_t& row) { id = row = 0; }

}  // namespace korvel::interaction
