// Climb speed, time, fuel and distance from the built-in tables of the four aircraft types.
#pragma once

#include <string_view>

#include "worksheet/working.h"

namespace korvel::worksheet {

// type 1..4 (AircraftType as a single); altitudes in feet, temperature in Celsius.
// Results in knots, minutes, gallons, nautical miles. Any other type writes nothing. With
// `working`, the tables' reading is written down there.
void ClimbPerformance(float type, float fieldAltitude, float cruiseAltitude,
                      float cruiseTemperature, float& climbSpeed, float& time, float& fuel,
                      float& distance, ClimbWorking* working = nullptr);

// The highest altitude, in feet, at which the climb table of type 1..4 still holds figures;
// past it the tables run out to 0 and a climb has no figures. 0 for any other type.
double ClimbTableTop(int type);
// True for the types whose tables are read at density altitude (3 and 4, the Piper types);
// the others are read at pressure altitude.
bool ClimbTableAtDensityAltitude(int type);
// The aircraft of type 1..4 ("C152", "C172", "Arrow III", "Seminole"); empty for any other.
std::string_view AircraftName(int type);

}  // namespace korvel::worksheet
