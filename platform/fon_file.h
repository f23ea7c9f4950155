// Reader of Windows bitmap font files (.FON: an NE executable whose resources are FNT fonts,
// versions 2.00 and 3.00).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korvel::platform {

struct FntGlyph {
  std::uint16_t width = 0;         // advance and cell width in pixels
  std::vector<std::uint8_t> rows;  // height * width pixels, 1 = ink, row-major
};

struct FntFont {
  std::uint16_t version = 0;
  std::uint16_t points = 0;
  std::uint16_t ascent = 0;
  std::uint16_t pixelHeight = 0;
  std::uint16_t pixelWidth = 0;
  std::uint16_t internalLeading = 0;
  std::uint16_t averageWidth = 0;
  std::uint16_t maxWidth = 0;
  std::uint8_t firstChar = 0;
  std::uint8_t lastChar = 0;
  std::uint8_t defaultChar = 0;
  std::uint8_t breakChar = 0;
  std::string faceName;
  std::string copyright;
  std::vector<FntGlyph> glyphs;  // firstChar..lastChar, plus the extra blank entry if present

  // Glyph of a character code, or nullptr when the font has none.
  const FntGlyph* Glyph(std::uint8_t code) const {
    if (code < firstChar || code > lastChar) return nullptr;
    std::size_t i = static_cast<std::size_t>(code - firstChar);
    return i < glyphs.size() ? &glyphs[i] : nullptr;
  }
};

// Every font in the file, in its resource order. Empty when the file is damaged or holds no
// font: every offset, count and size is checked against the file's length before use.
std::vector<FntFont> ParseFonFile(std::span<const std::uint8_t> file);

}  // namespace korvel::platform
