// libFuzzer target: the .FON reader on arbitrary bytes. It must never crash or read out of
// bounds, and whatever it returns must be self-consistent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/fon_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto fonts = korvel::platform::ParseFonFile(std::span<const std::uint8_t>(data, size));
  for (const auto& font : fonts) {
    if (font.pixelHeight == 0 || font.lastChar < font.firstChar) std::abort();
    for (const auto& glyph : font.glyphs)
      if (glyph.rows.size() != static_cast<std::size_t>(glyph.width) * font.pixelHeight)
        std::abort();
  }
  return 0;
}
