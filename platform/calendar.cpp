// The local date from the system clock.
#include "platform/calendar.h"

#include <cstdio>
#include <ctime>

namespace korvel::platform {

// Breaks the current time down with localtime_r, which fills the caller's own struct instead of a
// shared one.
std::string LocalDateText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr) return {};
  char text[32];
  // tm_mon counts from 0, so 2 prints as "03".
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday);
  return text;
}

}  // namespace korvel::platform
