// Climb performance: the built-in tables of the four aircraft types and their reading.
#include "worksheet/climb.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string_view>

#include "worksheet/aircraft.h"
#include "worksheet/calculations.h"
#include "worksheet/number_format.h"

namespace korvel::worksheet {

namespace {

// Every assignment to a single in the formulas (an infinity never reaches a result: see
// below); short, because every line uses it.
float F(double d) { return SingleOrInfinity(d); }

// Each table is a text of fixed-width fields; entry k is the value at k thousand feet.
// The tables keep one field per line.
// clang-format off
struct AircraftTables {
  std::string_view speed;  // knots; empty for a fixed climb speed
  std::string_view time;   // minutes from sea level
  std::string_view fuel;   // tenths of a gallon from sea level
  std::string_view distance;  // nautical miles from sea level
  int fuelWidth;
};

constexpr AircraftTables kC152{"676666656564636362626161600000000000",
                               "000103050608101315182125290000000000",
                               "000204070912141720232630340000000000",
                               "000203050709121417212529340000000000", 2};
constexpr AircraftTables kC172{"767675757474737272717170700000000000",
                               "000103050709111417202429350000000000",
                               "000306101417222631364249580000000000",
                               "000204060911141822263238470000000000", 2};
constexpr AircraftTables kArrow{"", "010304050708101315182124273237450000",
                                "010020025030035040045050055060065070085100105110000000",
                                "020507091215182125293540475565800000", 3};
constexpr AircraftTables kSeminole{"", "010203040506070810111315182023252832",
                                   "010015024030035040042045047050055060070080090100110120",
                                   "010204050709111316192225293338434854", 3};
// clang-format on
constexpr int kEntries = 18;

// Entry k of a table of fields w characters wide; the digits that lie inside the text, so a
// field wholly past its end reads 0.
constexpr int Entry(std::string_view table, int k, int w) {
  int value = 0;
  for (int i = k * w; i < (k + 1) * w; ++i) {
    if (i >= static_cast<int>(table.size())) break;
    value = value * 10 + (table[static_cast<std::size_t>(i)] - '0');
  }
  return value;
}

constexpr int LastNonZero(std::string_view table, int w) {
  int last = -1;
  for (int k = 0; k < kEntries; ++k) {
    if (Entry(table, k, w) != 0) last = k;
  }
  return last;
}

constexpr int LastNonZero(const AircraftTables& t) {
  int last = LastNonZero(t.time, 2);
  if (LastNonZero(t.speed, 2) > last) last = LastNonZero(t.speed, 2);
  if (LastNonZero(t.fuel, t.fuelWidth) > last) last = LastNonZero(t.fuel, t.fuelWidth);
  if (LastNonZero(t.distance, 2) > last) last = LastNonZero(t.distance, 2);
  return last;
}

// In the order of kAircraftTypes.
constexpr std::array<const AircraftTables*, kAircraftTypes.size()> kTables = {&kC152, &kC172,
                                                                              &kArrow, &kSeminole};

constexpr bool TopsAgree() {
  for (std::size_t i = 0; i < kTables.size(); ++i) {
    if (1000.0 * LastNonZero(*kTables[i]) != kAircraftTypes[i].climbTableTop) return false;
  }
  return true;
}
static_assert(TopsAgree(), "kAircraftTypes gives each climb table's top");
static_assert(Entry(kArrow.fuel, 12, 3) == 85 && Entry(kSeminole.distance, 17, 2) == 54);

struct Triple {
  int i = 0;
  int j = 0;
  float f = 0;
};

// Entry indexes and fraction for altitude a (feet). The caller has made sure that a is at
// most the last table entry, so the indexes fit comfortably before they become integers.
Triple IndexTriple(float a) {
  const float x = F(static_cast<double>(a) / 1000.0);
  double i = std::floor(static_cast<double>(x));
  double j = i + 1;
  Triple t;
  t.f = F(static_cast<double>(x) - i);
  if (i < 0) i = 0;
  if (j < 0) j = 0;
  t.i = static_cast<int>(i);
  t.j = static_cast<int>(j);
  return t;
}

float Lookup(std::string_view table, int w, const Triple& t, float* low = nullptr,
             float* high = nullptr) {
  const double ti = Entry(table, t.i, w);
  const double tj = Entry(table, t.j, w);
  if (low != nullptr) *low = static_cast<float>(ti);
  if (high != nullptr) *high = static_cast<float>(tj);
  return F(ti + (tj - ti) * static_cast<double>(t.f));
}

// One table read at the field and at cruise, written down in `reading`.
void Read(std::string_view table, int w, const Triple& field, const Triple& cruise,
          TableReading& reading) {
  reading.atField = Lookup(table, w, field, &reading.fieldLow, &reading.fieldHigh);
  reading.atCruise = Lookup(table, w, cruise, &reading.cruiseLow, &reading.cruiseHigh);
}

IndexWorking Indexes(float altitude, const Triple& t) { return {altitude, t.i, t.j, t.f}; }

// Density altitude for the climb: 0 at altitude 0; false where the formula has no value.
bool ClimbDensityAltitude(float altitude, float temperature, float& da) {
  da = 0.0f;
  if (altitude == 0) return true;
  float factor = 0.0f;
  if (!DensityFactor(altitude, temperature, factor)) return false;
  da = F(145426.0 * static_cast<double>(factor));
  return true;
}

}  // namespace

void ClimbPerformance(float type, float fieldAltitude, float cruiseAltitude,
                      float cruiseTemperature, float& climbSpeed, float& time, float& fuel,
                      float& distance, ClimbWorking* working) {
  ClimbWorking unused;
  ClimbWorking& w = working != nullptr ? *working : unused;
  w = ClimbWorking{};
  // The type is a whole number as a single; anything else names no aircraft.
  const AircraftTypeEntry* entry = type == std::floor(type) && std::fabs(type) < 100
                                       ? FindAircraftType(static_cast<int>(type))
                                       : nullptr;
  if (entry == nullptr) return;
  const AircraftTables* tables = kTables[static_cast<std::size_t>(entry - kAircraftTypes.data())];
  const bool piper = entry->densityAltitudeTables;
  w.supported = true;
  w.densityTables = piper;

  const auto noData = [&] { climbSpeed = time = fuel = distance = 0.0f; };
  if (!std::isfinite(fieldAltitude) || !std::isfinite(cruiseAltitude) ||
      !std::isfinite(cruiseTemperature)) {
    return noData();
  }

  const float k =
      F((static_cast<double>(cruiseAltitude) - fieldAltitude + static_cast<double>(0.1f)) / 1000.0);
  const float tf = F(static_cast<double>(cruiseTemperature) * 1.8f + 32.0);
  const float tff = F(static_cast<double>(k) * 3.5 + tf);
  const float tcf = F((static_cast<double>(tff) - 32.0) * 0.5555556f);
  w.height = k;
  w.cruiseF = tf;
  w.fieldF = tff;
  w.fieldC = tcf;

  float fieldRead = fieldAltitude;
  float cruiseRead = cruiseAltitude;
  if (piper) {
    // The Piper tables are read at density altitude; where it has no value there is no
    // reading of the tables either.
    if (!ClimbDensityAltitude(fieldAltitude, tcf, fieldRead) ||
        !ClimbDensityAltitude(cruiseAltitude, cruiseTemperature, cruiseRead)) {
      return noData();
    }
  }
  // Below the density tables' first row (a low field on a cold day reads a density altitude
  // below sea level) both readings would clamp to that row and the climb would come out as
  // no climb at all. The climb of the same height from the first row is read instead: a
  // little longer than the real cold-day climb, so on the safe side. (The pressure-altitude
  // tables keep their reading of entry 0 below sea level.)
  if (piper && (fieldRead < 0 || cruiseRead < 0) && cruiseAltitude > fieldAltitude) {
    w.fromFirstRow = true;
    w.fieldBelowTables = fieldRead;
    fieldRead = 0.0f;
    cruiseRead = F(static_cast<double>(cruiseAltitude) - fieldAltitude);
  }
  // Past the last non-zero entry the tables would interpolate toward their zero fill, so a
  // climb would take less time the higher it goes. An altitude above the last entry is
  // therefore treated as having no climb data: all results 0, which the climb leg shows as
  // no climb figures. At or below the last entry the tables' reading stands.
  const double top = entry->climbTableTop;
  if (static_cast<double>(fieldRead) > top || static_cast<double>(cruiseRead) > top) {
    return noData();
  }
  const Triple field = IndexTriple(fieldRead);
  const Triple cruise = IndexTriple(cruiseRead);
  const int fw = tables->fuelWidth;
  w.withinTables = true;
  w.field = Indexes(fieldRead, field);
  w.cruise = Indexes(cruiseRead, cruise);
  if (!piper) Read(tables->speed, 2, field, cruise, w.speed);
  Read(tables->time, 2, field, cruise, w.time);
  Read(tables->fuel, fw, field, cruise, w.fuel);
  Read(tables->distance, 2, field, cruise, w.distance);

  float speed = 0.0f;
  if (type == 1 || type == 2) speed = Lookup(tables->speed, 2, cruise);
  if (type == 3) speed = 90.0f;
  if (type == 4) speed = 88.0f;
  float t =
      F(static_cast<double>(Lookup(tables->time, 2, cruise)) - Lookup(tables->time, 2, field));
  float fu = F(static_cast<double>(Lookup(tables->fuel, fw, cruise)) / 10.0 -
               static_cast<double>(Lookup(tables->fuel, fw, field)) / 10.0);
  float d = F(static_cast<double>(Lookup(tables->distance, 2, cruise)) -
              Lookup(tables->distance, 2, field));
  w.tableTime = t;
  w.tableFuel = fu;
  w.tableDistance = d;
  if (!piper) {
    w.allowance = 0.8f;
    fu = F(static_cast<double>(fu) + 0.8f);
    // The standard temperature is 15 - A / 500 degrees Celsius at altitude A. Nothing in this
    // computation supplies the altitude, so A = 0 and the correction compares with the
    // sea-level standard of 15 C: 10 per cent more time, fuel and distance for each 10 C
    // above it.
    const float ts = 15.0f;
    const float delta = F(static_cast<double>(cruiseTemperature) - ts);
    w.excess = delta;
    if (delta > 0) {
      const float m = F(static_cast<double>(delta) / 100.0 + 1.0);
      w.corrected = true;
      w.correction = m;
      t = F(static_cast<double>(t) * m);
      fu = F(static_cast<double>(fu) * m);
      d = F(static_cast<double>(d) * m);
    }
  } else if (fu != 0) {
    w.allowance = type == 3 ? 1.5f : 3.0f;
    fu = F(static_cast<double>(fu) + (type == 3 ? 1.5 : 3.0));
  }
  // Only a temperature near the single's limit can push the correction past the range;
  // such a climb has no meaningful reading.
  if (!std::isfinite(t) || !std::isfinite(fu) || !std::isfinite(d)) return noData();
  climbSpeed = speed;
  time = t;
  fuel = fu;
  distance = d;
}

}  // namespace korvel::worksheet
