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
    // Every glyph's strips lie within the font's bits, so drawing it reads nothing beyond.
    for (const auto& glyph : font.glyphs) {
      const std::size_t strips = (glyph.width + 7u) / 8u;
      if (glyph.bits > font.bits.size() ||
          font.bits.size() - glyph.bits < strips * font.pixelHeight)
        std::abort();
    }
  }
  return 0;
}
