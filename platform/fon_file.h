// Reader of Windows bitmap font files (.FON: an NE executable whose resources are FNT fonts,
// versions 2.00 and 3.00).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korvel::platform {

struct FntGlyph {
  std::uint16_t width = 0;  // advance and cell width in pixels
  std::size_t bits = 0;     // where its strips start in the font's `bits`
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
  // The glyphs' pixels as the file holds them, read as they are drawn (start-up reads twelve
  // fonts and draws a few): column-major strips, strip s holding pixel columns 8s..8s+7, one
  // byte per row, the leftmost column in the top bit. Every glyph's strips lie within.
  std::vector<std::uint8_t> bits;

  // True when pixel (x, y) of `g` (0 <= x < width, 0 <= y < pixelHeight) is ink.
  bool Ink(const FntGlyph& g, int x, int y) const {
    const std::size_t at =
        g.bits + static_cast<std::size_t>(x / 8) * pixelHeight + static_cast<std::size_t>(y);
    return (bits[at] & (0x80u >> (x % 8))) != 0;
  }
  // The pixels of `g`, row-major, 1 for ink (tests and tools look at whole glyphs).
  std::vector<std::uint8_t> Pixels(const FntGlyph& g) const {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < pixelHeight; ++y) {
      for (int x = 0; x < g.width; ++x) pixels.push_back(Ink(g, x, y) ? 1 : 0);
    }
    return pixels;
  }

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
