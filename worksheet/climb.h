// Climb speed, time, fuel and distance from the built-in tables of the four aircraft types.
#pragma once

#include "worksheet/working.h"

namespace korvel::worksheet {

// type: AircraftType as a single (worksheet/aircraft.h); altitudes in feet, temperature in Celsius.
// Results in knots, minutes, gallons, nautical miles. Any other type writes nothing. With
// `working`, the tables' reading is written down there.
void ClimbPerformance(float type, float fieldAltitude, float cruiseAltitude,
                      float cruiseTemperature, float& climbSpeed, float& time, float& fuel,
                      float& distance, ClimbWorking* working = nullptr);

}  // namespace korvel::worksheet
