// Cell display.
#include "presentation/cell_display.h"

#include "app/program.h"

namespace korvel::presentation {

CellForm ComputeCellForm(std::int16_t, std::int16_t, float, bool, std::int16_t) { return {}; }
std::int16_t CellEraseColour(std::int16_t, std::int16_t) { return 11; }
void ShowCell(Program&, std::int16_t, std::int16_t, std::int16_t) {}

}  // namespace korvel::presentation
