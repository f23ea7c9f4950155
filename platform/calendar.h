// The local date, for what the program stamps with the day it was made (the kneeboard log).
#pragma once

#include <string>

namespace korvel::platform {

// Today in the local time zone as "YYYY-MM-DD"; "" when the system cannot say.
std::string LocalDateText();

}  // namespace korvel::platform
