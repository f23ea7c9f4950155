// SetCell and the running totals.
#include "worksheet/totals.h"

#include "app/program.h"

namespace korvel::worksheet {

void SetCell(Program&, std::int16_t, std::int16_t, float) {}
void UpdateTotals(Program&, std::int16_t) {}

}  // namespace korvel::worksheet
