// Leg calculations.
#include "worksheet/calculations.h"

#include "app/program.h"

namespace korvel::worksheet {

void RecalcRow(Program&, std::int16_t) {}
void CasFromTas(float, float, float, float&) {}
void TasFromCas(float, float, float, float&) {}
void WindTriangle(float, float, float, float, float&, float&, float&) {}
void RecalcAll(Program&) {}

}  // namespace korvel::worksheet
