// The font service: registration, loading and selection, drawing in both directions, the
// code page 437 charset, measuring and the font information.
#include "platform/font_service.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tests/font_fixture.h"

namespace korvel::platform {
namespace {

using testing::FontProgram;

TEST(FontRegister, CountsTheFontsOfEachFileAndNoneOfABadOne) {
  // Given room for 12 fonts and the two font files, a damaged one, and a missing one
  FontProgram t(false);
  Bytes cut = t.files.fonts["HELVE.FON"];
  cut.resize(cut.size() / 2);
  t.files.fonts["CUT.FON"] = cut;
  FontInit(t.p.fonts, 12, 12);
  // When they are registered, then each sound file adds its six fonts, in file order
  EXPECT_EQ(FontRegister(t.p.fonts, t.p.files, "MISSING.FON"), 0);
  EXPECT_EQ(FontRegister(t.p.fonts, t.p.files, "CUT.FON"), 0);
  EXPECT_EQ(FontRegister(t.p.fonts, t.p.files, "HELVE.FON"), 6);
  EXPECT_EQ(FontRegister(t.p.fonts, t.p.files, "TMSRE.FON"), 6);
  ASSERT_EQ(t.p.fonts.registered.size(), 12u);
  EXPECT_EQ(t.p.fonts.registered[0].faceName, "Korvel Sans");
  EXPECT_EQ(t.p.fonts.registered[6].faceName, "Korvel Serif");
  // And a third file finds no room left
  EXPECT_EQ(FontRegister(t.p.fonts, t.p.files, "HELVE.FON"), 0);
}

TEST(FontLoadList, LoadsRegisteredFontKAsFontKAndMakesFontOneCurrent) {
  // Given the twelve fonts loaded as start-up does, after font 9 had been selected
  FontProgram t;
  FontSelect(t.p.fonts, 9);
  FontLoadList(t.p.fonts, "N1/N2/N3/N4/N5/N6/N7/N8/N9/N10/N11/N12");
  FontInfo info;
  FontGetInfo(t.p.fonts, info);
  // Then font 1, the 8-point sans-serif, is current
  EXPECT_EQ(info.fontNumber, 1);
  EXPECT_EQ(info.pointSize, 8);
  EXPECT_EQ(info.pixelHeight, 14);
  EXPECT_EQ(info.maxWidth, 11);
  EXPECT_EQ(info.faceName, "Korvel Sans");
  EXPECT_EQ(info.fileName, "HELVE.FON");
  // And every loaded number selects the registered font of that number; others change nothing
  struct Case {
    std::int16_t n;
    int height;
    const char* face;
  };
  for (Case c :
       {Case{12, 36, "Korvel Serif"}, Case{0, 36, "Korvel Serif"}, Case{13, 36, "Korvel Serif"},
        Case{6, 36, "Korvel Sans"}, Case{-1, 36, "Korvel Sans"}, Case{7, 14, "Korvel Serif"}}) {
    FontSelect(t.p.fonts, c.n);
    FontGetInfo(t.p.fonts, info);
    EXPECT_EQ(info.pixelHeight, c.height) << c.n;
    EXPECT_EQ(info.faceName, c.face) << c.n;
  }
}

// The 8-point sans-serif "_" is the bottom row (row 12) of its cell, columns 0..5.
TEST(FontDrawText, LeftToRightPutsTheCellTopLeftAtThePenAndMovesXByTheWidth) {
  // Given font 1 in attribute 14
  FontProgram t;
  FontSetColor(t.p.fonts, 14);
  float x = 100, y = 50;
  // When "__" is drawn
  std::int16_t w = FontDrawText(t.p.fonts, t.p.machine.fb, x, y, "__");
  // Then the two rows of ink join at y = 62 from x = 100 to 111, nothing else is drawn,
  // and the pen stands at the end
  EXPECT_EQ(w, 12);
  EXPECT_EQ(FontTextWidth(t.p.fonts, "__"), 12);
  EXPECT_EQ(t.InkedPixels(), 12);
  for (int px = 100; px <= 111; ++px) EXPECT_EQ(t.p.machine.fb.At(px, 62), 14) << px;
  EXPECT_FLOAT_EQ(x, 112);
  EXPECT_FLOAT_EQ(y, 50);
}

TEST(FontDrawText, UpwardTurnsGlyphsAQuarterLeftAndMovesYUp) {
  // Given font 1 and direction 1
  FontProgram t;
  FontSetColor(t.p.fonts, 14);
  FontSetDirection(t.p.fonts, 1);
  float x = 100, y = 50;
  // When "__" is drawn
  std::int16_t w = FontDrawText(t.p.fonts, t.p.machine.fb, x, y, "__");
  // Then glyph rows run right (row 12 is x = 112) and columns run up from the pen
  EXPECT_EQ(w, 12);
  EXPECT_EQ(t.InkedPixels(), 12);
  for (int py = 39; py <= 50; ++py) EXPECT_EQ(t.p.machine.fb.At(112, py), 14) << py;
  EXPECT_FLOAT_EQ(x, 100);
  EXPECT_FLOAT_EQ(y, 38);
}

TEST(FontDrawText, TurnedTextIsTheSameGlyphPixelsTransposed) {
  // Given a text drawn left to right and the same text drawn upward
  FontProgram across, up;
  float ax = 200, ay = 100, ux = 200, uy = 300;
  FontSelect(across.p.fonts, 4);
  FontSelect(up.p.fonts, 4);
  FontSetDirection(up.p.fonts, 1);
  FontDrawText(across.p.fonts, across.p.machine.fb, ax, ay, "Rg");
  FontDrawText(up.p.fonts, up.p.machine.fb, ux, uy, "Rg");
  // Then pixel (200 + i, 100 + j) of the first is pixel (200 + j, 300 - i) of the second
  ASSERT_GT(across.InkedPixels(), 20);
  EXPECT_EQ(across.InkedPixels(), up.InkedPixels());
  for (int i = 0; i < 40; ++i)
    for (int j = 0; j < 22; ++j)
      ASSERT_EQ(across.p.machine.fb.At(200 + i, 100 + j), up.p.machine.fb.At(200 + j, 300 - i))
          << i << "," << j;
}

TEST(FontDrawText, LeftToRightInkStopsExactlyAtTheScreenAndTheClip) {
  // Given the widest face (glyphs of several strips) and pens and clips that cut glyphs at
  // every column of a strip, and through rows, at each edge of the screen
  struct Case {
    float x, y;
    std::optional<std::array<int, 4>> clip;  // left, top, right, bottom
  };
  std::vector<Case> cases = {{-30, -10, {}}, {620, 470, {}}, {-5, 460, {}}, {600, -20, {}}};
  for (int cut = 0; cut < 16; ++cut) {
    cases.push_back({100, 100, std::array{103 + cut, 105, 118 + cut, 112}});
    cases.push_back({static_cast<float>(-8 - cut), 50, {}});
    cases.push_back({static_cast<float>(600 + cut), 50, {}});
  }
  for (const Case& c : cases) {
    FontProgram t;
    FontSelect(t.p.fonts, 6);
    FontSetColor(t.p.fonts, 14);
    if (c.clip) FontSetClip(t.p.fonts, (*c.clip)[0], (*c.clip)[1], (*c.clip)[2], (*c.clip)[3]);
    float x = c.x, y = c.y;
    const std::string text = "WM@m";
    FontDrawText(t.p.fonts, t.p.machine.fb, x, y, text);
    // Then the screen holds exactly each glyph's ink inside the screen and the clip
    const FntFont& f = t.p.fonts.registered[static_cast<std::size_t>(t.p.fonts.current)];
    std::vector<std::uint8_t> expected(t.p.machine.fb.pixels.size(), 0);
    int pen = static_cast<int>(c.x);
    for (char ch : text) {
      const FntGlyph& g = *f.Glyph(static_cast<std::uint8_t>(ch));
      for (int r = 0; r < f.pixelHeight; ++r)
        for (int col = 0; col < g.width; ++col) {
          const int px = pen + col, py = static_cast<int>(c.y) + r;
          const bool inside = px >= 0 && px < 640 && py >= 0 && py < 480 &&
                              (!c.clip || (px >= (*c.clip)[0] && py >= (*c.clip)[1] &&
                                           px <= (*c.clip)[2] && py <= (*c.clip)[3]));
          if (inside && f.Ink(g, col, r)) expected[static_cast<std::size_t>(py * 640 + px)] = 14;
        }
      pen += g.width;
    }
    const std::vector<std::uint8_t> drawn(t.p.machine.fb.pixels.begin(),
                                          t.p.machine.fb.pixels.end());
    ASSERT_EQ(drawn, expected) << c.x << "," << c.y;
  }
}

TEST(FontDrawText, SetsGlyphPixelsOnlyAndAttributeZeroErasesExactly) {
  // Given a screen of attribute 7
  FontProgram t;
  t.p.machine.fb.pixels.fill(7);
  float x = 20, y = 20;
  // When a text is drawn in colour 16, then only its ink changes, drawn as 15
  FontSetColor(t.p.fonts, 16);
  FontDrawText(t.p.fonts, t.p.machine.fb, x, y, "Korvel");
  int changed = 0;
  for (auto px : t.p.machine.fb.pixels) {
    EXPECT_TRUE(px == 7 || px == 15);
    changed += px == 15;
  }
  EXPECT_GT(changed, 20);
  // And on a clear screen the same text drawn again in attribute 0 leaves nothing
  FontProgram clear;
  x = 20;
  FontDrawText(clear.p.fonts, clear.p.machine.fb, x, y, "Korvel");
  x = 20;
  FontSetColor(clear.p.fonts, 0);
  FontDrawText(clear.p.fonts, clear.p.machine.fb, x, y, "Korvel");
  EXPECT_EQ(clear.InkedPixels(), 0);
}

TEST(FontDrawText, RoundsThePenHalvesToEvenAndSurvivesAnyPen) {
  FontProgram t;
  // Given pens at x = 100.5 and 101.5, then the "_" starts at 100 and at 102
  float x = 100.5f, y = 10;
  FontDrawText(t.p.fonts, t.p.machine.fb, x, y, "_");
  EXPECT_EQ(t.p.machine.fb.At(100, 22), 15);
  EXPECT_EQ(t.p.machine.fb.At(106, 22), 0);
  EXPECT_FLOAT_EQ(x, 106.5f);
  x = 101.5f, y = 40;
  FontDrawText(t.p.fonts, t.p.machine.fb, x, y, "_");
  EXPECT_EQ(t.p.machine.fb.At(101, 52), 0);
  EXPECT_EQ(t.p.machine.fb.At(102, 52), 15);
  // Given pens that are NaN, infinite or beyond any screen position, then nothing is drawn
  // and the width is still returned
  FontProgram far;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (auto [px, py] : {std::pair{nan, 10.0f}, std::pair{10.0f, inf}, std::pair{1e30f, 1.0f},
                        std::pair{-1e9f, 5.0f}, std::pair{40000.0f, 0.0f}}) {
    EXPECT_EQ(FontDrawText(far.p.fonts, far.p.machine.fb, px, py, "__"), 12);
  }
  EXPECT_EQ(far.InkedPixels(), 0);
  // And a pen partly off the screen draws the part on it
  x = -3, y = -12;
  FontDrawText(far.p.fonts, far.p.machine.fb, x, y, "_");
  EXPECT_EQ(far.InkedPixels(), 3);
}

TEST(FontSetCharset, ReadsCodePage437AsLatin1) {
  struct Case {
    int cp437, latin1;
  };
  // Accented letters, currency, the degree sign, and characters without a twin as "_"
  for (Case c :
       {Case{65, 65},    Case{127, 127},  Case{128, 0xC7}, Case{130, 0xE9}, Case{154, 0xDC},
        Case{155, 0xA2}, Case{158, '_'},  Case{159, '_'},  Case{165, 0xD1}, Case{169, '_'},
        Case{171, 0xBD}, Case{176, '_'},  Case{196, '_'},  Case{219, '_'},  Case{224, '_'},
        Case{225, 0xDF}, Case{230, 0xB5}, Case{241, 0xB1}, Case{246, 0xF7}, Case{248, 0xB0},
        Case{249, '_'},  Case{250, 0xB7}, Case{253, 0xB2}, Case{254, '_'},  Case{255, 0xA0}})
    EXPECT_EQ(Cp437ToLatin1(static_cast<std::uint8_t>(c.cp437)), c.latin1) << c.cp437;
}

TEST(FontSetCharset, DrawsTheLatin1GlyphOfACodePage437Character) {
  // Given font 3 and charset 0
  FontProgram t;
  FontSelect(t.p.fonts, 3);
  const FntFont& f = t.p.fonts.registered[2];
  // Then the degree sign 248 measures and draws as the font's 176, and a box-drawing
  // character as "_"
  EXPECT_EQ(FontTextWidth(t.p.fonts, "\xF8"), f.Glyph(0xB0)->width);
  EXPECT_EQ(FontTextWidth(t.p.fonts, "\xC4"), FontTextWidth(t.p.fonts, "_"));
  float x = 0, y = 0;
  FontDrawText(t.p.fonts, t.p.machine.fb, x, y, "\xF8");
  const FntGlyph& degree = *f.Glyph(0xB0);
  int ink = 0;
  for (int r = 0; r < f.pixelHeight; ++r)
    for (int c = 0; c < degree.width; ++c) {
      const bool set = f.Ink(degree, c, r);
      ink += set;
      EXPECT_EQ(t.p.machine.fb.At(c, r) != 0, set) << c << "," << r;
    }
  EXPECT_GT(ink, 4);
  EXPECT_EQ(t.InkedPixels(), ink);
}

TEST(FontTextWidth, CodesWithoutAGlyphMeasureAsTheDefaultCharacter) {
  // Given font 1, whose default character is "_"
  FontProgram t;
  // Then control codes and DEL are as wide as "_", and the empty text is 0 wide
  EXPECT_EQ(FontTextWidth(t.p.fonts, std::string_view("\x01\x7F", 2)),
            2 * FontTextWidth(t.p.fonts, "_"));
  EXPECT_EQ(FontTextWidth(t.p.fonts, ""), 0);
  EXPECT_EQ(FontTextWidth(t.p.fonts, "ab"),
            FontTextWidth(t.p.fonts, "a") + FontTextWidth(t.p.fonts, "b"));
}

TEST(FontService, WithoutLoadedFontsDrawsAndMeasuresNothing) {
  // Given no fonts registered or loaded
  FontProgram t(false);
  FontInit(t.p.fonts, 12, 12);
  FontLoadList(t.p.fonts, "N1/N2");
  float x = 5, y = 5;
  // Then text has no width, draws nothing and leaves the pen
  EXPECT_EQ(FontDrawText(t.p.fonts, t.p.machine.fb, x, y, "abc"), 0);
  EXPECT_EQ(FontTextWidth(t.p.fonts, "abc"), 0);
  EXPECT_FLOAT_EQ(x, 5);
  EXPECT_EQ(t.InkedPixels(), 0);
}

}  // namespace
}  // namespace korvel::platform
