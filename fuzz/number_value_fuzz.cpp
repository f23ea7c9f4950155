// libFuzzer target: NumberValue on any bytes, and the 7-digit text of what it read.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "worksheet/number_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const double value = korvel::worksheet::NumberValue(text);
  if (!std::isfinite(value)) std::abort();
  const float single = korvel::worksheet::ToSingle(value);
  const std::string shown = korvel::worksheet::NumberText(single);
  if (shown.empty() || (shown[0] != ' ' && shown[0] != '-')) std::abort();
  // The text reads back as a finite number of the same sign.
  const double back = korvel::worksheet::NumberValue(shown);
  if (!std::isfinite(back) || (back < 0) != (single < 0)) std::abort();
  (void)korvel::worksheet::FormatNumber(single, static_cast<std::int16_t>(size % 4));
  (void)korvel::worksheet::TimeText(single);
  return 0;
}
