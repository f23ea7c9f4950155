// Build tool: makes the 256 code page 437 text-cell glyphs (8 x 16) from unifont.hex and
// writes them as C++ source defining korvel::platform::Cp437Glyph.
//
// Usage: make_cp437_glyphs <unifont.hex> <output.cpp>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace {

using Glyph = std::array<std::uint8_t, 16>;

// Code page 437 to Unicode. Code 0 is a blank cell; codes 1..31 and 127 are the symbols a
// PC shows for them (unifont draws the control characters themselves as 16-pixel-wide
// code boxes, so they are never looked up).
constexpr std::array<std::uint32_t, 256> kCp437 = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// One unifont bitmap (32 hex digits for 8 x 16, 64 for 16 x 16) as an 8 x 16 cell.
// A 16-pixel-wide glyph is narrowed by joining each pair of neighbouring columns (a cell
// pixel is set when either of its two source pixels is), which keeps thin strokes and the
// overall shape instead of cutting the glyph in half.
std::optional<Glyph> ParseBitmap(const std::string& hex) {
  if (hex.size() != 32 && hex.size() != 64) return std::nullopt;
  for (char c : hex) {
    if (HexDigit(c) < 0) return std::nullopt;
  }
  Glyph g{};
  const std::size_t digitsPerRow = hex.size() / 16;
  for (std::size_t row = 0; row < 16; ++row) {
    unsigned bits = 0;
    for (std::size_t d = 0; d < digitsPerRow; ++d) {
      bits = (bits << 4) | static_cast<unsigned>(HexDigit(hex[row * digitsPerRow + d]));
    }
    if (digitsPerRow == 2) {
      g[row] = static_cast<std::uint8_t>(bits);
    } else {
      unsigned narrow = 0;
      for (int col = 0; col < 8; ++col) {
        const unsigned pair = (bits >> (14 - 2 * col)) & 3u;
        if (pair != 0) narrow |= 0x80u >> col;
      }
      g[row] = static_cast<std::uint8_t>(narrow);
    }
  }
  return g;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_cp437_glyphs <unifont.hex> <output.cpp>\n";
    return 2;
  }
  const std::set<std::uint32_t> wanted(kCp437.begin() + 1, kCp437.end());

  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "make_cp437_glyphs: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::map<std::uint32_t, Glyph> found;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto colon = line.find(':');
    if (colon == std::string::npos || colon == 0 || colon > 6) continue;
    std::uint32_t code = 0;
    bool ok = true;
    for (std::size_t i = 0; i < colon; ++i) {
      const int d = HexDigit(line[i]);
      if (d < 0) {
        ok = false;
        break;
      }
      code = code * 16 + static_cast<std::uint32_t>(d);
    }
    if (!ok || !wanted.contains(code)) continue;
    if (auto g = ParseBitmap(line.substr(colon + 1))) found[code] = *g;
  }

  std::array<Glyph, 256> glyphs{};
  int missing = 0;
  for (std::size_t i = 1; i < kCp437.size(); ++i) {
    auto it = found.find(kCp437[i]);
    if (it != found.end()) {
      glyphs[i] = it->second;
    } else {
      // A blank cell is the only honest stand-in; say so, the build should be looked at.
      std::cerr << "make_cp437_glyphs: no glyph for U+" << std::hex << kCp437[i] << std::dec
                << " (code " << i << "), using a blank cell\n";
      ++missing;
    }
  }

  std::FILE* out = std::fopen(argv[2], "w");
  if (!out) {
    std::cerr << "make_cp437_glyphs: cannot write " << argv[2] << "\n";
    return 1;
  }
  std::fputs(
      "// Generated by make_cp437_glyphs from unifont.hex: the code page 437 text-cell glyphs.\n"
      "#include \"platform/text_glyphs.h\"\n\n"
      "namespace korvel::platform {\n\n"
      "namespace {\n"
      "constexpr std::array<std::array<std::uint8_t, 16>, 256> kGlyphs = {{\n",
      out);
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    std::fprintf(out, "    {{");
    for (std::size_t r = 0; r < 16; ++r) {
      std::fprintf(out, "0x%02X%s", glyphs[i][r], r + 1 < 16 ? ", " : "");
    }
    std::fprintf(out, "}},  // %zu U+%04X\n", i, static_cast<unsigned>(kCp437[i]));
  }
  std::fputs(
      "}};\n"
      "}  // namespace\n\n"
      "const std::array<std::uint8_t, 16>& Cp437Glyph(std::uint8_t code) {\n"
      "  return kGlyphs[code];\n"
      "}\n\n"
      "}  // namespace korvel::platform\n",
      out);
  const bool ok = std::fclose(out) == 0;
  if (!ok) {
    std::cerr << "make_cp437_glyphs: writing " << argv[2] << " failed\n";
    std::remove(argv[2]);
    return 1;
  }
  if (missing > 0) std::cerr << "make_cp437_glyphs: " << missing << " glyphs missing\n";
  return 0;
}
