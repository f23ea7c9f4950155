// Fixture for the editor and main-loop tests: a program set up as start-up leaves it (mouse,
// graphics, text window, fonts, initial cells), a host that lets a test look at the program
// between its host calls, and readers for the text cells of the screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/program.h"
#include "platform/font_service.h"
#include "platform/mouse.h"
#include "platform/screen.h"
#include "platform/text_glyphs.h"
#include "presentation/text.h"
#include "presentation/worksheet_layout.h"
#include "tests/support/test_program.h"
#include "worksheet/model.h"

namespace korvel::testing {

// A scripted host that calls `probe` after every host call the program makes.
class ProbeHost : public ScriptedHost {
 public:
  std::function<void()> probe;
  platform::PointerState Pointer() override {
    auto s = ScriptedHost::Pointer();
    if (probe) probe();
    return s;
  }
  std::string NextKey() override {
    auto k = ScriptedHost::NextKey();
    if (probe) probe();
    return k;
  }
  double SecondsSinceMidnight() override {
    const double t = ScriptedHost::SecondsSinceMidnight();
    if (probe) probe();
    return t;
  }
  // Called when the pointer is hidden or shown, which every cell update does.
  void SetPointerVisual(const platform::PointerVisual& visual) override {
    ScriptedHost::SetPointerVisual(visual);
    if (probe) probe();
  }
};

// The test's directory for every file, except that the font files come straight from the
// build, so that the fixture needs nothing of the font look-up.
class FixtureFileStore : public platform::FileStore {
 public:
  explicit FixtureFileStore(platform::FileStore& inner) : inner_(inner) {}
  std::optional<std::string> Find(std::string_view name) override { return inner_.Find(name); }
  std::optional<platform::Bytes> Read(std::string_view name) override { return inner_.Read(name); }
  std::optional<platform::Bytes> ReadPrefix(std::string_view name, std::size_t maxBytes) override {
    return inner_.ReadPrefix(name, maxBytes);
  }
  bool WriteReplace(std::string_view name, std::span<const std::uint8_t> data) override {
    return inner_.WriteReplace(name, data);
  }
  bool WriteReplaceAll(std::span<const platform::FileWrite> files) override {
    return inner_.WriteReplaceAll(files);
  }
  void Report(std::string_view line) override { inner_.Report(line); }
  std::optional<platform::Bytes> ReadFont(std::string_view name, std::string& found) override {
    std::ifstream in(FontDirectory() / std::string(name), std::ios::binary);
    if (!in) return std::nullopt;
    found = std::string(name);
    return platform::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool FontExists(std::string_view name) override {
    return std::filesystem::exists(FontDirectory() / std::string(name));
  }

 private:
  platform::FileStore& inner_;
};

// One text cell as read back from the screen.
struct TextCell {
  char ch = '?';       // '?' when the cell holds no glyph of the character set
  int attribute = -1;  // the glyph's attribute; -1 for a blank cell or a mixed one
  friend bool operator==(const TextCell&, const TextCell&) = default;
};

// The character in text cell (row, column), 1-based: the first code whose glyph matches the
// cell's inked pixels (printable characters looked at first).
inline TextCell ReadTextCell(const platform::Framebuffer& fb, int row, int column) {
  const int x0 = (column - 1) * 8, y0 = (row - 1) * 16;
  int attribute = -1;
  bool mixed = false;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      const int a = fb.At(x0 + x, y0 + y);
      if (a == 0) continue;
      if (attribute >= 0 && attribute != a) mixed = true;
      attribute = a;
    }
  }
  auto matches = [&](int code) {
    const auto& glyph = platform::Cp437Glyph(static_cast<std::uint8_t>(code));
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool ink = (glyph[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0;
        if (ink != (fb.At(x0 + x, y0 + y) != 0)) return false;
      }
    }
    return true;
  };
  TextCell cell;
  cell.attribute = mixed ? -1 : attribute;
  for (int code = 32; code < 256; ++code) {
    if (matches(code)) {
      cell.ch = static_cast<char>(code);
      return cell;
    }
  }
  return cell;
}

// The characters of `count` text cells from (row, column).
inline std::string ReadText(const platform::Framebuffer& fb, int row, int column, int count) {
  std::string s;
  for (int k = 0; k < count; ++k) s += ReadTextCell(fb, row, column + k).ch;
  return s;
}

// A program as start-up leaves it just before the worksheet is drawn, over a ProbeHost.
struct LiveProgram {
  explicit LiveProgram(bool drawWorksheet = true) : files(t.files), p(host, files, t.printer) {
    host.idleLimit = 5;
    platform::MouseReset(p.mouse, p.machine.host);
    platform::SetGraphicsMode(p.machine);
    platform::SetTextWindow(p.machine, 4, 30);
    platform::ClearTextWindow(p.machine);
    platform::FontInit(p.fonts, 12, 12);
    if (platform::FontRegister(p.fonts, p.files, "HELVE.FON") == 0 ||
        platform::FontRegister(p.fonts, p.files, "TMSRE.FON") == 0) {
      ADD_FAILURE() << "the font files of the build were not found";
    }
    platform::FontLoadList(p.fonts, "N1/N2/N3/N4/N5/N6/N7/N8/N9/N10/N11/N12");
    platform::FontSetCharset(p.fonts, 0);
    presentation::SetTextDirection(p.display, 0);
    worksheet::SetInitialCells(p.ws);
    p.ws.AircraftType = 1;
    platform::MouseSetWindow(p.mouse, p.machine.host, 8, 2, 60, 80);
    if (drawWorksheet) presentation::DrawWorksheet(p.display, p.ws);
  }
  TestProgram t;
  ProbeHost host;
  FixtureFileStore files;
  Program p;
};

}  // namespace korvel::testing
