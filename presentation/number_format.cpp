// Number texts.
#include "presentation/number_format.h"

namespace korvel::presentation {

std::string NumberText(float) { return " 0"; }
double NumberValue(std::string_view) { return 0; }
std::string FormatNumber(float, std::int16_t) { return "0"; }
std::string TimeText(float) { return " 0:00"; }

}  // namespace korvel::presentation
