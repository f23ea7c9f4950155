// The working of the worksheet's arithmetic: the named intermediates that the leg
// calculation, the climb tables and the totals write down as they compute, when asked to, so
// that a page can show how a value came about without computing it a second time.
#pragma once

#include <array>

#include "worksheet/model.h"

namespace korvel::worksheet {

// The density altitude factor (DensityFactor). All singles, as the calculation holds them.
struct DensityWorking {
  bool valid = false;   // false: the formula has no value here, and the factor is 0
  float standardK = 0;  // 288.16 - PA x 0.001981: the standard temperature at PA, kelvin
  float theta = 0;      // standardK / 288.16
  float delta = 0;      // theta ^ 5.2563, the pressure ratio
  float sigma = 0;      // delta / (T + 273.16) x 288.16, the density ratio
  float factor = 0;     // 1 - sigma ^ 0.235
};

// The airspeed ratio of CasFromTas and TasFromCas.
struct AirspeedWorking {
  bool valid = false;  // false: no ratio here, and the airspeed derived is 0
  float exponent = 0;  // x = PA / (63691.776 - PA x 0.2190731712)
  float ratio = 0;     // k = sqrt((T + 273.16) x 10^x / 288)
};

// WindTriangle.
struct WindWorking {
  // kWindExceedsTas: the cross wind is at or above the TAS, or the head wind leaves no
  // ground speed along the course; the leg cannot be flown.
  enum class Solution { kNoAirspeed, kNoWind, kWindExceedsTas, kSolved };
  Solution solution = Solution::kSolved;
  float angle = 0;                // a = WD - 180 - TC, degrees
  float crosswind = 0;            // sin(a / 57.3) x WV, knots (positive from the left)
  float ratio = 0;                // A = sin(a / 57.3) x WV / TAS: crosswind over TAS
  float arcsine = 0;              // B = asin(A), radians
  float headingUnrounded = 0;     // TC - B x 57.3
  float correctionUnrounded = 0;  // B x -57.3
  float correction = 0;           // rounded, halves away from zero
  bool headingWrapped = false;    // the heading was below 0 and 360 was added
  float headingBeforeRounding = 0;
  float groundX = 0;  // east component of the ground vector, knots
  float groundY = 0;  // north component
  float groundUnrounded = 0;
  float ground = 0;
  float heading = 0;
};

// One table's reading at the field and at cruise: entries i and j and the interpolation.
struct TableReading {
  float fieldLow = 0, fieldHigh = 0, atField = 0;
  float cruiseLow = 0, cruiseHigh = 0, atCruise = 0;
};

struct IndexWorking {
  float altitude = 0;  // the altitude the table is read at, feet
  int i = 0, j = 0;    // entries at i and j thousand feet
  float f = 0;         // the fraction between them
};

// ClimbPerformance.
struct ClimbWorking {
  bool supported = false;  // the type has tables
  bool withinTables = false;
  bool densityTables = false;  // read at density altitude (the Piper types)
  float height = 0;            // K, thousands of feet
  float cruiseF = 0, fieldF = 0, fieldC = 0;
  IndexWorking field, cruise;
  TableReading speed, time, fuel, distance;
  float tableTime = 0, tableFuel = 0, tableDistance = 0;  // before allowance and correction
  float allowance = 0;                                    // gallons added
  float excess = 0;      // cruise temperature above the 15 C standard
  float correction = 1;  // the factor applied to time, fuel and distance
  bool corrected = false;
  // The field (or the cruise) reads below the tables' first row: the climb of the same
  // height from that row was read, and this was the field's reading, feet.
  bool fromFirstRow = false;
  float fieldBelowTables = 0;
};

// RecalcRow for one leg. Inputs as read, each result as it was passed to SetCell ("raw")
// and as the cell then held it.
struct LegWorking {
  bool computed = false;  // RecalcRow ran (CalcMode on, a leg row)
  float indAlt = 0, altSet = 0, tempF = 0;
  float pa = 0, tempC = 0;
  bool noAltitude = false;  // indicated altitude 0: PA and the factor are 0
  DensityWorking density;
  float densityRaw = 0;
  bool climb = false;
  bool tasEntered = false;
  float airspeedIn = 0;  // the typed airspeed the other is derived from
  AirspeedWorking airspeed;
  float airspeedRaw = 0;
  // The climb leg.
  float elevation = 0, fieldPa = 0;
  ClimbWorking climbTables;
  bool climbFigures = false;
  float climbSpeed = 0, climbTime = 0, climbFuel = 0, climbDistance = 0;
  float meanAltitude = 0;
  AirspeedWorking climbAirspeed;
  float averageSpeed = 0;
  // The wind triangle and the headings.
  float windDir = 0, windVel = 0, trueCourse = 0, trueAirspeed = 0;
  WindWorking wind;
  float th = 0, magVar = 0, mhRaw = 0, mh = 0, magDev = 0, hdgRaw = 0;
  // Time and fuel.
  float legDist = 0, gs = 0, eteRaw = 0, ete = 0, flow = 0, fuelRaw = 0;
};

// UpdateTotals: the terms in row order, the running sum and the remainder after each.
struct TotalsWorking {
  std::array<float, kRows> term{};     // index k: leg k's value (index 0 unused)
  std::array<float, kRows> running{};  // the sum up to and with leg k
  float sum = 0;                       // the sum of a total, before it is stored
  float start = 0;                     // what a remainder counts down from
  std::array<float, kRows> after{};    // the remainder after leg k
};

}  // namespace korvel::worksheet
