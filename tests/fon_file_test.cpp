// The .FON reader: the two generated font files, a font file made by another tool, both FNT
// versions built byte by byte, and damaged files.
#include "platform/fon_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/font_fixture.h"

namespace korvel::platform {
namespace {

using testing::Bytes;

// The glyph as rows of '#' (ink) and '.'.
std::vector<std::string> Picture(const FntFont& f, const FntGlyph& g) {
  std::vector<std::string> rows;
  for (int y = 0; y < f.pixelHeight; ++y) {
    std::string row;
    for (int x = 0; x < g.width; ++x) row += f.Ink(g, x, y) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

struct GeneratedFile {
  const char* name;
  const char* face;
  const char* source;  // the outline font it is made from
  std::vector<int> heights, maxWidths;
};

void PrintTo(const GeneratedFile& f, std::ostream* os) { *os << f.name; }

class GeneratedFontFile : public ::testing::TestWithParam<GeneratedFile> {};

TEST_P(GeneratedFontFile, HoldsTheSixSizesInOrderWithTheirMetrics) {
  // Given a font file made by the build
  const GeneratedFile& want = GetParam();
  Bytes data = testing::ReadBinaryFile(testing::FontDirectory() / want.name);
  ASSERT_FALSE(data.empty());
  // When it is read
  std::vector<FntFont> fonts = ParseFonFile(data);
  // Then it holds 8, 10, 12, 14, 18, 24 points with the expected cells, the Latin-1 range
  // and the fonts' notice
  ASSERT_EQ(fonts.size(), 6u);
  // And the file keeps the whole notice, which is longer than a font's copyright field: what
  // the fonts are made from, its copyright and its licence
  const std::string bytes(data.begin(), data.end());
  EXPECT_NE(bytes.find(std::string(want.face) + " is " + want.source + " Version "),
            std::string::npos);
  EXPECT_NE(bytes.find("Digitized data copyright (c) 2010 Google Corporation. Copyright (c) 2012 "
                       "Red Hat, Inc. Licensed under the SIL Open Font License, Version 1.1."),
            std::string::npos);
  const int points[] = {8, 10, 12, 14, 18, 24};
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const FntFont& f = fonts[i];
    EXPECT_EQ(f.version, 0x0200);
    EXPECT_EQ(f.points, points[i]);
    EXPECT_EQ(f.pixelHeight, want.heights[i]);
    EXPECT_EQ(f.maxWidth, want.maxWidths[i]);
    EXPECT_EQ(f.faceName, want.face);
    EXPECT_EQ(f.firstChar, 32);
    EXPECT_EQ(f.lastChar, 255);
    EXPECT_EQ(f.copyright, std::string(want.source) + ": (c) 2010 Google, 2012 Red Hat. OFL-1.1");
    int widest = 0;
    for (int c = 32; c <= 255; ++c)
      widest = std::max<int>(widest, f.Glyph(static_cast<std::uint8_t>(c))->width);
    EXPECT_EQ(widest, f.maxWidth);
    // Codes 127..159 have no glyph of their own: they are the default character, "_".
    EXPECT_EQ(f.firstChar + f.defaultChar, '_');
    EXPECT_EQ(f.Pixels(*f.Glyph(127)), f.Pixels(*f.Glyph('_')));
    EXPECT_EQ(f.Pixels(*f.Glyph(159)), f.Pixels(*f.Glyph('_')));
    EXPECT_NE(f.Glyph(160)->width, 0);
    // And the degree sign of the temperatures is a glyph of its own, with ink
    const FntGlyph* degree = f.Glyph(0xB0);
    const std::vector<std::uint8_t> degreePixels = f.Pixels(*degree);
    EXPECT_NE(degreePixels, f.Pixels(*f.Glyph('_')));
    EXPECT_NE(std::count(degreePixels.begin(), degreePixels.end(), 1), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Fonts, GeneratedFontFile,
                         ::testing::Values(GeneratedFile{"HELVE.FON",
                                                         "Korvel Sans",
                                                         "Liberation Sans",
                                                         {14, 16, 19, 21, 28, 36},
                                                         {11, 13, 16, 19, 24, 32}},
                                           GeneratedFile{"TMSRE.FON",
                                                         "Korvel Serif",
                                                         "Liberation Serif",
                                                         {14, 15, 19, 22, 28, 36},
                                                         {11, 13, 15, 18, 23, 29}}),
                         [](const auto& param) {
                           return std::string(param.param.name).substr(0, 5);
                         });

TEST(GeneratedFontFile, InkLeftOfTheOriginIsMovedIntoTheCell) {
  // Given the 10-point serif, whose "j" hooks one column left of its origin
  std::vector<FntFont> fonts =
      ParseFonFile(testing::ReadBinaryFile(testing::FontDirectory() / "TMSRE.FON"));
  ASSERT_EQ(fonts.size(), 6u);
  // Then the hook stands in the cell's first column and the advance stays 3
  const std::vector<std::string> want = {"...", "...", "...", "...", "..#", "...", ".##", "..#",
                                         "..#", "..#", "..#", "..#", "..#", "..#", "###"};
  EXPECT_EQ(Picture(fonts[1], *fonts[1].Glyph('j')), want);
}

TEST(FonFile, ReadsAFontFileMadeByAnotherTool) {
  // Given the sans-serif system font file of the Windows compatibility fonts (FNT 3.00)
  Bytes data = testing::ReadBinaryFile("/usr/share/wine/fonts/sserife.fon");
  ASSERT_FALSE(data.empty()) << "fonts-wine is not installed";
  // When it is read
  std::vector<FntFont> fonts = ParseFonFile(data);
  // Then it holds its three sizes for 96 dpi
  ASSERT_EQ(fonts.size(), 3u);
  const int points[] = {8, 10, 12}, heights[] = {13, 16, 20};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(fonts[i].version, 0x0300);
    EXPECT_EQ(fonts[i].points, points[i]);
    EXPECT_EQ(fonts[i].pixelHeight, heights[i]);
    EXPECT_EQ(fonts[i].faceName, "MS Sans Serif");
  }
  // And the 12-point "W", two column strips wide, is the one an independent reader shows
  const std::vector<std::string> w = {
      "...............", "...............", "...............", "...............",
      "#.............#", "#......#......#", ".#.....#.....#.", ".#.....#.....#.",
      ".#....#.#....#.", "..#...#.#...#..", "..#...#.#...#..", "...#.#...#.#...",
      "...#.#...#.#...", "....#.....#....", "....#.....#....", "....#.....#....",
      "...............", "...............", "...............", "..............."};
  EXPECT_EQ(Picture(fonts[2], *fonts[2].Glyph('W')), w);
}

TEST(FonFile, DecodesColumnStripsOfBothVersions) {
  for (std::uint16_t version : {std::uint16_t{0x0200}, std::uint16_t{0x0300}}) {
    SCOPED_TRACE(version);
    // Given a file with one small font of this version, one glyph two strips wide
    testing::SmallFontSpec shape;
    shape.version = version;
    testing::SmallFon fon = testing::MakeSmallFon({testing::MakeSmallFnt(shape)});
    // When it is read
    std::vector<FntFont> fonts = ParseFonFile(fon.data);
    // Then every pixel of every glyph is where it was written
    ASSERT_EQ(fonts.size(), 1u);
    const FntFont& f = fonts[0];
    EXPECT_EQ(f.version, version);
    EXPECT_EQ(f.faceName, "Tiny");
    EXPECT_EQ(f.copyright, "Test font");
    ASSERT_EQ(f.lastChar, '"');
    for (int code = ' '; code <= '"'; ++code) {
      const FntGlyph* g = f.Glyph(static_cast<std::uint8_t>(code));
      ASSERT_NE(g, nullptr);
      ASSERT_EQ(g->width, shape.widths[static_cast<std::size_t>(code - ' ')]);
      for (int y = 0; y < shape.height; ++y)
        for (int x = 0; x < g->width; ++x)
          EXPECT_EQ(f.Ink(*g, x, y), testing::SmallInk(code, x, y)) << code << " " << x << "," << y;
    }
    // And a bare FNT of the same font reads the same
    std::vector<FntFont> bare = ParseFonFile(testing::MakeSmallFnt(shape));
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_EQ(bare[0].Pixels(*bare[0].Glyph('!')), f.Pixels(*f.Glyph('!')));
  }
}

TEST(FonFile, KeepsTheResourceOrderOfSeveralFonts) {
  // Given a file of three fonts of 10, 8 and 12 points, in that order
  std::vector<Bytes> fnts;
  for (std::uint16_t pt : {10, 8, 12}) {
    testing::SmallFontSpec shape;
    shape.points = pt;
    fnts.push_back(testing::MakeSmallFnt(shape));
  }
  // When it is read, then the fonts come in the file's order
  std::vector<FntFont> fonts = ParseFonFile(testing::MakeSmallFon(fnts).data);
  ASSERT_EQ(fonts.size(), 3u);
  EXPECT_EQ(fonts[0].points, 10);
  EXPECT_EQ(fonts[1].points, 8);
  EXPECT_EQ(fonts[2].points, 12);
}

struct Damage {
  const char* what;
  std::function<void(testing::SmallFon&)> apply;
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.what; }

class DamagedFonFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFonFile, GivesNoFont) {
  // Given a sound two-font file (3.00 and 2.00), damaged in one way
  testing::SmallFontSpec v3;
  v3.version = 0x0300;
  testing::SmallFon fon =
      testing::MakeSmallFon({testing::MakeSmallFnt(v3), testing::MakeSmallFnt({})});
  ASSERT_EQ(ParseFonFile(fon.data).size(), 2u);
  GetParam().apply(fon);
  // When it is read, then it gives no font (and no out-of-bounds read under the sanitizers)
  EXPECT_TRUE(ParseFonFile(fon.data).empty());
}

using testing::Put16;
using testing::Put32;
using testing::SmallFon;

void Truncate(SmallFon& f, std::size_t size) { f.data.resize(std::min(size, f.data.size())); }

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFonFile,
    ::testing::Values(
        Damage{"Empty", [](SmallFon& f) { Truncate(f, 0); }},
        Damage{"OnlyMz", [](SmallFon& f) { Truncate(f, 2); }},
        Damage{"CutInTheNeOffset", [](SmallFon& f) { Truncate(f, 0x3E); }},
        Damage{"CutInTheNeHeader", [](SmallFon& f) { Truncate(f, SmallFon::kNe + 0x20); }},
        Damage{"CutInTheResourceTable", [](SmallFon& f) { Truncate(f, SmallFon::kFirstFont + 5); }},
        Damage{"CutInTheFirstFontHeader", [](SmallFon& f) { Truncate(f, f.fntAt[0] + 60); }},
        Damage{"CutInTheCharacterTable", [](SmallFon& f) { Truncate(f, f.fntAt[0] + 150); }},
        Damage{"CutInTheLastGlyph", [](SmallFon& f) { Truncate(f, f.data.size() - 20); }},
        Damage{"NeOffsetPastTheEnd", [](SmallFon& f) { Put32(f.data, 0x3C, 0xFFFFFFF0u); }},
        Damage{"NeOffsetAtTheLastByte",
               [](SmallFon& f) {
                 Put32(f.data, 0x3C, static_cast<std::uint32_t>(f.data.size() - 1));
               }},
        Damage{"NeOffsetNotAtNe", [](SmallFon& f) { Put32(f.data, 0x3C, 0x10); }},
        Damage{"ResourceTableOffsetPastTheEnd",
               [](SmallFon& f) { Put16(f.data, SmallFon::kNe + 0x24, 0xFFFF); }},
        Damage{"FontResourcePastTheEnd",
               [](SmallFon& f) { Put16(f.data, SmallFon::kFirstFont, 0xFFFF); }},
        Damage{"FontResourceLongerThanTheFile",
               [](SmallFon& f) { Put16(f.data, SmallFon::kFirstFont + 12 + 2, 0x7FFF); }},
        Damage{"AlignmentShiftAbsurd",
               [](SmallFon& f) { Put16(f.data, SmallFon::kResourceTable, 40); }},
        Damage{"AbsurdResourceCount",
               [](SmallFon& f) { Put16(f.data, SmallFon::kFontType + 2, 0xFFFF); }},
        Damage{"ZeroSizedFontResource",
               [](SmallFon& f) { Put16(f.data, SmallFon::kFirstFont + 2, 0); }},
        Damage{"FontSizeOnlyItsHeader", [](SmallFon& f) { Put32(f.data, f.fntAt[1] + 2, 118); }},
        Damage{"FontSizePastTheResource",
               [](SmallFon& f) { Put32(f.data, f.fntAt[1] + 2, 0x10000); }},
        Damage{"ZeroSizedGlyphTable",
               [](SmallFon& f) {
                 // every glyph 0 pixels wide: nothing to draw with
                 for (std::size_t i = 0; i < 4; ++i) Put16(f.data, f.fntAt[1] + 118 + 4 * i, 0);
               }},
        Damage{"LastCharBeforeFirst", [](SmallFon& f) { f.data[f.fntAt[0] + 96] = 0x10; }},
        Damage{"AbsurdCharacterCount", [](SmallFon& f) { f.data[f.fntAt[1] + 96] = 0xFF; }},
        Damage{"ZeroPixelHeight", [](SmallFon& f) { Put16(f.data, f.fntAt[0] + 88, 0); }},
        Damage{"AbsurdPixelHeight", [](SmallFon& f) { Put16(f.data, f.fntAt[0] + 88, 0xFFFF); }},
        Damage{"AbsurdGlyphWidth", [](SmallFon& f) { Put16(f.data, f.fntAt[1] + 118, 0xFFFF); }},
        Damage{"GlyphOffsetPastTheEnd",
               [](SmallFon& f) { Put16(f.data, f.fntAt[1] + 118 + 2, 0xFFFF); }},
        Damage{"GlyphOffset32PastTheEnd",
               [](SmallFon& f) { Put32(f.data, f.fntAt[0] + 148 + 2, 0xFFFFFFFFu); }},
        Damage{"FaceNamePastTheEnd",
               [](SmallFon& f) { Put32(f.data, f.fntAt[0] + 105, 0xFFFFFFu); }},
        Damage{"UnknownVersion", [](SmallFon& f) { Put16(f.data, f.fntAt[1], 0x0100); }},
        Damage{"VectorFont", [](SmallFon& f) { Put16(f.data, f.fntAt[1] + 66, 1); }},
        Damage{"ColourGlyphs", [](SmallFon& f) { Put32(f.data, f.fntAt[0] + 118, 0x20); }}),
    [](const auto& param) { return std::string(param.param.what); });

TEST(FonFile, ResourcesSharingOneLargeFontStopAtTheByteLimit) {
  // Given a font padded to nearly 1 MiB, and files whose resources all point at it: each
  // font read keeps a copy of its bytes, so sharing would multiply them
  Bytes big = testing::MakeSmallFnt({});
  big.resize((1u << 20) - 64, 0);
  Put32(big, 2, static_cast<std::uint32_t>(big.size()));
  for (const auto& [resources, readable] : {std::pair{15, true}, std::pair{17, false}}) {
    SCOPED_TRACE(resources);
    SmallFon fon = testing::MakeSmallFon(std::vector<Bytes>(resources, testing::MakeSmallFnt({})));
    const std::size_t bigAt = fon.data.size();
    fon.data.insert(fon.data.end(), big.begin(), big.end());
    for (int i = 0; i < resources; ++i) {
      Put16(fon.data, SmallFon::kFirstFont + 12 * i, static_cast<unsigned>(bigAt >> 4));
      Put16(fon.data, SmallFon::kFirstFont + 12 * i + 2, static_cast<unsigned>(big.size() >> 4));
    }
    // When it is read, then up to 16 MiB of fonts are kept, and beyond that none at all
    EXPECT_EQ(ParseFonFile(fon.data).size(), readable ? static_cast<std::size_t>(resources) : 0u);
  }
}

TEST(FonFile, TruncatedGeneratedFileGivesNoFont) {
  // Given the generated sans-serif file cut short at many points
  Bytes whole = testing::ReadBinaryFile(testing::FontDirectory() / "HELVE.FON");
  ASSERT_GT(whole.size(), 4000u);
  // The last font ends before the notice resource that closes the file.
  std::vector<FntFont> fonts = ParseFonFile(whole);
  ASSERT_EQ(fonts.size(), 6u);
  for (std::size_t size = 0; size < whole.size() - 400; size += 997) {
    SCOPED_TRACE(size);
    Bytes cut(whole.begin(), whole.begin() + static_cast<long>(size));
    // When it is read, then it gives no font
    EXPECT_TRUE(ParseFonFile(cut).empty());
  }
}

}  // namespace
}  // namespace korvel::platform
