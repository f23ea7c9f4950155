// The --check warnings: the wind against the airspeed, a ground speed of nothing, distances
// without an airspeed, an altimeter setting or temperature outside the earth's range, fuel
// that runs out or into the reserve, and a climb beyond the aircraft's tables.
#include "presentation/plan_check.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

#include "platform/cp437.h"
#include "presentation/cell_display.h"
#include "worksheet/aircraft.h"
#include "worksheet/model.h"
#include "worksheet/number_format.h"
#include "worksheet/units.h"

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
  const std::string leg = "Leg " + std::to_string(r) + ": ";
  const double tas = ws.Cell(ws_::kTas, r);
  const double distance = ws.Cell(ws_::kLegDist, r);
  const bool flown = distance > 0;

  if (flown && tas > 0 && ws.Cell(ws_::kEstGs, r) <= 0) {
    out.push_back(leg + "ground speed " + Shown(ws, ws_::kEstGs, r) +
                  " kt: the wind stops the aircraft, the leg cannot be flown");
  }
  const double windSpeed = ws.Cell(ws_::kWindVel, r);
  if (tas > 0 && windSpeed > 0) {
    // The wind blows from its direction; the angle is taken from the true course.
    const double angle = (static_cast<double>(ws.Cell(ws_::kWindDir, r)) - ws.Cell(ws_::kTc, r)) *
                         std::numbers::pi / 180.0;
    const double head = windSpeed * std::cos(angle);
    const double cross = windSpeed * std::fabs(std::sin(angle));
    const std::string against =
        " kt is at or above the true airspeed of " + Shown(ws, ws_::kTas, r) + " kt";
    if (head >= tas) out.push_back(leg + "head wind of " + WholeNumber(head) + against);
    if (cross >= tas) out.push_back(leg + "cross wind of " + WholeNumber(cross) + against);
  }
  if (flown && tas <= 0) {
    out.push_back(leg + "a distance of " + Shown(ws, ws_::kLegDist, r) +
                  " nm but no airspeed (TAS or CAS)");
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

// Leg 1 as a climb: the cruise altitude must lie within the type's table.
void CheckClimb(const Worksheet& ws, std::vector<std::string>& out) {
  if (ws.Name(1).front() != '/') return;
  const ws_::AircraftTypeEntry* type = ws_::FindAircraftType(ws.AircraftType);
  if (type == nullptr) return;
  const bool densityAltitude = type->densityAltitudeTables;
  const double lastAltitude = type->climbTableTop;
  const std::int16_t column = densityAltitude ? ws_::kDensAlt : ws_::kPresAlt;
  if (ws.Cell(column, 1) <= lastAltitude) return;
  out.push_back("Leg 1: the climb to " + Shown(ws, column, 1) + " ft " +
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
  for (std::int16_t r = 1; r <= worksheet::kLegs; ++r) CheckLeg(ws, r, out);
  return out;
}

}  // namespace korvel::presentation
