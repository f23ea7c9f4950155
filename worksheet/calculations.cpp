// Leg calculations: the arithmetic of one row, the airspeed conversions, the wind triangle and
// the whole-worksheet recompute. Every named value is a single; each expression is evaluated
// in double and rounded to a single where it is assigned.
#include "worksheet/calculations.h"

#include <cmath>
#include <limits>
#include <string>

#include "worksheet/climb.h"
#include "worksheet/model.h"
#include "worksheet/number_format.h"
#include "worksheet/totals.h"

namespace korvel::worksheet {

namespace {

constexpr double D(float f) { return static_cast<double>(f); }
// Every assignment to a single in the formulas: short, because every line uses it.
float F(double d) { return SingleOrInfinity(d); }

// The airspeed ratio k: the square root of the ratio of standard sea-level density to the
// density at pa and tempC (Celsius). Returns false where it has no value: at or above the pressure
// altitude where the approximation's divisor reaches zero (about 290,700 ft), at or below
// absolute zero, or where 10^x leaves the single range. The airspeed derived there is 0,
// like any airspeed without a value, so the cell stays finite and usable.
bool AirspeedRatio(float pa, float tempC, float& k, AirspeedWorking* working) {
  const double divisor = 63691.776 - D(pa) * 0.2190731712;
  if (!(divisor > 0)) return false;
  const float x = F(D(pa) / divisor);
  if (working != nullptr) working->exponent = x;
  // Kept on purpose: 273.16 K, and 288 K here where the density altitude uses 288.16 K.
  const double radicand = (D(tempC) + D(273.16f)) * std::pow(D(10.0f), D(x)) / D(288.0f);
  if (!(radicand > 0) || !std::isfinite(radicand)) return false;
  k = F(std::sqrt(radicand));
  const bool valid = std::isfinite(k) && k > 0;
  if (working != nullptr) {
    working->valid = valid;
    working->ratio = k;
  }
  return valid;
}

}  // namespace

bool DensityFactor(float pa, float tempC, float& factor, DensityWorking* working) {
  factor = 0.0f;
  DensityWorking unused;
  DensityWorking& w = working != nullptr ? *working : unused;
  w = DensityWorking{};
  w.standardK = F(D(288.16f) - D(pa) * D(0.001981f));
  // theta <= 0 (pressure altitude of 288.16 / 0.001981 ft, about 145,460 ft, or more) or a
  // kelvin temperature <= 0 leaves the formula without a value. The factor is then 0, so
  // the density altitude reads 0, as it does for a leg without an altitude: a finite value
  // that marks "none" rather than a number that looks like a real altitude.
  const float theta = F((D(288.16f) - D(pa) * D(0.001981f)) / D(288.16f));
  w.theta = theta;
  if (!(theta > 0)) return false;
  const double kelvin = D(tempC) + D(273.16f);
  if (!(kelvin > 0)) return false;
  const float delta = F(std::pow(D(theta), D(5.2563f)));
  const float sigma = F(D(delta) / kelvin * D(288.16f));
  w.delta = delta;
  w.sigma = sigma;
  if (!(sigma > 0) || !std::isfinite(sigma)) return false;
  const float f = F(1.0 - std::pow(D(sigma), D(0.235f)));
  if (!std::isfinite(f)) return false;
  factor = f;
  w.factor = f;
  w.valid = true;
  return true;
}

namespace {

// The other airspeed of `speed` at pa and tempC: the true airspeed is the calibrated one times
// the airspeed ratio. 0 without a speed, without a ratio, or beyond the single range.
float OtherAirspeed(float speed, bool toTrue, float pa, float tempC, AirspeedWorking* working) {
  if (working != nullptr) *working = AirspeedWorking{};
  if (speed == 0) return 0.0f;
  float k = 0.0f;
  if (!AirspeedRatio(pa, tempC, k, working)) return 0.0f;
  const float result = toTrue ? F(D(k) * D(speed)) : F(D(speed) / D(k));
  return std::isfinite(result) ? result : 0.0f;
}

}  // namespace

void CasFromTas(float tas, float pa, float tempC, float& cas, AirspeedWorking* working) {
  cas = OtherAirspeed(tas, false, pa, tempC, working);
}

void TasFromCas(float cas, float pa, float tempC, float& tas, AirspeedWorking* working) {
  tas = OtherAirspeed(cas, true, pa, tempC, working);
}

void WindTriangle(float wd, float wv, float tc, float tas, float& gs, float& th, float& wca,
                  WindWorking* working) {
  WindWorking unused;
  WindWorking& w = working != nullptr ? *working : unused;
  w = WindWorking{};
  // No ground speed and the still-air heading, and why.
  const auto noGround = [&](WindWorking::Solution why) {
    gs = 0.0f;
    th = tc;
    wca = 0.0f;
    w.solution = why;
    w.heading = th;
  };
  if (tas == 0) {
    noGround(WindWorking::Solution::kNoAirspeed);
    return;
  }
  if (wv == 0) {
    gs = tas;
    th = tc;
    wca = 0.0f;
    w.solution = WindWorking::Solution::kNoWind;
    w.heading = th;
    w.ground = gs;
    return;
  }
  const float a = F(D(wd) - D(180.0f) - D(tc));
  const float A = F(std::sin(D(a) / D(57.3f)) * D(wv) / D(tas));
  {
    // A wind the aircraft cannot fly against: a cross wind of the TAS or more has no
    // correction angle at all, and a head wind that leaves nothing along the course only
    // gives the length of a ground vector pointing backwards. Such a leg gets no ground
    // speed (so no time or fuel as if it could be flown) and no heading as a solution.
    const double cross = std::sin(D(a) / D(57.3f)) * D(wv);
    const double tail = std::cos(D(a) / D(57.3f)) * D(wv);
    const bool noCorrection = !std::isfinite(A) || std::fabs(D(A)) >= 1.0;
    if (noCorrection || std::sqrt(D(tas) * D(tas) - cross * cross) + tail <= 0) {
      noGround(WindWorking::Solution::kWindExceedsTas);
      w.angle = a;
      w.crosswind = F(cross);
      w.ratio = A;
      return;
    }
  }
  float B = 0.0f;
  const double root = std::sqrt(std::fabs(1.0 - D(A) * D(A)));
  if (!std::isfinite(A)) {
    // A crosswind beyond any bound: the limit of the formula as |A| grows, atan(+-1).
    B = F(std::atan(A > 0 ? 1.0 : -1.0));
  } else if (root == 0) {
    // |A| = 1: the divisor is zero. The formula is the arcsine of A, whose value there is
    // +-90 degrees, so that limit is used.
    B = F(std::atan2(D(A), 0.0));
  } else {
    B = F(std::atan(D(A) / root));
  }
  float trueHeading = F(D(tc) - D(B) * D(57.3f));
  float correction = F(D(B) * -D(57.3f));
  w.angle = a;
  // Only written down: the calculation forms the ratio A in one expression.
  w.crosswind = F(std::sin(D(a) / D(57.3f)) * D(wv));
  w.ratio = A;
  w.arcsine = B;
  w.headingUnrounded = trueHeading;
  w.correctionUnrounded = correction;
  // Kept on purpose: WCA and TH are rounded apart, so TH need not be TC plus the shown WCA.
  correction = correction >= 0 ? F(std::floor(D(correction) + 0.5))
                               : F(-std::floor(std::fabs(D(correction)) + 0.5));
  w.correction = correction;
  w.headingWrapped = trueHeading < 0;
  if (trueHeading < 0) trueHeading = F(D(trueHeading) + 360.0);
  w.headingBeforeRounding = trueHeading;
  const float x = F(std::sin(D(trueHeading) / D(57.3f)) * D(tas) +
                    std::sin((D(wd) - 180.0) / D(57.3f)) * D(wv));
  const float y = F(std::cos(D(trueHeading) / D(57.3f)) * D(tas) +
                    std::cos((D(wd) - 180.0) / D(57.3f)) * D(wv));
  float groundSpeed = F(std::sqrt(D(x) * D(x) + D(y) * D(y)));
  w.groundX = x;
  w.groundY = y;
  w.groundUnrounded = groundSpeed;
  groundSpeed = F(std::floor(D(groundSpeed) + 0.5));
  if (groundSpeed <= 0) {
    // Less than half a knot along the course (a cross wind at the TAS, which 57.3 degrees
    // to the radian puts a hair below it): no more a leg to fly than one into a stronger
    // wind, and a heading some 90 degrees off the course with no time for the leg.
    noGround(WindWorking::Solution::kWindExceedsTas);
    return;
  }
  trueHeading = F(std::floor(D(trueHeading) + 0.5));
  w.ground = groundSpeed;
  w.heading = trueHeading;
  gs = groundSpeed;
  th = trueHeading;
  wca = correction;
}

void RecalcRow(CellChanges& changes, Worksheet& ws, std::int16_t row, LegWorking* working) {
  LegWorking unused;
  LegWorking& w = working != nullptr ? *working : unused;
  w = LegWorking{};
  // Kept on purpose: with Calc off only the per-leg formulas stop; the totals still follow.
  if (row <= 0 || row > kLegs || ws.CalcMode == 0) return;
  w.computed = true;
  const std::int16_t r = row;
  const auto cell = [&ws, r](int c) { return D(ws.Cell(c, r)); };

  w.indAlt = ws.Cell(kIndAlt, r);
  w.altSet = ws.Cell(kAltSet, r);
  w.tempF = ws.Cell(kTemp, r);
  float pa = F((D(29.92f) - cell(kAltSet)) * 1000.0 + cell(kIndAlt));
  const float tempC = F((cell(kTemp) - 32.0) * D(0.5555556f));
  float factor = 0.0f;
  DensityFactor(pa, tempC, factor, &w.density);  // no value: factor 0, density altitude 0
  if (ws.Cell(kIndAlt, r) == 0) {
    pa = 0.0f;
    factor = 0.0f;
    w.noAltitude = true;
  }
  w.pa = pa;
  w.tempC = tempC;
  w.densityRaw = F(D(factor) * 145426.0);
  SetCell(changes, ws, kPresAlt, r, pa);
  SetCell(changes, ws, kDensAlt, r, w.densityRaw);

  const std::string name1 = ws.Name(1);
  const bool climb = r == 1 && name1[0] == '/';
  w.climb = climb;
  w.tasEntered = ws.TasEntered != 0 && !climb;

  if (ws.TasEntered != 0 && !climb) {
    float cas = 0.0f;
    w.airspeedIn = ws.Cell(kTas, r);
    CasFromTas(ws.Cell(kTas, r), pa, tempC, cas, &w.airspeed);
    w.airspeedRaw = cas;
    SetCell(changes, ws, kCas, r, cas);
  } else {
    float tas = 0.0f;
    w.airspeedIn = ws.Cell(kCas, r);
    TasFromCas(ws.Cell(kCas, r), pa, tempC, tas, &w.airspeed);
    w.airspeedRaw = tas;
    SetCell(changes, ws, kTas, r, tas);
  }

  // The wind triangle's results, then the magnetic and compass headings from the true one.
  // A leg that can no longer be flown, or can again, shows those cells in another way: each
  // is taken off as it was shown, the new figures are stored, and all are drawn the new way.
  const auto headings = [&](float gs, float th, float wca) {
    const bool cannot = w.wind.solution == WindWorking::Solution::kWindExceedsTas;
    bool& marked = ws.WindExceedsTas[static_cast<std::size_t>(r)];
    const bool turns = marked != cannot;
    NoCellChanges unseen;
    CellChanges& follow = turns ? static_cast<CellChanges&>(unseen) : changes;
    if (turns) {
      for (const ColumnId c : kWindResults) changes.EraseCell(c, r, ws.Cell(c, r));
    }
    SetCell(follow, ws, kTh, r, th);
    SetCell(follow, ws, kEstGs, r, gs);
    SetCell(follow, ws, kWca, r, wca);
    w.th = ws.Cell(kTh, r);
    w.magVar = ws.Cell(kMagVar, r);
    w.mhRaw = F(cell(kTh) + cell(kMagVar));
    SetCell(follow, ws, kMh, r, w.mhRaw);
    w.mh = ws.Cell(kMh, r);
    w.magDev = ws.Cell(kMagDev, r);
    w.hdgRaw = F(cell(kMh) + cell(kMagDev));
    SetCell(follow, ws, kHdg, r, w.hdgRaw);
    if (turns) {
      marked = cannot;
      for (const ColumnId c : kWindResults) changes.DrawCell(c, r, ws.Cell(c, r));
    }
  };
  w.windDir = ws.Cell(kWindDir, r);
  w.windVel = ws.Cell(kWindVel, r);
  w.trueCourse = ws.Cell(kTc, r);

  if (climb) {
    // The field elevation: the rest of name 1 read as a number, held to the single range.
    const float e = ToSingle(NumberValue(name1.substr(1)));
    const float fpa = F((D(29.92f) - D(ws.Cell(kAltSet, 1))) * 1000.0 + D(e));
    w.elevation = e;
    w.fieldPa = fpa;
    float speed = 0.0f, time = 0.0f, fuel = 0.0f, distance = 0.0f;
    ClimbPerformance(static_cast<float>(ws.AircraftType), fpa, pa, tempC, speed, time, fuel,
                     distance, &w.climbTables);
    // A zero among the results means the tables have no climb for these altitudes (above
    // their top, no aircraft type, or no height to climb). The climb's own figures then
    // read 0 rather than keep those of an earlier altitude as if they were current; the
    // pilot's entries are left alone, and the totals follow the zeros.
    const bool figures = time != 0 && fuel != 0 && distance != 0 && speed != 0;
    if (!figures) speed = time = fuel = distance = 0.0f;
    w.climbFigures = figures;
    w.climbSpeed = speed;
    w.climbTime = time;
    w.climbFuel = fuel;
    w.climbDistance = distance;
    SetCell(changes, ws, kCas, 1, speed);
    float tas = 0.0f;
    w.meanAltitude = F(D(fpa) + (D(pa) - D(fpa)) / 2.0);
    w.airspeedIn = ws.Cell(kCas, 1);
    TasFromCas(ws.Cell(kCas, 1), w.meanAltitude, tempC, tas, &w.climbAirspeed);
    w.airspeedRaw = tas;
    SetCell(changes, ws, kTas, r, tas);
    SetCell(changes, ws, kEte, 1, time);
    SetCell(changes, ws, kFuel, 1, fuel);
    SetCell(changes, ws, kLegDist, 1, distance);
    // The wind triangle of the climb flies the average speed of the climb: the tables'
    // still-air distance over the climb time, not the TAS cell. Without figures there is no
    // such speed, and the triangle gives the still-air heading and no ground speed.
    float gs = 0.0f, th = 0.0f, wca = 0.0f;
    w.averageSpeed = figures ? F(D(distance) / D(time) * 60.0) : 0.0f;
    w.trueAirspeed = w.averageSpeed;
    WindTriangle(ws.Cell(kWindDir, 1), ws.Cell(kWindVel, 1), ws.Cell(kTc, 1), w.averageSpeed, gs,
                 th, wca, &w.wind);
    headings(gs, th, wca);
    w.ete = ws.Cell(kEte, 1);
  } else {
    float gs = 0.0f, th = 0.0f, wca = 0.0f;
    w.trueAirspeed = ws.Cell(kTas, r);
    WindTriangle(ws.Cell(kWindDir, r), ws.Cell(kWindVel, r), ws.Cell(kTc, r), ws.Cell(kTas, r), gs,
                 th, wca, &w.wind);
    headings(gs, th, wca);
    w.legDist = ws.Cell(kLegDist, r);
    w.gs = ws.Cell(kEstGs, r);
    w.eteRaw = ws.Cell(kEstGs, r) != 0 ? F(cell(kLegDist) / cell(kEstGs) * 60.0) : 0.0f;
    SetCell(changes, ws, kEte, r, w.eteRaw);
    w.ete = ws.Cell(kEte, r);
    w.flow = ws.Cell(kFuel, 0);
    w.fuelRaw = ws.Cell(kFuel, 0) != 0 ? F(cell(kEte) * D(ws.Cell(kFuel, 0)) / 60.0) : 0.0f;
    SetCell(changes, ws, kFuel, r, w.fuelRaw);
  }

  float total = 0.0f;
  for (int k = 1; k <= kLegs; ++k) total = F(D(total) + D(ws.Cell(kEte, k)));
  SetCell(changes, ws, kEte, 0, total);
}

void RecalcAll(CellChanges& changes, Worksheet& ws) {
  for (std::int16_t k = 1; k <= kLegs; ++k) RecalcRow(changes, ws, k);
  UpdateTotals(changes, ws, kLegDist);
  UpdateTotals(changes, ws, kFuel);
  UpdateTotals(changes, ws, kEte);
}

}  // namespace korvel::worksheet
