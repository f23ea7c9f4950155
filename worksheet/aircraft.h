// The aircraft types whose climbs the worksheet knows: one table, numbered as AircraftType.
// The screen, the printed log, the plan check and the climb tables all read it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace korvel::worksheet {

struct AircraftTypeEntry {
  std::int16_t number;  // AircraftType
  std::string_view name;
  // The Piper tables are read at density altitude, the Cessna tables at pressure altitude.
  bool densityAltitudeTables;
  // The highest altitude, in feet, at which the climb tables still hold figures; past it
  // they run out to 0 and a climb has no figures (worksheet/climb.cpp checks it).
  double climbTableTop;
  // The never-exceed speed (knots, calibrated) and the service ceiling (feet) of the type's
  // handbook, for the plan check.
  double neverExceedKt;
  double ceilingFt;
};

inline constexpr std::array<AircraftTypeEntry, 4> kAircraftTypes = {{
    {1, "C152", false, 12000, 149, 14700},
    {2, "C172", false, 12000, 158, 14200},
    {3, "Arrow III", true, 15000, 214, 16200},
    {4, "Seminole", true, 17000, 202, 15000},
}};

// The limits the plan check uses when no aircraft type is chosen: generous ones for any
// light aircraft flown by visual rules (which end at 18,000 ft).
inline constexpr double kAnyTypeNeverExceedKt = 250;
inline constexpr double kAnyTypeCeilingFt = 18000;

// The entry of AircraftType `type`; nullptr for a number that names no aircraft (0 when the
// aircraft-type file held no usable number).
constexpr const AircraftTypeEntry* FindAircraftType(int type) {
  for (const AircraftTypeEntry& t : kAircraftTypes)
    if (t.number == type) return &t;
  return nullptr;
}

// The name of AircraftType `type`; empty for a number that names no aircraft.
constexpr std::string_view AircraftName(int type) {
  const AircraftTypeEntry* t = FindAircraftType(type);
  return t != nullptr ? t->name : std::string_view();
}

// The type the Type box gives after `type`: each in turn, and after the last, or after a
// number that names no aircraft, the first.
constexpr std::int16_t NextAircraftType(int type) {
  const AircraftTypeEntry* t = FindAircraftType(type);
  if (t == nullptr || t == &kAircraftTypes.back()) return kAircraftTypes.front().number;
  return (t + 1)->number;
}

}  // namespace korvel::worksheet
