// Navigation arithmetic of one leg: pressure and density altitude, airspeed conversion, the
// wind triangle, headings, time and fuel, the climb leg, and the whole-worksheet recompute.
#pragma once

#include <cstdint>

#include "worksheet/model.h"
#include "worksheet/totals.h"
#include "worksheet/working.h"

namespace korvel::worksheet {

// Recomputes leg `row` (1..11) through SetCell; nothing while CalcMode is 0. With `working`,
// every named intermediate is written down there as it is computed.
void RecalcRow(CellChanges& changes, Worksheet& ws, std::int16_t row,
               LegWorking* working = nullptr);
// cas from tas at pressure altitude pa (feet) and temperature tempC (Celsius).
void CasFromTas(float tas, float pa, float tempC, float& cas, AirspeedWorking* working = nullptr);
void TasFromCas(float cas, float pa, float tempC, float& tas, AirspeedWorking* working = nullptr);
// Wind from wd at wv knots, true course tc, true airspeed tas -> gs, th, wca.
void WindTriangle(float wd, float wv, float tc, float tas, float& gs, float& th, float& wca,
                  WindWorking* working = nullptr);
// Legs 1..11, then the totals.
void RecalcAll(CellChanges& changes, Worksheet& ws);

// The density altitude factor 1 - sigma^0.235 of the standard atmosphere at pressure
// altitude pa (feet) and temperature tempC (Celsius), so that the density altitude is
// factor x 145426. Returns false, with factor 0, where the formula has no value.
bool DensityFactor(float pa, float tempC, float& factor, DensityWorking* working = nullptr);

}  // namespace korvel::worksheet
