// The 8 x 16 glyphs of the code page 437 character set used by the text cells.
#pragma once

#include <array>
#include <cstdint>

namespace korvel::platform {

// 16 rows of one glyph, top first; bit 7 is the leftmost pixel.
const std::array<std::uint8_t, 16>& Cp437Glyph(std::uint8_t code);

}  // namespace korvel::platform
