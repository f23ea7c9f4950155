// Test fixtures for the font reader, the font service and the text helpers: a small font
// file built byte by byte, a file store that serves font files from memory, and a program
// with the two generated font files registered and loaded.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/font_service.h"
#include "tests/support/scripted_host.h"
#include "tests/support/test_program.h"

namespace korvel::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes ReadBinaryFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void Put16(Bytes& b, std::size_t at, unsigned v) {
  b[at] = static_cast<std::uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}
inline void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}
inline unsigned Get16(const Bytes& b, std::size_t at) {
  return static_cast<unsigned>(b[at] | b[at + 1] << 8);
}

// A small FNT font: characters first..first+widths.size()-1, each glyph's pixel (x, y) inked
// when SmallInk(code, x, y) is true.
struct SmallFontSpec {
  std::uint16_t version = 0x0200;
  std::uint16_t points = 8;
  std::uint16_t height = 5;
  std::uint8_t first = ' ';
  std::vector<std::uint16_t> widths = {3, 9, 2};  // ' ', '!' spans two strips, '"'
  std::uint8_t defaultChar = 1;                   // relative to first
};

inline bool SmallInk(int code, int x, int y) { return (x * 3 + y * 5 + code) % 4 == 0; }

inline Bytes MakeSmallFnt(const SmallFontSpec& s) {
  const bool v3 = s.version == 0x0300;
  const std::size_t header = v3 ? 148 : 118, entry = v3 ? 6 : 4;
  const std::size_t count = s.widths.size();
  Bytes b(header + (count + 1) * entry, 0);
  Put16(b, 0, s.version);
  const char copyright[] = "Test font";
  for (std::size_t i = 0; i + 1 < sizeof copyright; ++i)
    b[6 + i] = static_cast<std::uint8_t>(copyright[i]);
  Put16(b, 68, s.points);
  Put16(b, 70, 96);
  Put16(b, 72, 96);
  Put16(b, 74, s.height - 1);  // ascent
  Put16(b, 88, s.height);
  std::uint16_t maxWidth = 0;
  for (auto w : s.widths) maxWidth = std::max(maxWidth, w);
  Put16(b, 91, s.widths.front());
  Put16(b, 93, maxWidth);
  b[95] = s.first;
  b[96] = static_cast<std::uint8_t>(s.first + count - 1);
  b[97] = s.defaultChar;
  b[98] = 0;
  for (std::size_t i = 0; i <= count; ++i) {
    const std::size_t at = header + i * entry;
    const std::size_t ci = i < count ? i : 0;
    const std::uint16_t w = s.widths[ci];
    Put16(b, at, w);
    const std::size_t offset = b.size();
    if (v3)
      Put32(b, at + 2, static_cast<std::uint32_t>(offset));
    else
      Put16(b, at + 2, static_cast<unsigned>(offset));
    const int code = s.first + static_cast<int>(ci);
    for (int strip = 0; strip < (w + 7) / 8; ++strip)
      for (int y = 0; y < s.height; ++y) {
        unsigned byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
          const int x = strip * 8 + bit;
          if (x < w && SmallInk(code, x, y)) byte |= 0x80u >> bit;
        }
        b.push_back(static_cast<std::uint8_t>(byte));
      }
  }
  Put32(b, 105, static_cast<std::uint32_t>(b.size()));  // face name
  for (char c : std::string("Tiny")) b.push_back(static_cast<std::uint8_t>(c));
  b.push_back(0);
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  return b;
}

// Where the parts of a file made by MakeSmallFon lie.
struct SmallFon {
  Bytes data;
  static constexpr std::size_t kNe = 0x40;
  static constexpr std::size_t kResourceTable = 0x80;
  static constexpr std::size_t kFontType = kResourceTable + 2;  // RT_FONT type entry
  static constexpr std::size_t kFirstFont = kFontType + 8;      // its first name entry
  std::vector<std::size_t> fntAt;
};

// An NE file whose resources are the given FNT fonts, 16-byte aligned.
inline SmallFon MakeSmallFon(const std::vector<Bytes>& fnts) {
  SmallFon f;
  Bytes& b = f.data;
  b.assign(SmallFon::kResourceTable, 0);
  b[0] = 'M';
  b[1] = 'Z';
  Put32(b, 0x3C, SmallFon::kNe);
  b[SmallFon::kNe] = 'N';
  b[SmallFon::kNe + 1] = 'E';
  Put16(b, SmallFon::kNe + 0x24, SmallFon::kResourceTable - SmallFon::kNe);
  Put16(b, SmallFon::kNe + 0x32, 4);
  b.resize(SmallFon::kFirstFont + fnts.size() * 12 + 3, 0);
  Put16(b, SmallFon::kResourceTable, 4);
  Put16(b, SmallFon::kFontType, 0x8008);
  Put16(b, SmallFon::kFontType + 2, static_cast<unsigned>(fnts.size()));
  for (std::size_t i = 0; i < fnts.size(); ++i) {
    b.resize((b.size() + 15) / 16 * 16, 0);
    const std::size_t at = SmallFon::kFirstFont + i * 12;
    Put16(b, at, static_cast<unsigned>(b.size() >> 4));
    Put16(b, at + 2, static_cast<unsigned>((fnts[i].size() + 15) >> 4));
    Put16(b, at + 4, 0x1030);
    Put16(b, at + 6, static_cast<unsigned>(0x8001 + i));
    f.fntAt.push_back(b.size());
    b.insert(b.end(), fnts[i].begin(), fnts[i].end());
  }
  b.resize((b.size() + 15) / 16 * 16, 0);
  return f;
}

// Serves font files from memory, by exact name; every other file is absent.
class MemoryFontStore : public platform::FileStore {
 public:
  std::map<std::string, Bytes> fonts;
  std::optional<std::string> Find(std::string_view) override { return std::nullopt; }
  std::optional<Bytes> Read(std::string_view) override { return std::nullopt; }
  bool WriteReplace(std::string_view, std::span<const std::uint8_t>) override { return false; }
  std::optional<Bytes> ReadFont(std::string_view name, std::string& found) override {
    auto it = fonts.find(std::string(name));
    if (it == fonts.end()) return std::nullopt;
    found = it->first;
    return it->second;
  }
  bool FontExists(std::string_view name) override { return fonts.count(std::string(name)) > 0; }
};

// A program whose file store holds HELVE.FON and TMSRE.FON from the build; with `load`, both
// are registered and the twelve fonts loaded as start-up does it.
struct FontProgram {
  explicit FontProgram(bool load = true) : p(host, files, printer) {
    files.fonts["HELVE.FON"] = ReadBinaryFile(FontDirectory() / "HELVE.FON");
    files.fonts["TMSRE.FON"] = ReadBinaryFile(FontDirectory() / "TMSRE.FON");
    if (!load) return;
    platform::FontInit(p.fonts, 12, 12);
    platform::FontRegister(p.fonts, p.files, "HELVE.FON");
    platform::FontRegister(p.fonts, p.files, "TMSRE.FON");
    platform::FontLoadList(p.fonts, "N1/N2/N3/N4/N5/N6/N7/N8/N9/N10/N11/N12");
    platform::FontSetCharset(p.fonts, 0);
  }
  // Pixels that are not attribute 0.
  int InkedPixels() const {
    int n = 0;
    for (auto px : p.machine.fb.pixels) n += px != 0;
    return n;
  }
  ScriptedHost host;
  MemoryFontStore files;
  platform::MemoryPrinter printer;
  Program p;
};

}  // namespace korvel::testing
