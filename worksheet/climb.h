// Climb speed, time, fuel and distance from the built-in tables of the four aircraft types.
#pragma once

namespace korvel::worksheet {

// type 1..4 (AircraftType as a single); altitudes in feet, temperature in Celsius.
// Results in knots, minutes, gallons, nautical miles. Any other type writes nothing.
void ClimbPerformance(float type, float fieldAltitude, float cruiseAltitude,
                      float cruiseTemperature, float& climbSpeed, float& time, float& fuel,
                      float& distance);

}  // namespace korvel::worksheet
