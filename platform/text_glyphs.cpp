// Placeholder glyphs until the generated code page 437 set is built.
#include "platform/text_glyphs.h"

namespace korvel::platform {

const std::array<std::uint8_t, 16>& Cp437Glyph(std::uint8_t) {
  static const std::array<std::uint8_t, 16> blank{};
  return blank;
}

}  // namespace korvel::platform
