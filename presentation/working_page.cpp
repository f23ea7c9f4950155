// The working of a computed cell. Nothing here computes a figure of the worksheet: the leg
// calculation and the totals are run once more on a copy of the worksheet with a record of
// their intermediates, and this file only puts those singles into words.
#include "presentation/working_page.h"

#include <array>
#include <cmath>
#include <string_view>

#include "platform/cp437.h"
#include "platform/mouse.h"
#include "platform/screen.h"
#include "presentation/cell_display.h"
#include "presentation/text.h"
#include "presentation/worksheet_layout.h"
#include "worksheet/aircraft.h"
#include "worksheet/calculations.h"
#include "worksheet/climb.h"
#include "worksheet/number_format.h"
#include "worksheet/totals.h"
#include "worksheet/units.h"
#include "worksheet/working.h"

namespace korvel::presentation {
namespace {

using worksheet::LegWorking;
using worksheet::TotalsWorking;
using worksheet::WindWorking;
namespace ws_ = worksheet;

// Character 248 is the code page 437 degree sign.
constexpr std::string_view kDeg = "\xF8";

// A single as the program writes it: its 7-digit text without the sign's blank.
std::string N(float v) {
  std::string s = worksheet::NumberText(v);
  if (!s.empty() && s[0] == ' ') s.erase(0, 1);
  // The number text can start with a bare point: ".5" becomes "0.5" here, and "-.5" becomes "-0.5"
  // on the next line.
  if (s.size() > 1 && s[0] == '.') s.insert(0, "0");
  if (s.size() > 2 && s[0] == '-' && s[1] == '.') s.insert(1, "0");
  return s;
}
std::string N(float v, std::string_view unit) { return N(v) + " " + std::string(unit); }
std::string Deg(float v) { return N(v) + std::string(kDeg); }
// A value added or subtracted in a formula: in brackets when negative.
std::string Term(float v) { return v < 0 ? "(" + N(v) + ")" : N(v); }
// Degrees as radians times 57.3, the program's own degrees per radian.
float ToDegrees(float radians) { return static_cast<float>(static_cast<double>(radians) * 57.3f); }

// What cell (c, r) shows for `v` in the worksheet's chosen units, without its placing blanks.
std::string ShownIn(const worksheet::Worksheet& ws, std::int16_t c, std::int16_t r, float v) {
  // The row matters as well as the column, because the same figure can be shown differently as a
  // total and on a leg.
  return worksheet::TrimBlanks(ComputeCellForm(c, r, v, ws.units).text);
}

// One row of the table below. The views point at string literals, so a row owns nothing and can be
// constexpr.
struct ColumnName {
  // NameOf finds a row by position, so the row with id c must stand at index c - 1. A row added or
  // moved out of column order would give other columns the wrong words and units.
  std::int16_t id;
  std::string_view words;    // the quantity in words
  std::string_view heading;  // the short name the worksheet and the command line use
  // The unit the worksheet holds the figure in. WorkCell writes it after "held as", and also uses
  // it for the shown figure when the chosen units give no symbol of their own.
  std::string_view unit;
};

// clang-format off
constexpr std::array<ColumnName, 22> kColumnWords = {{
    {ws_::kIndAlt, "Indicated altitude", "IND ALT", "ft"},
    {ws_::kWindDir, "Wind direction", "WIND DIR", "deg"},
    {ws_::kWindVel, "Wind speed", "WIND VEL", "kt"},
    {ws_::kTemp, "Temperature", "TEMP", "F"},
    {ws_::kTas, "True airspeed", "TAS", "kt"},
    {ws_::kTc, "True course", "TC", "deg"},
    {ws_::kWca, "Wind correction angle", "WCA", "deg"},
    {ws_::kTh, "True heading", "TH", "deg"},
    {ws_::kMagVar, "Magnetic variation", "MAG VAR", "deg"},
    {ws_::kMh, "Magnetic heading", "MH", "deg"},
    {ws_::kMagDev, "Compass deviation", "MAG DEV", "deg"},
    {ws_::kHdg, "Compass heading", "HDG", "deg"},
    {ws_::kLegDist, "Leg distance", "LEG DIST", "nm"},
    {ws_::kDistRem, "Distance remaining", "DIST REM", "nm"},
    {ws_::kEstGs, "Ground speed", "EST GS", "kt"},
    {ws_::kEte, "Time en route", "ETE", "min"},
    {ws_::kFuel, "Fuel", "FUEL", "gal"},
    {ws_::kFuelRem, "Fuel remaining", "FUEL REM", "gal"},
    {ws_::kPresAlt, "Pressure altitude", "PRES ALT", "ft"},
    {ws_::kDensAlt, "Density altitude", "DENS ALT", "ft"},
    {ws_::kCas, "Calibrated airspeed", "CAS", "kt"},
    {ws_::kAltSet, "Altimeter setting", "ALT SET", "inHg"},
}};
// Other spellings of headings, as the worksheet's own boxes and pilots write them.
struct Alias {
  // Compared directly with a key from Upper, so it has to be written as Upper leaves it: capitals,
  // with blanks in place of "_", "-" and ".". An alias spelled "DEN_ALT" would match nothing.
  std::string_view name;
  std::int16_t id;
};
constexpr std::array<Alias, 12> kAliases = {{
    {"GS", ws_::kEstGs}, {"HEADING", ws_::kHdg}, {"CH", ws_::kHdg}, {"VAR", ws_::kMagVar},
    {"DEV", ws_::kMagDev}, {"DIST", ws_::kLegDist}, {"REM", ws_::kDistRem},
    {"PA", ws_::kPresAlt}, {"DA", ws_::kDensAlt}, {"DEN ALT", ws_::kDensAlt},
    {"ALT", ws_::kIndAlt}, {"FUELREM", ws_::kFuelRem},
}};
// clang-format on

const ColumnName& NameOf(std::int16_t c) { return kColumnWords[static_cast<std::size_t>(c - 1)]; }

// A heading as it is looked up: in capitals, "_", "-" and "." read as blanks, trimmed.
std::string Upper(std::string_view s) {
  // For example "ind_alt" and "Ind-Alt" both become "IND ALT". Trimming comes last, so a blank
  // made from a closing point, as in "var.", goes too.
  std::string u;
  for (char ch : s) u += ch == '_' || ch == '-' || ch == '.' ? ' ' : platform::UpperAscii(ch);
  return worksheet::TrimBlanks(u);
}

// The working as it is built up.
struct Page {
  // Each entry is one paragraph of the page. A step that needs two paragraphs adds two entries,
  // and the order of the Add calls is the reading order.
  std::vector<std::string> lines;
  void Add(std::string line) { lines.push_back(std::move(line)); }
};

std::string LegInputs(const LegWorking& w) {
  return "Indicated altitude " + N(w.indAlt, "ft") + ", altimeter setting " + N(w.altSet, "inHg") +
         ", temperature " + N(w.tempF) + std::string(kDeg) + "F.";
}

void PressureAltitude(Page& page, const LegWorking& w) {
  if (w.noAltitude) {
    page.Add("The indicated altitude is 0, so the leg has no altitude: pressure altitude 0 ft.");
    return;
  }
  page.Add("Pressure altitude = (29.92 - altimeter setting) x 1000 + indicated altitude");
  page.Add("  = (29.92 - " + N(w.altSet) + ") x 1000 + " + N(w.indAlt) + " = " + N(w.pa, "ft"));
}

// Prints the Celsius value that the later formulas use, so it comes before them on the page: 59 F
// gives (59 - 32) x 5/9 = 15 C.
void Temperature(Page& page, const LegWorking& w) {
  page.Add("Temperature = (" + N(w.tempF) + std::string(kDeg) + "F - 32) x 5/9 = " + N(w.tempC) +
           std::string(kDeg) + "C (5/9 held as 0.5555556).");
}

// Follows the calculation from inputs to result and stops at the step where no further figure
// exists: after the pressure altitude without an altitude, or after the standard temperature when
// the atmosphere has no value.
void DensityAltitude(Page& page, const LegWorking& w) {
  page.Add(LegInputs(w));
  PressureAltitude(page, w);
  if (w.noAltitude) {
    page.Add("Without an altitude the density altitude is 0 ft.");
    return;
  }
  Temperature(page, w);
  const worksheet::DensityWorking& d = w.density;
  // The record holds the standard temperature in kelvin only. It is turned into Celsius here for
  // the text and for the rule of thumb below; at pressure altitude 0 it is 288.16 - 273.16 = 15 C.
  const float standardC = static_cast<float>(static_cast<double>(d.standardK) - 273.16f);
  page.Add("Standard temperature at " + N(w.pa, "ft") + ": 288.16 K - " + N(w.pa) +
           " x 0.001981 = " + N(d.standardK, "K") + " (" + N(standardC) + std::string(kDeg) +
           "C); the air is " + N(static_cast<float>(static_cast<double>(w.tempC) - standardC)) +
           std::string(kDeg) + "C warmer than standard.");
  // The ratios below are printed only for a valid result, so this test has to stay ahead of them.
  if (!d.valid) {
    page.Add("The standard atmosphere has no value at this altitude and temperature, so the");
    page.Add("density altitude is 0 ft.");
    return;
  }
  page.Add("Temperature ratio = " + N(d.standardK) + " / 288.16 = " + N(d.theta) +
           "; pressure ratio = that ^ 5.2563 = " + N(d.delta) + ".");
  page.Add("Density ratio = " + N(d.delta) + " / (" + N(w.tempC) +
           " + 273.16) x 288.16 = " + N(d.sigma) + ".");
  page.Add("Density altitude = (1 - " + N(d.sigma) + " ^ 0.235) x 145426 ft = " + N(d.factor) +
           " x 145426 = " + N(w.densityRaw, "ft") + ".");
  // An estimate made only for this page. At a pressure altitude of 5000 ft the standard is about
  // 5.1 C, so air at 15 C gives 5000 + 120 x 9.9, about 6189 ft after rounding to a whole foot.
  page.Add("Rule of thumb for comparison: 120 ft for each " + std::string(kDeg) +
           "C above standard, about " +
           N(std::round(static_cast<float>(static_cast<double>(w.pa) +
                                           120.0 * (static_cast<double>(w.tempC) - standardC)))) +
           " ft; the worksheet uses the full standard atmosphere (273.16, 288.16 K).");
}

// The column c changes only the closing remark about a typed cell; the formulas depend on which
// airspeed was typed and on whether the leg is the climb.
void Airspeed(Page& page, const LegWorking& w, std::int16_t c) {
  const bool tasTyped = w.tasEntered;
  // The climb has its own airspeed record because its TAS is worked out at the mean climb
  // altitude, not at cruise. Reading the other record would print factors that do not belong to
  // the result.
  const worksheet::AirspeedWorking& a = w.climb ? w.climbAirspeed : w.airspeed;
  if (w.climb) {
    const worksheet::ClimbWorking& t = w.climbTables;
    // The speed table supplies the CAS only for a type whose tables are read at pressure altitude
    // and that reach these altitudes. Otherwise the type's single climb speed is named.
    // ClimbTables makes the matching choice when it leaves out the speed table.
    if (t.withinTables && !t.densityTables) {
      page.Add("Leg 1 is the climb: the speed table at cruise (" + N(t.speed.cruiseLow) + ".." +
               N(t.speed.cruiseHigh) + " kt, fraction " + N(t.cruise.f) + ") gives the CAS, " +
               N(w.climbSpeed, "kt") + ",");
    } else {
      page.Add("Leg 1 is the climb: the CAS is the type's climb speed, " + N(w.climbSpeed, "kt") +
               ",");
    }
    // With the field at 1000 ft and the cruise at 5000 ft, the mean is 3000 ft.
    page.Add("and the TAS is worked out at the mean climb altitude (field " + N(w.fieldPa) +
             " ft + cruise " + N(w.pa) + " ft) / 2 = " + N(w.meanAltitude, "ft") + ".");
  } else {
    // The input w.airspeedIn is the TAS or the CAS according to tasTyped, so both words in this
    // sentence must turn on the same flag.
    page.Add(std::string(tasTyped ? "The TAS was typed, " : "The CAS was typed, ") +
             N(w.airspeedIn, "kt") + "; the " + (tasTyped ? "CAS" : "TAS") +
             " is worked out from it (the last airspeed typed decides).");
    PressureAltitude(page, w);
  }
  Temperature(page, w);
  // Tested before a.valid so that a missing airspeed is given as the reason, whatever the state of
  // the atmosphere record.
  if (w.airspeedIn == 0) {
    page.Add("With no airspeed to start from, the other airspeed is 0 kt.");
  } else if (!a.valid) {
    page.Add("The atmosphere has no value here, so the airspeed worked out is 0 kt.");
  } else {
    page.Add("Pressure exponent x = PA / (63691.776 - PA x 0.2190731712) = " + N(a.exponent) +
             " (10^x: sea-level over local pressure).");
    page.Add("Density factor k = square root of ((T + 273.16) x 10^x / 288) = " + N(a.ratio) + ".");
    // The two directions are inverse. With k = 1.1, a typed CAS of 100 kt gives a TAS of 110 kt,
    // and a typed TAS of 110 kt gives a CAS of 100 kt.
    page.Add(tasTyped ? "CAS = TAS / k = " + N(w.airspeedIn) + " / " + N(a.ratio) + " = " +
                            N(w.airspeedRaw, "kt") + "."
                      : "TAS = CAS x k = " + N(w.airspeedIn) + " x " + N(a.ratio) + " = " +
                            N(w.airspeedRaw, "kt") + ".");
    page.Add("CAS is taken as equivalent airspeed: no compressibility correction.");
  }
  // True when this cell is the airspeed that was worked out: the CAS cell after a typed TAS, or
  // the TAS cell after a typed CAS. On the climb neither was typed, so both cells count as worked
  // out.
  const bool derivedHere = (c == ws_::kCas) == tasTyped || w.climb;
  if (!derivedHere) {
    page.Add("This cell holds the airspeed that was typed; the other is worked out from it.");
  }
  page.Add("The airspeed is kept in whole knots, halves rounded up.");
}

// Serves the WCA, TH and GS cells alike, since one solution of the triangle gives all three. The
// special solutions return early, because the angles printed at the end belong only to a solved
// triangle.
void WindTriangle(Page& page, const LegWorking& w) {
  const WindWorking& t = w.wind;
  // The climb's airspeed in the triangle is an average over the tables' figures: 12 nm in 8 min
  // gives 12 / 8 x 60 = 90 kt.
  if (w.climb) {
    page.Add("Leg 1 is the climb: the triangle flies the average speed of the climb,");
    page.Add("distance " + N(w.climbDistance, "nm") + " / time " + N(w.climbTime, "min") +
             " x 60 = " + N(w.averageSpeed, "kt") + ".");
  }
  page.Add("Wind from " + Deg(w.windDir) + " at " + N(w.windVel, "kt") + ", true course " +
           Deg(w.trueCourse) + ", true airspeed " + N(w.trueAirspeed, "kt") + ".");
  if (t.solution == WindWorking::Solution::kNoAirspeed) {
    page.Add("Without an airspeed there is no triangle: WCA 0, TH = TC, GS 0.");
    return;
  }
  if (t.solution == WindWorking::Solution::kWindExceedsTas) {
    page.Add("The wind exceeds the TAS: a cross wind of " + N(t.crosswind, "kt") +
             " (A = " + N(t.ratio) + ") or a head wind");
    page.Add("that leaves under half a knot along the course. The leg cannot be flown: GS 0");
    page.Add("and no heading (\"---\"; the cells keep WCA 0 and TH = TC).");
    return;
  }
  if (t.solution == WindWorking::Solution::kNoWind) {
    page.Add("Without wind: WCA 0, TH = TC, GS = TAS, none of them rounded.");
    return;
  }
  // With wind from 270 at 20 kt, course 180 and TAS 100 kt, a is -90, the crosswind -20 kt and A
  // -0.2. B is then about -0.2014 rad, the WCA 11.54, rounded to 12, and TH 191.54, rounded to
  // 192.
  page.Add("Wind angle to the course a = WD - 180 - TC = " + N(t.angle) + std::string(kDeg) + ".");
  page.Add("Crosswind = sin(a) x WV = " + N(t.crosswind, "kt") +
           "; its ratio to the TAS A = " + N(t.ratio) + ".");
  page.Add("Arcsine B = asin(A) = " + N(t.arcsine) + " rad = " + Deg(ToDegrees(t.arcsine)) +
           " (57.3" + std::string(kDeg) + " to the radian).");
  page.Add("WCA = -B x 57.3 = " + Deg(t.correctionUnrounded) +
           ", rounded to whole degrees, halves away from 0: " + Deg(t.correction) + ".");
  // TH is rounded from its own unrounded value, so it need not equal TC plus the WCA shown: TC
  // 100.4 with a correction of 5.3 gives WCA 5 but TH 106. The "+ 360" step is printed only when
  // it was taken, as when -6.5 becomes 353.5.
  page.Add("TH = TC - B x 57.3 = " + Deg(t.headingUnrounded) +
           (t.headingWrapped ? ", + 360 = " + Deg(t.headingBeforeRounding) : std::string()) +
           ", rounded apart from the WCA: " + Deg(t.heading) + ".");
  page.Add("Ground vector from the unrounded TH: east " + N(t.groundX) + ", north " + N(t.groundY) +
           " kt;");
  page.Add("GS = square root of (east^2 + north^2) = " + N(t.groundUnrounded, "kt") +
           ", rounded to whole knots: " + N(t.ground, "kt") + ".");
}

// The chain runs TH, MH, compass heading, and the MH page stops after the second step. A sum past
// the circle comes back into it: TH 355 with variation 10 gives 365, kept as 5.
void Headings(Page& page, const LegWorking& w, std::int16_t c) {
  page.Add("True heading (from the wind triangle) " + Deg(w.th) + ".");
  page.Add("MH = TH + variation = " + N(w.th) + " + " + Term(w.magVar) + " = " + Deg(w.mhRaw) +
           ", kept within 0..359: " + Deg(w.mh) + ".");
  // The deviation is added to the MH already brought into 0..359, not to the raw sum, so the line
  // starts from w.mh.
  if (c == ws_::kHdg) {
    page.Add("Compass heading = MH + deviation = " + N(w.mh) + " + " + Term(w.magDev) + " = " +
             Deg(w.hdgRaw) + ", kept within 0..359.");
  }
}

// Explains the climb's time, fuel and distance together, since they come from one reading of the
// tables. The worksheet is passed only for the aircraft type's name; the figures come from the
// record.
void ClimbTables(Page& page, const worksheet::Worksheet& ws, const LegWorking& w) {
  const worksheet::ClimbWorking& c = w.climbTables;
  page.Add("Leg 1 is the climb (check point 1 is \"/" + N(w.elevation) +
           "\"): field pressure altitude (29.92 - " + N(w.altSet) + ") x 1000 + " + N(w.elevation) +
           " = " + N(w.fieldPa, "ft") + ", cruise " + N(w.pa, "ft") + ".");
  // Has to come before the type's name is looked up, as no type may be chosen.
  if (!c.supported) {
    page.Add("No aircraft type is chosen (the Type box), so there are no climb tables.");
    return;
  }
  const std::string type(worksheet::AircraftName(ws.AircraftType));
  if (!c.withinTables) {
    page.Add("The " + type + " tables hold no climb to these altitudes: the climb figures are 0.");
    return;
  }
  if (c.densityTables) {
    page.Add("The " + type + " tables are read at density altitude: field " + N(c.field.altitude) +
             " ft (the cruise temperature carried down, " + N(c.fieldC) + std::string(kDeg) +
             "C), cruise " + N(c.cruise.altitude, "ft") + ".");
  } else {
    page.Add("The " + type + " tables are read at pressure altitude, every 1000 ft.");
  }
  // Names the two table entries around an altitude and how far it lies between them, for example
  // "entries 3 and 4 thousand ft, fraction 0.5".
  const auto at = [](const worksheet::IndexWorking& i) {
    return "entries " + std::to_string(i.i) + " and " + std::to_string(i.j) + " thousand ft, " +
           "fraction " + N(i.f);
  };
  page.Add("Field: " + at(c.field) + "; cruise: " + at(c.cruise) + ".");
  const auto table = [&](std::string_view name, const worksheet::TableReading& t,
                         std::string_view unit) {
    page.Add(std::string(name) + ": field " + N(t.fieldLow) + ".." + N(t.fieldHigh) + " gives " +
             N(t.atField) + ", cruise " + N(t.cruiseLow) + ".." + N(t.cruiseHigh) + " gives " +
             N(t.atCruise) + " " + std::string(unit) + ".");
  };
  // Tables read at density altitude have no speed row on this page; there the climb speed is the
  // type's single figure, as Airspeed says.
  if (!c.densityTables) table("Speed", c.speed, "kt");
  table("Time", c.time, "min");
  // The fuel readings are labelled in tenths of a gallon but the difference below in gallons, so
  // 25 at cruise and 9 at the field read there as 1.6 gal.
  table("Fuel", c.fuel, "tenths of a gallon");
  table("Distance", c.distance, "nm");
  page.Add("Cruise minus field: time " + N(c.tableTime, "min") + ", fuel " + N(c.tableFuel, "gal") +
           ", distance " + N(c.tableDistance, "nm") + "; fuel allowance " + N(c.allowance, "gal") +
           " added.");
  if (c.corrected) {
    page.Add("The cruise is " + N(c.excess) + std::string(kDeg) + "C above the 15" +
             std::string(kDeg) + "C standard: time, fuel and distance x " + N(c.correction) + ".");
  }
  if (w.climbFigures) {
    page.Add("Climb: speed " + N(w.climbSpeed, "kt") + ", time " + N(w.climbTime, "min") +
             ", fuel " + N(w.climbFuel, "gal") + ", distance " + N(w.climbDistance, "nm") + ".");
  } else {
    page.Add("A zero among the results means no climb figures: speed, time, fuel and distance 0.");
  }
}

void TimeEnRoute(Page& page, const LegWorking& w) {
  // Keeps a division by zero off the page. Otherwise, for example, 45 nm at 90 kt gives 45 / 90 x
  // 60 = 30 min.
  if (w.gs == 0) {
    page.Add("The ground speed is 0, so the time en route is 0.");
    return;
  }
  page.Add("ETE = leg distance / GS x 60 = " + N(w.legDist) + " nm / " + N(w.gs) +
           " kt x 60 = " + N(w.eteRaw, "min") + ".");
}

// Starts from the time the calculation worked out, so its line comes first. 30 min at 8.4 gph
// gives 30 x 8.4 / 60 = 4.2 gal; with no flow the formula is left out.
void LegFuel(Page& page, const LegWorking& w) {
  page.Add("Time en route " + N(w.ete, "min") + " (worked out from distance and GS).");
  if (w.flow == 0) {
    page.Add("The fuel flow (GPH) is 0, so the leg's fuel is 0.");
    return;
  }
  page.Add("Fuel = ETE x fuel flow / 60 = " + N(w.ete) + " x " + N(w.flow) +
           " gph / 60 = " + N(w.fuelRaw, "gal") + ", kept to 0.1 gal.");
}

// The working of a leg cell (rows 1..11). Returns the figure as RecalcRow left it.
float LegCell(Page& page, const worksheet::Worksheet& ws, std::int16_t c, std::int16_t r) {
  // RecalcRow writes into the worksheet it is given. Working on a copy keeps the pilot's cells,
  // and the Calc setting switched on below, as they were.
  worksheet::Worksheet copy = ws;
  if (copy.CalcMode == 0) {
    copy.CalcMode = -1;
    page.Add("Automatic calculation is off (the Calc box): this is how it would be worked out.");
  }
  worksheet::NoCellChanges none;
  LegWorking w;
  worksheet::RecalcRow(none, copy, r, &w);
  // On the climb leg these three cells come from the climb tables, so the usual formulas for time
  // and fuel would explain the wrong calculation.
  const bool climbFigure = w.climb && (c == ws_::kEte || c == ws_::kFuel || c == ws_::kLegDist);
  switch (c) {
    case ws_::kPresAlt:
      page.Add(LegInputs(w));
      PressureAltitude(page, w);
      break;
    case ws_::kDensAlt:
      DensityAltitude(page, w);
      break;
    case ws_::kTas:
    case ws_::kCas:
      Airspeed(page, w, c);
      break;
    case ws_::kWca:
    case ws_::kTh:
    case ws_::kEstGs:
      WindTriangle(page, w);
      break;
    case ws_::kMh:
    case ws_::kHdg:
      Headings(page, w, c);
      break;
    case ws_::kEte:
    case ws_::kFuel:
    case ws_::kLegDist:
      if (climbFigure) {
        ClimbTables(page, ws, w);
      } else if (c == ws_::kEte) {
        TimeEnRoute(page, w);
      } else {
        LegFuel(page, w);
      }
      break;
    // The cells that IsComputedCell accepts on a leg all have a case above, except the two
    // remainders, which WorkCell sends to TotalCell.
    default:
      break;
  }
  // Read from the copy after the recalculation, so WorkCell can compare it with what the real cell
  // holds.
  return copy.Cell(c, r);
}

// Total distance, total time, and the remainders (row 0 totals and columns 14 and 18).
float TotalCell(Page& page, const worksheet::Worksheet& ws, std::int16_t c, std::int16_t r) {
  worksheet::Worksheet copy = ws;
  worksheet::NoCellChanges none;
  TotalsWorking t;
  // A remainder is explained by the column it is reduced by: distance remaining by the leg
  // distances, fuel remaining by the leg fuel. The totals are therefore run for that column, and
  // its heading and unit are used in the text.
  std::int16_t source = c;
  if (c == ws_::kDistRem) source = ws_::kLegDist;
  if (c == ws_::kFuelRem) source = ws_::kFuel;
  worksheet::UpdateTotals(none, copy, source, &t);
  const ColumnName& term = NameOf(source);
  if (r == 0) {
    std::string sum;
    for (int k = 1; k <= worksheet::kLegs; ++k) {
      const float v = t.term[static_cast<std::size_t>(k)];
      // Zero legs are dropped to keep the sum short: legs of 12, 0 and 30 nm print as "12 + 30".
      // If nothing is left, the line shows a single 0.
      if (v == 0) continue;
      sum += (sum.empty() ? "" : " + ") + N(v);
    }
    page.Add("The sum of the " + std::string(term.heading) + " of legs 1 to 11, in order (legs " +
             "without one count 0):");
    page.Add("  " + (sum.empty() ? std::string("0") : sum) + " = " + N(t.sum, term.unit) + ".");
    if (c == ws_::kEte) page.Add("Shown as hours and minutes, the minutes rounded.");
    if (c == ws_::kLegDist) page.Add("The total keeps whole miles.");
    return copy.Cell(c, r);
  }
  page.Add(std::string(c == ws_::kDistRem ? "The total distance " : "The fuel on board ") +
           N(t.start, term.unit) + ", less the " + std::string(term.heading) + " of legs 1 to " +
           std::to_string(r) + ":");
  // Here zero legs stay in, so each leg up to r can be followed in turn. A start of 120 nm with
  // legs of 30 and 25 gives "120 - 30 - 25 = 65 nm" on leg 2.
  std::string line = "  " + N(t.start);
  for (int k = 1; k <= r; ++k) line += " - " + Term(t.term[static_cast<std::size_t>(k)]);
  page.Add(line + " = " + N(t.after[static_cast<std::size_t>(r)], term.unit) + ".");
  if (c == ws_::kFuelRem) page.Add("Below zero the cell shows the amount with \" **\".");
  return copy.Cell(c, r);
}

}  // namespace

// Decides whether WorkCell explains a cell or calls it typed. In row 0 only total distance and
// total time are worked out; the fuel flow and the fuel on board stand in the same row but are
// typed.
bool IsComputedCell(const worksheet::Worksheet& ws, std::int16_t c, std::int16_t r) {
  if (r == 0) return c == ws_::kLegDist || c == ws_::kEte;
  if (r < 1 || r > 11) return false;
  switch (c) {
    case ws_::kWca:
    case ws_::kTh:
    case ws_::kMh:
    case ws_::kHdg:
    case ws_::kDistRem:
    case ws_::kEstGs:
    case ws_::kEte:
    case ws_::kFuel:
    case ws_::kFuelRem:
    case ws_::kPresAlt:
    case ws_::kDensAlt:
    case ws_::kTas:
    case ws_::kCas:
      return true;
    case ws_::kLegDist:
      // A leg distance is typed except on leg 1 when check point 1 begins with "/", which marks
      // the climb; there the climb tables supply it.
      return r == 1 && ws.Name(1).front() == '/';
    default:
      return false;
  }
}

// Accepts a heading, the quantity in words, or an alias, so "ground-speed", "est gs" and "gs" all
// find the same column. The words go through Upper because they are stored in mixed case. The
// result is 0 when nothing matches, which is no column, as ids start at 1.
std::int16_t ColumnByHeading(std::string_view heading) {
  const std::string key = Upper(heading);
  for (const ColumnName& name : kColumnWords) {
    if (key == name.heading || key == Upper(name.words)) return name.id;
  }
  for (const Alias& alias : kAliases) {
    if (key == alias.name) return alias.id;
  }
  return 0;
}

Working WorkCell(const worksheet::Worksheet& ws, std::int16_t c, std::int16_t r) {
  Working out;
  // Has to come before NameOf, which indexes the table without a check. A cell outside the grid
  // gives back the default Working.
  if (c < ws_::kIndAlt || c > ws_::kAltSet || r < 0 || r > 11) return out;
  const ColumnName& name = NameOf(c);
  out.title = std::string(name.words) + " (" + std::string(name.heading) + "), " +
              (r == 0 ? std::string("total") : "leg " + std::to_string(r));
  // These two row 0 cells hold something other than a total of their column, so the general title
  // would mislead.
  if (r == 0 && c == ws_::kFuel) out.title = "Fuel flow (GPH)";
  if (r == 0 && c == ws_::kFuelRem) out.title = "Fuel on board (Tot Fuel)";
  out.cell = ws.Cell(c, r);
  // A typed cell has no other result, so its own value is what the closing line shows.
  out.result = out.cell;
  Page page;
  if (!IsComputedCell(ws, c, r)) {
    page.Add("This value is typed by the pilot; nothing works it out.");
  } else {
    out.computed = true;
    const bool total = r == 0 || c == ws_::kDistRem || c == ws_::kFuelRem;
    out.result = total ? TotalCell(page, ws, c, r) : LegCell(page, ws, c, r);
    // An exact comparison: both figures come from the same single-precision calculation, so they
    // agree to the last bit unless the cell was typed over or its inputs have changed since.
    if (out.result != out.cell) {
      page.Add("The cell holds " + ShownIn(ws, c, r, out.cell) +
               " instead: it was typed over, or the inputs changed while Calc was off.");
    }
  }
  // The figure as the cell shows it, in the unit the pilot chose, and as the worksheet holds
  // it in its own unit.
  const std::string_view chosen = worksheet::UnitSymbol(c, r, ws.units);
  // Time is shown as hours and minutes whatever units are chosen, so its label is fixed. For other
  // columns an empty symbol means the worksheet's own unit is used.
  const std::string shownUnit = c == ws_::kEte   ? "(h:mm)"
                                : chosen.empty() ? std::string(name.unit)
                                                 : std::string(chosen);
  // Uses the figure just worked out, not the cell's content; where the two differ, the line added
  // above has already given the cell's own.
  page.Add("Shown in the cell: " + ShownIn(ws, c, r, out.result) + " " + shownUnit + " (held as " +
           N(out.result, name.unit) + ").");
  out.lines = std::move(page.lines);
  return out;
}

// DrawWrappedText ends a paragraph at each carriage return, so each line is wrapped by itself. The
// extra return before the closing prompt makes an empty line.
std::string WorkingPageText(const Working& w) {
  std::string text;
  for (const std::string& line : w.lines) {
    text += " " + line;
    text += CarriageReturn;
  }
  text += CarriageReturn;
  text += " Press any key or click to return to the worksheet.";
  text += CarriageReturn;
  return text;
}

void DrawWorkingPage(Display& p, const Working& w) {
  platform::ClearTextWindow(p.machine);
  SetTextColor(p, 11);
  SelectFace(p, 2, 14);
  // Only the height counts here: DrawCentredText sets the pen's x itself from the width of the
  // title.
  SetPen(p, 10, 55);
  DrawCentredText(p, "How it was worked out: " + w.title);
  SelectFace(p, 2, 12);
  SetPen(p, 1, kWorkingTextY);
  DrawWrappedText(p, WorkingPageText(w));
}

// Blocks until a key or a click. The pointer is hidden around each spell of drawing and shown in
// between, so hides and shows stay paired.
void ShowWorking(Display& p, const worksheet::Worksheet& ws, std::int16_t c, std::int16_t r) {
  platform::MouseHide(p.mouse, p.machine.host);
  DrawWorkingPage(p, WorkCell(ws, c, r));
  platform::MouseShow(p.mouse, p.machine.host);

  // As on the information page: the opening click goes up first, and the closing one does
  // not reach the worksheet.
  platform::WaitButtonsUp(p.mouse, p.machine.host);
  for (;;) {
    std::int16_t row = 0, column = 0, left = 0, right = 0;
    platform::MouseStatus(p.mouse, p.machine.host, row, column, left, right);
    // The buttons are tested first, so the keyboard is polled only on a pass where neither button
    // is down.
    if (left != 0 || right != 0 || !platform::PollKey(p.machine).empty()) break;
  }
  platform::WaitButtonsUp(p.mouse, p.machine.host);

  platform::MouseHide(p.mouse, p.machine.host);
  platform::ClearTextWindow(p.machine);
  DrawWorksheet(p, ws);
  // The worksheet draws its Calc caption yellow; the page gives back the mode as it was.
  if (ws.CalcMode == 0) DrawCalcCaption(p, 2);
  platform::MouseShow(p.mouse, p.machine.host);
}

}  // namespace korvel::presentation
