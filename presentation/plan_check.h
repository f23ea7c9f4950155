// Plain-language warnings about a loaded worksheet: legs that cannot be flown as planned and
// values that were very likely typed wrong. The worksheet itself is not changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvel::worksheet {
struct Worksheet;
}

namespace korvel::presentation {

// One line for each warning, "Leg N (FROM to TO): ..." with the leg's check points as far as
// they are named ("Leg N: ..." with none), by leg and within a leg in a fixed order.
// Called by the --check batch mode after the load and by the kneeboard log; empty when
// nothing is wrong.
std::vector<std::string> PlanWarnings(const worksheet::Worksheet& ws);

// A leg holds something the pilot typed (the altimeter setting, which every fresh leg holds,
// does not count). The CSV and JSON leave the figures of any other leg empty.
bool LegHasEntries(const worksheet::Worksheet& ws, std::int16_t r);

}  // namespace korvel::presentation
