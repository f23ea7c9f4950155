// The glyph build tool on a small unifont file: narrow and wide glyphs, gaps, bad lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/test_program.h"

namespace korvel {
namespace {

// The 16 row bytes the generated source gives code `code`, as text ("0x00, 0x3C, ...").
std::string GeneratedRow(const std::string& source, int code) {
  std::istringstream in(source);
  std::string line;
  const std::string tag = "// " + std::to_string(code) + " U+";
  while (std::getline(in, line)) {
    const auto at = line.find(tag);
    if (at == std::string::npos) continue;
    const auto open = line.find("{{");
    const auto close = line.find("}}");
    return line.substr(open + 2, close - open - 2);
  }
  return "not found";
}

TEST(GlyphTool, NarrowsWideGlyphsAndBlanksMissingOnes) {
  // Given a unifont file with a narrow 'A', a 16-pixel-wide smiley (U+263A), a damaged
  // line and no glyph at all for the other codes
  testing::TestProgram t;
  const auto hex = t.dir / "mini.hex";
  const auto out = t.dir / "glyphs.cpp";
  {
    std::ofstream f(hex);
    f << "0041:0000000018242442427E424242420000\n"
      << "263A:" << std::string(4, '0') << "C003" << std::string(4 * 12, '0') << "FFFF"
      << "0000\n"
      << "2588:FFFF-not-hex\n"
      << "garbage without a colon\n";
  }
  // When the tool makes the glyph source from it
  const auto tool = testing::FontDirectory() / "tools" / "make_cp437_glyphs";
  const std::string command =
      tool.string() + " " + hex.string() + " " + out.string() + " 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(out);
  std::stringstream source;
  source << in.rdbuf();
  // Then 'A' is taken as it is, the wide glyph keeps a pixel wherever either of a pair of
  // columns had one, and codes without a usable glyph are blank
  EXPECT_EQ(GeneratedRow(source.str(), 'A'),
            "0x00, 0x00, 0x00, 0x00, 0x18, 0x24, 0x24, 0x42, 0x42, 0x7E, 0x42, 0x42, 0x42, "
            "0x42, 0x00, 0x00");
  EXPECT_EQ(GeneratedRow(source.str(), 1),
            "0x00, 0x81, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, "
            "0x00, 0xFF, 0x00");
  EXPECT_EQ(GeneratedRow(source.str(), 219),
            "0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, "
            "0x00, 0x00, 0x00");
}

}  // namespace
}  // namespace korvel
