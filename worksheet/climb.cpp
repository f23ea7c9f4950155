// Climb performance tables.
#include "worksheet/climb.h"

namespace korvel::worksheet {

void ClimbPerformance(float, float, float, float, float&, float&, float&, float&) {}

}  // namespace korvel::worksheet
