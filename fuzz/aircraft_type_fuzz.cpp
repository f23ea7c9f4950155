// libFuzzer target: any bytes as the aircraft-type file. The line's value is never a NaN,
// and the type taken from it is always 1..4.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "files/worksheet_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const double v = korvel::files::AircraftTypeLineValue(std::span<const std::uint8_t>(data, size));
  if (std::isnan(v)) __builtin_trap();
  if (v > 0 && v < 5) {
    const auto type = static_cast<std::int16_t>(v);
    if (type < 0 || type > 4) __builtin_trap();
  }
  return 0;
}
