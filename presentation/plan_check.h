// Plain-language warnings about a loaded worksheet: legs that cannot be flown as planned and
// values that were very likely typed wrong. The worksheet itself is not changed.
#pragma once

#include <string>
#include <vector>

namespace korvel::worksheet {
struct Worksheet;
}

namespace korvel::presentation {

// One line for each warning, "Leg N: ...", by leg and within a leg in a fixed order.
// Called by the --check batch mode after the load and by the kneeboard log; empty when
// nothing is wrong.
std::vector<std::string> PlanWarnings(const worksheet::Worksheet& ws);

}  // namespace korvel::presentation
