// The graphic text helpers: face selection, centred text, and justified, word-wrapped text.
#include "presentation/text.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/font_fixture.h"

namespace korvel::presentation {
namespace {

using testing::FontProgram;

platform::FontInfo Info(Program& p) {
  platform::FontInfo info;
  platform::FontGetInfo(p.fonts, info);
  return info;
}

// A screen with each text drawn by DrawTextAtPen at its own pen, in face `face`, `size`.
struct Drawn {
  int x, y;
  std::string text;
};
using Pixels = decltype(platform::Framebuffer::pixels);
Pixels Expected(std::int16_t face, std::int16_t size, const std::vector<Drawn>& texts) {
  FontProgram e;
  SelectFace(e.p.display, face, size);
  for (const Drawn& d : texts) {
    SetPen(e.p.display, static_cast<std::int16_t>(d.x), static_cast<std::int16_t>(d.y));
    DrawTextAtPen(e.p.display, d.text);
  }
  return e.p.machine.fb.pixels;
}

TEST(SelectFace, MapsFaceAndSizeToTheTwelveFonts) {
  FontProgram t;
  struct Case {
    std::int16_t face, size;
    int points;
    const char* name;
  };
  for (Case c : {Case{1, 8, 8, "Korvel Sans"}, Case{1, 24, 24, "Korvel Sans"},
                 Case{2, 10, 10, "Korvel Serif"}, Case{2, 18, 18, "Korvel Serif"},
                 Case{1, 14, 14, "Korvel Sans"}}) {
    SelectFace(t.p.display, c.face, c.size);
    EXPECT_EQ(Info(t.p).pointSize, c.points);
    EXPECT_EQ(Info(t.p).faceName, c.name);
  }
}

TEST(SelectFace, AnUnknownSizeOrFaceLeavesTheFont) {
  // Given the serif face in 12 points
  FontProgram t;
  SelectFace(t.p.display, 2, 12);
  // When a size or face that does not exist is asked for, then the font stays
  for (auto [face, size] :
       {std::pair<std::int16_t, std::int16_t>{1, 16}, {3, 8}, {0, 10}, {2, 0}, {-1, 24}, {1, -8}}) {
    SelectFace(t.p.display, face, size);
    EXPECT_EQ(Info(t.p).pointSize, 12) << face << "/" << size;
    EXPECT_EQ(Info(t.p).faceName, "Korvel Serif") << face << "/" << size;
  }
}

TEST(DrawCentredText, CentresOnX320AndRoundsHalvesToEven) {
  // Given the 10-point sans-serif, whose "x" is 7 pixels wide
  FontProgram t;
  SelectFace(t.p.display, 1, 10);
  ASSERT_EQ(platform::FontTextWidth(t.p.fonts, "x"), 7);
  SetPen(t.p.display, 99, 200);
  // When "x" is centred, then it starts at 316.5, reported as 316, and is drawn there
  EXPECT_EQ(DrawCentredText(t.p.display, "x"), 316);
  EXPECT_FLOAT_EQ(t.p.text.PenX, 323.5f);
  EXPECT_FLOAT_EQ(t.p.text.PenY, 200);
  Pixels e = Expected(1, 10, {{316, 200, "x"}});
  EXPECT_EQ(t.p.machine.fb.pixels, e);
}

TEST(DrawCentredText, TextWiderThanTheScreenStartsAtZero) {
  // Given a text of the 24-point sans-serif wider than 640 pixels
  FontProgram t;
  SelectFace(t.p.display, 1, 24);
  const std::string wide(40, 'W');
  ASSERT_GT(platform::FontTextWidth(t.p.fonts, wide), 640);
  SetPen(t.p.display, 300, 100);
  // When it is centred, then it starts at x = 0
  EXPECT_EQ(DrawCentredText(t.p.display, wide), 0);
  Pixels e = Expected(1, 24, {{0, 100, wide}});
  EXPECT_EQ(t.p.machine.fb.pixels, e);
  EXPECT_FLOAT_EQ(t.p.text.PenX, platform::FontTextWidth(t.p.fonts, wide));
}

TEST(DrawWrappedText, TextThatFitsIsDrawnAtThePenAndThePenGoesToTheNextLine) {
  // Given the 10-point sans-serif (16 pixels high) and the pen at (30, 100)
  FontProgram t;
  SelectFace(t.p.display, 1, 10);
  SetPen(t.p.display, 30, 100);
  // When a short text with trailing blanks is wrapped
  DrawWrappedText(t.p.display, "Hello world   ");
  // Then it is drawn unchanged at the pen, not widened, and the pen stands at x = 10, a line
  // lower
  Pixels e = Expected(1, 10, {{30, 100, "Hello world"}});
  EXPECT_EQ(t.p.machine.fb.pixels, e);
  EXPECT_FLOAT_EQ(t.p.text.PenX, 10);
  EXPECT_FLOAT_EQ(t.p.text.PenY, 116);
  EXPECT_EQ(t.p.text.JustifyToggle, 0);
}

TEST(DrawWrappedText, CarriageReturnsEndParagraphsAndAFinalOneLeavesAnEmptyLine) {
  struct Case {
    const char* text;
    std::vector<Drawn> lines;
    float penY;
  };
  // The farewell's form too: a blank, two carriage returns, a text.
  for (const Case& c :
       {Case{"Hello  \r", {{30, 100, "Hello"}}, 132},
        Case{"One\r\rTwo", {{30, 100, "One"}, {10, 132, "Two"}}, 148},
        Case{" \r\rPress any key", {{10, 132, "Press any key"}}, 148}, Case{"", {}, 116}}) {
    SCOPED_TRACE(c.text);
    // Given the pen at (30, 100) in the 10-point sans-serif
    FontProgram t;
    SelectFace(t.p.display, 1, 10);
    SetPen(t.p.display, 30, 100);
    // When the text is wrapped, then each paragraph starts a line and the pen ends below
    DrawWrappedText(t.p.display, c.text);
    Pixels e = Expected(1, 10, c.lines);
    EXPECT_EQ(t.p.machine.fb.pixels, e);
    EXPECT_FLOAT_EQ(t.p.text.PenX, 10);
    EXPECT_FLOAT_EQ(t.p.text.PenY, c.penY);
  }
}

TEST(DrawWrappedText, JustifiesEveryLineButTheLastAlternatingTheSideItWidensFrom) {
  // Given the 12-point serif (19 pixels high, widest glyph 15, so R = 620; a blank is 4)
  FontProgram t;
  SelectFace(t.p.display, 2, 12);
  ASSERT_EQ(Info(t.p).pixelHeight, 19);
  ASSERT_EQ(Info(t.p).maxWidth, 15);
  ASSERT_EQ(platform::FontTextWidth(t.p.fonts, " "), 4);
  SetPen(t.p.display, 10, 100);
  // When a paragraph of four lines is wrapped
  DrawWrappedText(t.p.display,
                  "Korvel keeps the navigation log of a cross-country flight: for every leg it "
                  "computes the heading, the ground speed, the time en route and the fuel, and "
                  "it keeps the totals up to date while you type. Point at an item to see its "
                  "name, and click a cell to change it; Calc turns the automatic calculation "
                  "on and off.");
  // Then the first line has its blanks doubled from the right end, the second from the left,
  // the third from the right again, each until the next doubling would pass R; the last
  // line is as it was
  const std::vector<Drawn> lines = {
      {10, 100,
       "Korvel keeps the navigation log of a cross-country flight: for  every  leg  it  "
       "computes  the  heading,  the"},
      {10, 119,
       "ground  speed,  the  time  en  route and the fuel, and it keeps the totals up to date "
       "while you type. Point"},
      {10, 138,
       "at an item to see its name, and click a cell to change  it;  Calc  turns  the  "
       "automatic  calculation  on  and"},
      {10, 157, "off."}};
  Pixels e = Expected(2, 12, lines);
  EXPECT_EQ(t.p.machine.fb.pixels, e);
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_GT(platform::FontTextWidth(t.p.fonts, lines[i].text) + 4, 620) << i;
  EXPECT_FLOAT_EQ(t.p.text.PenX, 10);
  EXPECT_FLOAT_EQ(t.p.text.PenY, 176);
  EXPECT_EQ(t.p.text.JustifyToggle, 1);
}

TEST(DrawWrappedText, AWordLongerThanALineIsCutAndTheRestGoesOn) {
  // Given the 10-point sans-serif ("x" is 7 wide, R = 622) and a word of 150 "x"
  FontProgram t;
  SelectFace(t.p.display, 1, 10);
  SetPen(t.p.display, 10, 300);
  // When it is wrapped
  DrawWrappedText(t.p.display, std::string(150, 'x') + " end");
  // Then the first line is the 89 characters the break search settles on, not widened (it
  // has no blank to double), and the rest follows on the next line
  Pixels e =
      Expected(1, 10, {{10, 300, std::string(89, 'x')}, {10, 316, std::string(61, 'x') + " end"}});
  EXPECT_EQ(t.p.machine.fb.pixels, e);
  EXPECT_FLOAT_EQ(t.p.text.PenX, 10);
  EXPECT_FLOAT_EQ(t.p.text.PenY, 332);
  EXPECT_EQ(t.p.text.JustifyToggle, 1);
}

TEST(DrawWrappedText, AFontWithABlankOfNoWidthStillEnds) {
  // Given a font whose blank is 0 pixels wide ("!" is 9 wide, 5 pixels high)
  FontProgram t(false);
  testing::SmallFontSpec shape;
  shape.widths = {0, 9, 2};
  t.files.fonts["ZERO.FON"] = testing::MakeSmallFon({testing::MakeSmallFnt(shape)}).data;
  platform::FontInit(t.p.fonts, 12, 12);
  ASSERT_EQ(platform::FontRegister(t.p.fonts, t.p.files, "ZERO.FON"), 1);
  platform::FontLoadList(t.p.fonts, "N1");
  SetPen(t.p.display, 10, 10);
  std::string text;
  for (int i = 0; i < 100; ++i) text += "!! ";
  // When a text of 200 "!" is wrapped
  DrawWrappedText(t.p.display, text);
  // Then it ends, every "!" is drawn once, on lines 5 pixels apart
  FontProgram one(false);
  one.files.fonts = t.files.fonts;
  platform::FontInit(one.p.fonts, 12, 12);
  platform::FontRegister(one.p.fonts, one.p.files, "ZERO.FON");
  platform::FontLoadList(one.p.fonts, "N1");
  float x = 0, y = 0;
  platform::FontDrawText(one.p.fonts, one.p.machine.fb, x, y, "!");
  EXPECT_EQ(t.InkedPixels(), 200 * one.InkedPixels());
  EXPECT_FLOAT_EQ(t.p.text.PenX, 10);
  EXPECT_GE(t.p.text.PenY, 10 + 3 * 5);
  EXPECT_EQ(static_cast<int>(t.p.text.PenY - 10) % 5, 0);
}

}  // namespace
}  // namespace korvel::presentation
