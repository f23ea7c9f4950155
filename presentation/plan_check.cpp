// The --check warnings: the wind against the airspeed, a ground speed of nothing or next to
// nothing, distances without an airspeed or fuel, legs with too little to work out or none
// between flown legs, an airspeed or altitude beyond the aircraft, an altimeter setting,
// temperature, variation or deviation outside the earth's range, fuel that runs out or into
// the reserve, and a climb beyond the aircraft's tables, without one, or read from their
// first row.
#include "presentation/plan_check.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

#include "platform/cp437.h"
#include "presentation/cell_display.h"
#include "worksheet/aircraft.h"
#include "worksheet/calculations.h"
#include "worksheet/model.h"
#include "worksheet/number_format.h"
#include "worksheet/totals.h"
#include "worksheet/units.h"
#include "worksheet/working.h"

namespace korvel::presentation {
namespace {

using worksheet::Worksheet;
namespace ws_ = worksheet;

// Altimeter settings seen at the surface, inches of mercury.
constexpr double kLowestAltimeter = 27.5;
constexpr double kHighestAltimeter = 31.5;
// Outside air temperatures met in flight, degrees Fahrenheit.
constexpr double kColdestTemperature = -60;
constexpr double kWarmestTemperature = 130;
// The day VFR fuel reserve: 30 minutes at the planned fuel flow.
constexpr double kReserveHours = 0.5;
// Magnetic variation and compass deviation met in practice, degrees either way.
constexpr double kLargestVariation = 30;
constexpr double kLargestDeviation = 20;
// A ground speed below this (knots), or a wind correction above this (degrees), is no leg a
// light aircraft flies as planned.
constexpr double kSlowestGroundSpeed = 30;
constexpr double kLargestCorrection = 45;

// Check point name k as the worksheet shows it, without the blanks that pad it.
std::string CheckpointName(const Worksheet& ws, int k) {
  return platform::Utf8FromCp437Text(worksheet::TrimBlanks(ws.Name(k)));
}

// "Leg N (FROM to TO): ", the start of every line about leg N, with the check points it is
// flown between as far as they are named: "Leg N (to TO): ", or "Leg N: " with neither.
std::string LegPrefix(const Worksheet& ws, std::int16_t r) {
  const std::string from = CheckpointName(ws, r), to = CheckpointName(ws, r + 1);
  std::string between;
  if (!from.empty() && !to.empty()) {
    between = " (" + from + " to " + to + ")";
  } else if (!from.empty()) {
    between = " (from " + from + ")";
  } else if (!to.empty()) {
    between = " (to " + to + ")";
  }
  return "Leg " + std::to_string(r) + between + ": ";
}

// The leg holds a figure of its own plan: altitude, wind, course, airspeed, variation or
// deviation (a temperature or an altimeter setting alone may be what a fresh leg holds).
bool LegHasPlan(const Worksheet& ws, std::int16_t r) {
  for (std::int16_t c : {ws_::kIndAlt, ws_::kWindDir, ws_::kWindVel, ws_::kTas, ws_::kTc,
                         ws_::kMagVar, ws_::kMagDev, ws_::kCas}) {
    if (ws.Cell(c, r) != 0) return true;
  }
  return false;
}

bool IsClimbLeg(const Worksheet& ws, std::int16_t r) { return r == 1 && ws.Name(1).front() == '/'; }

// The value of cell (c, r) as the worksheet shows it, without placing blanks.
std::string Shown(const Worksheet& ws, std::int16_t c, std::int16_t r) {
  return platform::Utf8FromCp437Text(CellText(ws, c, r));
}

// The unit of cell (c, r) in the chosen units, as UTF-8.
std::string Unit(const Worksheet& ws, std::int16_t c, std::int16_t r) {
  return platform::Utf8FromCp437Text(worksheet::UnitSymbol(c, r, ws.units));
}

// Fuel remaining with its one decimal and its sign. The screen's own text is not used: it
// is cut to five characters (-140.0 shows as "140.0") and flags a negative value with " **".
std::string ShownFuel(const Worksheet& ws, std::int16_t r) {
  const float stored =
      ComputeCellForm(ws_::kFuelRem, r, ws.Cell(ws_::kFuelRem, r), ws.units).stored;
  if (!ws_::ShownConverted(ws_::kFuelRem, ws.units)) return worksheet::FormatNumber(stored, 1);
  const auto litres = ws_::ConvertedFigure(ws_::kFuelRem, stored, ws.units);
  return litres ? worksheet::FormatNumber(ws_::ToSingle(*litres), 1) : Shown(ws, ws_::kFuelRem, r);
}

std::string WholeNumber(double v) {
  return std::to_string(static_cast<long long>(std::llround(v)));
}

void CheckLeg(const Worksheet& ws, std::int16_t r, std::vector<std::string>& out) {
  const std::string leg = LegPrefix(ws, r);
  const double tas = ws.Cell(ws_::kTas, r);
  const double distance = ws.Cell(ws_::kLegDist, r);
  const bool flown = distance > 0;

  if (ws.CannotBeFlown(r)) {
    // The worksheet's own finding; the lines say which way the wind is too strong. The wind
    // blows from its direction; the angle is taken from the true course.
    const double windSpeed = ws.Cell(ws_::kWindVel, r);
    const double angle = (static_cast<double>(ws.Cell(ws_::kWindDir, r)) - ws.Cell(ws_::kTc, r)) *
                         std::numbers::pi / 180.0;
    const double head = windSpeed * std::cos(angle);
    const double cross = windSpeed * std::fabs(std::sin(angle));
    const std::string against =
        " kt is at or above the true airspeed of " + Shown(ws, ws_::kTas, r) + " kt";
    if (head >= tas) out.push_back(leg + "head wind of " + WholeNumber(head) + against);
    if (cross >= tas) out.push_back(leg + "cross wind of " + WholeNumber(cross) + against);
    // Neither stronger than the airspeed, and still nothing along the course (a strong
    // quartering head wind).
    if (head < tas && cross < tas) {
      out.push_back(leg +
                    "ground speed 0 kt: the wind stops the aircraft, the leg cannot be flown");
    }
  }
  const double gs = ws.Cell(ws_::kEstGs, r);
  if (flown && gs > 0 && gs < kSlowestGroundSpeed) {
    out.push_back(leg + "ground speed " + Shown(ws, ws_::kEstGs, r) + " kt is below " +
                  WholeNumber(kSlowestGroundSpeed) + " kt");
  }
  if (tas > 0 && std::fabs(ws.Cell(ws_::kWca, r)) > kLargestCorrection) {
    out.push_back(leg + "wind correction angle " + Shown(ws, ws_::kWca, r) +
                  "\u00B0 is more than " + WholeNumber(kLargestCorrection) + "\u00B0");
  }
  if (flown && tas <= 0) {
    out.push_back(leg + "a distance of " + Shown(ws, ws_::kLegDist, r) +
                  " nm but no airspeed (TAS or CAS)");
  }
  if (LegHasPlan(ws, r) && !flown && !IsClimbLeg(ws, r)) {
    out.push_back(leg + "figures but no distance: nothing is worked out for this leg");
  }
  if (flown && ws.Cell(ws_::kEte, r) > 0 && ws.Cell(ws_::kFuel, r) <= 0) {
    out.push_back(leg + "ETE " + Shown(ws, ws_::kEte, r) + " but no fuel for it" +
                  (ws.Cell(ws_::kFuel, 0) <= 0 ? " (no fuel flow, GPH, is entered)" : ""));
  }
  const ws_::AircraftTypeEntry* type = ws_::FindAircraftType(ws.AircraftType);
  const std::string aircraft =
      type != nullptr ? "the " + std::string(type->name) + "'s" : "a light aircraft's";
  const double neverExceed = type != nullptr ? type->neverExceedKt : ws_::kAnyTypeNeverExceedKt;
  const double ceiling = type != nullptr ? type->ceilingFt : ws_::kAnyTypeCeilingFt;
  if (ws.Cell(ws_::kCas, r) > neverExceed) {
    out.push_back(leg + "CAS " + Shown(ws, ws_::kCas, r) + " kt is above " + aircraft +
                  " never-exceed speed of " + WholeNumber(neverExceed) + " kt");
  }
  if (ws.Cell(ws_::kIndAlt, r) > ceiling) {
    out.push_back(leg + "altitude " + Shown(ws, ws_::kIndAlt, r) + " ft is above " + aircraft +
                  " ceiling of " + WholeNumber(ceiling) + " ft");
  }
  if (std::fabs(ws.Cell(ws_::kMagVar, r)) > kLargestVariation) {
    out.push_back(leg + "magnetic variation " + Shown(ws, ws_::kMagVar, r) +
                  "\u00B0 is more than " + WholeNumber(kLargestVariation) + "\u00B0 either way");
  }
  if (std::fabs(ws.Cell(ws_::kMagDev, r)) > kLargestDeviation) {
    out.push_back(leg + "compass deviation " + Shown(ws, ws_::kMagDev, r) + "\u00B0 is more than " +
                  WholeNumber(kLargestDeviation) + "\u00B0 either way");
  }
  if (LegHasEntries(ws, r)) {
    const double setting = ws.Cell(ws_::kAltSet, r);
    if (setting < kLowestAltimeter || setting > kHighestAltimeter) {
      // The range in the unit the pilot reads; the hint is for a hectopascal figure typed
      // into an inches column.
      const bool hpa = ws_::ShownConverted(ws_::kAltSet, ws.units);
      const std::string range = hpa ? WholeNumber(ws_::HpaFromInHg(kLowestAltimeter)) + " to " +
                                          WholeNumber(ws_::HpaFromInHg(kHighestAltimeter)) +
                                          " hectopascals"
                                    : "27.50 to 31.50 inches of mercury";
      out.push_back(
          leg + "altimeter setting " + Shown(ws, ws_::kAltSet, r) + " is outside " + range +
          (setting != 0 && !hpa ? " (a setting in hectopascals has to be converted)" : ""));
    }
    const double temperature = ws.Cell(ws_::kTemp, r);
    if (temperature < kColdestTemperature || temperature > kWarmestTemperature) {
      const bool celsius = ws_::ShownConverted(ws_::kTemp, ws.units);
      const auto inUnit = [celsius](double f) {
        return WholeNumber(celsius ? ws_::CelsiusFromFahrenheit(f) : f);
      };
      out.push_back(leg + "temperature " + Shown(ws, ws_::kTemp, r) + " is outside " +
                    inUnit(kColdestTemperature) + " to " + inUnit(kWarmestTemperature) +
                    Unit(ws, ws_::kTemp, r));
    }
  }
  if (flown) {
    const double remaining = ws.Cell(ws_::kFuelRem, r);
    const double flow = ws.Cell(ws_::kFuel, 0);
    if (remaining < 0) {
      out.push_back(leg + "fuel remaining " + ShownFuel(ws, r) + " " + Unit(ws, ws_::kFuelRem, r) +
                    " is below zero");
    } else if (flow > 0 && remaining < flow * kReserveHours) {
      out.push_back(leg + "fuel remaining " + ShownFuel(ws, r) + " " + Unit(ws, ws_::kFuelRem, r) +
                    " is less than 30 minutes at " + Shown(ws, ws_::kFuel, 0) + " " +
                    Unit(ws, ws_::kFuel, 0) + ", the day VFR reserve");
    }
  }
}

// Leg 1 as a climb: an aircraft type to read it for, a cruise altitude within the type's
// table, and a note when it was read from the table's first row.
void CheckClimb(const Worksheet& ws, std::vector<std::string>& out) {
  if (!IsClimbLeg(ws, 1)) return;
  const std::string leg = LegPrefix(ws, 1);
  const ws_::AircraftTypeEntry* type = ws_::FindAircraftType(ws.AircraftType);
  if (type == nullptr) {
    out.push_back(leg +
                  "check point 1 marks a climb, but no aircraft type is chosen (the Type "
                  "box): the climb is not worked out");
    return;
  }
  {
    worksheet::Worksheet copy = ws;
    copy.CalcMode = -1;
    worksheet::NoCellChanges none;
    worksheet::LegWorking w;
    worksheet::RecalcRow(none, copy, 1, &w);
    if (w.climbTables.fromFirstRow) {
      out.push_back(leg + "the climb figures are those of the same climb from the " +
                    std::string(type->name) +
                    " table's first row (sea level): the field's density altitude, " +
                    WholeNumber(w.climbTables.fieldBelowTables) +
                    " ft, is below the table, so they are a little on the safe side");
    }
  }
  const bool densityAltitude = type->densityAltitudeTables;
  const double lastAltitude = type->climbTableTop;
  const std::int16_t column = densityAltitude ? ws_::kDensAlt : ws_::kPresAlt;
  if (ws.Cell(column, 1) <= lastAltitude) return;
  out.push_back(leg + "the climb to " + Shown(ws, column, 1) + " ft " +
                (densityAltitude ? "density" : "pressure") + " altitude is beyond the " +
                std::string(type->name) + " climb table, which ends at " +
                WholeNumber(lastAltitude) + " ft");
}

}  // namespace

bool LegHasEntries(const Worksheet& ws, std::int16_t r) {
  for (std::int16_t c : {ws_::kIndAlt, ws_::kWindDir, ws_::kWindVel, ws_::kTemp, ws_::kTas,
                         ws_::kTc, ws_::kMagVar, ws_::kMagDev, ws_::kLegDist, ws_::kCas}) {
    if (ws.Cell(c, r) != 0) return true;
  }
  return false;
}

std::vector<std::string> PlanWarnings(const Worksheet& ws) {
  std::vector<std::string> out;
  CheckClimb(ws, out);
  auto isFlown = [&](std::int16_t r) { return ws.Cell(ws_::kLegDist, r) > 0 || IsClimbLeg(ws, r); };
  for (std::int16_t r = 1; r <= worksheet::kLegs; ++r) {
    // A leg left empty between two flown legs: a leg forgotten, or the rest typed a row off.
    if (!isFlown(r) && !LegHasPlan(ws, r)) {
      std::int16_t before = r - 1, after = r + 1;
      while (before > 0 && !isFlown(before)) --before;
      while (after <= worksheet::kLegs && !isFlown(after)) ++after;
      if (before > 0 && after <= worksheet::kLegs) {
        out.push_back(LegPrefix(ws, r) + "empty between flown legs " + std::to_string(before) +
                      " and " + std::to_string(after));
      }
    }
    CheckLeg(ws, r, out);
  }
  return out;
}

}  // namespace korvel::presentation
