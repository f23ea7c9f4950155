// Screen services: flood fill run rule, pen paths, lines and clipping, text cells, palette,
// the text screen and the clock.
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "platform/text_glyphs.h"
#include "tests/support/golden.h"
#include "tests/support/test_program.h"

namespace korvel {
namespace {

using namespace platform;

class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() { EXPECT_TRUE(SetGraphicsMode(p().machine)); }
  Program& p() { return t.p(); }
  Framebuffer& fb() { return t.p().machine.fb; }

  // Pixels of attribute `a` anywhere on the screen.
  int Count(int a) {
    int n = 0;
    for (auto px : fb().pixels) n += px == a ? 1 : 0;
    return n;
  }

  testing::TestProgram t{"screen"};
};

// ---------------------------------------------------------------------------------------
// FloodFill on small drawn shapes. '.' is attribute 0, '#' the border 4, 'o' the fill 11,
// 'x' some other colour 7. Every shape is closed, so the rest of the screen must stay 0.

constexpr int kMapX = 100;
constexpr int kMapY = 100;

int AttributeOf(char c) {
  switch (c) {
    case '#':
      return 4;
    case 'o':
      return 11;
    case 'x':
      return 7;
    default:
      return 0;
  }
}

struct FillCase {
  const char* name;
  std::vector<std::string> before;
  int seedX, seedY;  // relative to the map
  std::vector<std::string> after;
  friend void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }
};

class FloodFillRunRule : public ScreenTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FloodFillRunRule, PaintsExactlyTheExpectedPixels) {
  // Given the shape drawn at (kMapX, kMapY) on a cleared screen
  const FillCase& c = GetParam();
  for (std::size_t y = 0; y < c.before.size(); ++y) {
    for (std::size_t x = 0; x < c.before[y].size(); ++x) {
      fb().Set(kMapX + static_cast<int>(x), kMapY + static_cast<int>(y),
               static_cast<std::uint8_t>(AttributeOf(c.before[y][x])));
    }
  }
  // When it is filled with 11 inside border 4
  FloodFill(p().machine, kMapX + c.seedX, kMapY + c.seedY, 11, 4);
  // Then the shape looks as expected and nothing outside it changed
  int inside = 0;
  for (std::size_t y = 0; y < c.after.size(); ++y) {
    for (std::size_t x = 0; x < c.after[y].size(); ++x) {
      const int px = kMapX + static_cast<int>(x);
      const int py = kMapY + static_cast<int>(y);
      EXPECT_EQ(ReadPixel(p().machine, px, py), AttributeOf(c.after[y][x]))
          << c.name << " at map (" << x << ", " << y << ")";
      inside += fb().At(px, py) != 0 ? 1 : 0;
    }
  }
  EXPECT_EQ(Count(0) + inside, kScreenWidth * kScreenHeight) << c.name << ": fill leaked";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, FloodFillRunRule,
    ::testing::Values(FillCase{"closed box, other colours inside are painted over",
                               {"######", "#....#", "#.xx.#", "#....#", "######"},
                               1,
                               1,
                               {"######", "#oooo#", "#oooo#", "#oooo#", "######"}},
                      FillCase{"seed on the border paints nothing",
                               {"######", "#....#", "#....#", "######"},
                               0,
                               0,
                               {"######", "#....#", "#....#", "######"}},
                      FillCase{"U shape: the fill goes down and back up into every arm",
                               {"#######", "#.#.#.#", "#.#.#.#", "#.....#", "#######"},
                               1,
                               1,
                               {"#######", "#o#o#o#", "#o#o#o#", "#ooooo#", "#######"}},
                      FillCase{"a run already in the fill colour is not continued from",
                               {"#####", "#...#", "#ooo#", "#...#", "#####"},
                               1,
                               1,
                               {"#####", "#ooo#", "#ooo#", "#...#", "#####"}},
                      FillCase{"a seed run already in the fill colour stops at once",
                               {"#####", "#...#", "#ooo#", "#...#", "#####"},
                               2,
                               2,
                               {"#####", "#...#", "#ooo#", "#...#", "#####"}},
                      FillCase{"one pixel to change is enough to continue",
                               {"#####", "#...#", "#oxo#", "#...#", "#####"},
                               1,
                               2,
                               {"#####", "#ooo#", "#ooo#", "#ooo#", "#####"}},
                      FillCase{"a diagonal border holds",
                               {"########", "#.....##", "#....#.#", "#...#..#", "#..#...#",
                                "#.#....#", "##.....#", "########"},
                               1,
                               1,
                               {"########", "#ooooo##", "#oooo#.#", "#ooo#..#", "#oo#...#",
                                "#o#....#", "##.....#", "########"}},
                      FillCase{"border pixels of another colour are not borders",
                               {"#####", "#.x.#", "#x.x#", "#.x.#", "#####"},
                               1,
                               1,
                               {"#####", "#ooo#", "#ooo#", "#ooo#", "#####"}}),
    [](const ::testing::TestParamInfo<FillCase>& param) {
      return "Case" + std::to_string(param.index);
    });

// The worksheet's frame (the two pen paths) and its totals strip: the strip between the
// lines y = 458 and the frame's right edge is open below for x 152..549.
void DrawFrameAndStrip(Program& p) {
  DrawPath(p.machine, "C4 S4 BM10,57 M550,57 M550,474 BM10,474 M10,57");
  DrawPath(p.machine, "BM151,57 M151,474 BM10,474 M151,474");
  DrawLine(p.machine, 151, 106, 550, 106, 4);
  DrawLine(p.machine, 151, 458, 550, 458, 4);
}

TEST_F(ScreenTest, FillOfClearedStripWithBackgroundChangesNothingAndStaysOutOfTitleBand) {
  // Given the frame and the strip on a cleared screen, and a title band in colour 9
  DrawFrameAndStrip(p());
  FillBox(p().machine, 0, 0, 639, 47, 9);
  const auto before = fb().pixels;
  // When the strip is filled at (200, 462) with 0
  FloodFill(p().machine, 200, 462, 0, 4);
  // Then no pixel changed: above all, the fill did not run out of the open strip
  EXPECT_EQ(fb().pixels, before);
}

TEST_F(ScreenTest, FillOfOpenStripWithNewColourRunsOutOfIt) {
  // Given the same open strip (this is why the worksheet fills it only with 0)
  DrawFrameAndStrip(p());
  // When it is filled with 11
  FloodFill(p().machine, 200, 462, 11, 4);
  // Then the fill ran out below the strip, round the frame, up to the top of the screen
  EXPECT_EQ(ReadPixel(p().machine, 200, 462), 11);
  EXPECT_EQ(ReadPixel(p().machine, 300, 479), 11);
  EXPECT_EQ(ReadPixel(p().machine, 0, 0), 11);
  EXPECT_EQ(ReadPixel(p().machine, 300, 300), 0);  // the leg area is closed
}

TEST_F(ScreenTest, FillStopsAtScreenEdgesAndIgnoresSeedsOffScreen) {
  // Given a cleared screen
  // When seeds off the screen are filled
  for (auto [x, y] : {std::pair{-1, 5}, {640, 0}, {5, 480}, {INT_MIN, INT_MAX}}) {
    FloodFill(p().machine, x, y, 11, 4);
  }
  // Then nothing is painted
  EXPECT_EQ(Count(0), kScreenWidth * kScreenHeight);
  // When a seed on the screen is filled with a colour above 15
  FloodFill(p().machine, 320, 240, 200, 4);
  // Then the whole screen is 15
  EXPECT_EQ(Count(15), kScreenWidth * kScreenHeight);
}

// ---------------------------------------------------------------------------------------
// DrawPath: the worksheet's two strings.

TEST_F(ScreenTest, WorksheetFramePathsDrawExactlyTheFrameLines) {
  // Given a cleared screen
  // When the two strings are drawn
  DrawPath(p().machine, "C4 S4 BM10,57 M550,57 M550,474 BM10,474 M10,57");
  DrawPath(p().machine, "BM151,57 M151,474 BM10,474 M151,474");
  // Then exactly these pixels are red: top, right, left edge, x = 151, bottom edge 10..151
  auto onFrame = [](int x, int y) {
    return (y == 57 && x >= 10 && x <= 550) || (x == 550 && y >= 57 && y <= 474) ||
           (x == 10 && y >= 57 && y <= 474) || (x == 151 && y >= 57 && y <= 474) ||
           (y == 474 && x >= 10 && x <= 151);
  };
  int wrong = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (ReadPixel(p().machine, x, y) != (onFrame(x, y) ? 4 : 0)) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(ReadPixel(p().machine, 300, 474), 0);  // the bottom stays open right of x = 151
  // And the colour and the pen stay for the next string
  DrawPath(p().machine, "M200,474");
  EXPECT_EQ(ReadPixel(p().machine, 175, 474), 4);
}

TEST_F(ScreenTest, MalformedPathCommandsAreSkipped) {
  // Given a cleared screen
  // When a path holds commands that cannot be read between good ones
  DrawPath(p().machine, "  C2 BMx,1 M5 Q7 C BM0,0  M3,0 M99999999999999999999,0");
  // Then the good ones are drawn, the others skipped, and the huge one clipped
  EXPECT_EQ(ReadPixel(p().machine, 0, 0), 2);
  EXPECT_EQ(ReadPixel(p().machine, 3, 0), 2);
  EXPECT_EQ(ReadPixel(p().machine, 639, 0), 2);
  EXPECT_EQ(Count(2), kScreenWidth);
}

// ---------------------------------------------------------------------------------------
// Lines, boxes and clipping.

struct ClipCase {
  const char* name;
  int kind;  // 0 line, 2 filled box
  int x1, y1, x2, y2;
  int expectedPixels;
  friend void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }
};

class Clipping : public ScreenTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(Clipping, DrawsOnlyTheVisiblePart) {
  // Given a cleared screen
  const ClipCase& c = GetParam();
  // When the shape is drawn in colour 3
  if (c.kind == 0) DrawLine(p().machine, c.x1, c.y1, c.x2, c.y2, 3);
  if (c.kind == 2) FillBox(p().machine, c.x1, c.y1, c.x2, c.y2, 3);
  // Then the visible pixels, and only they, are painted
  EXPECT_EQ(Count(3), c.expectedPixels) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Clipping,
    ::testing::Values(ClipCase{"point", 0, 7, 9, 7, 9, 1},
                      ClipCase{"endpoints inclusive", 0, 10, 20, 19, 20, 10},
                      ClipCase{"steep line one pixel per row", 0, 5, 0, 8, 99, 100},
                      ClipCase{"row across huge x", 0, -1000000000, 240, 1000000000, 240, 640},
                      ClipCase{"int extremes diagonal", 0, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 480},
                      ClipCase{"wholly off screen", 0, -50, -5, -1, 600, 0},
                      ClipCase{"filled box corners swapped", 2, 9, 5, 0, 0, 60},
                      ClipCase{"filled box over everything", 2, INT_MIN, INT_MIN, INT_MAX, INT_MAX,
                               640 * 480}),
    [](const ::testing::TestParamInfo<ClipCase>& param) {
      return "Case" + std::to_string(param.index);
    });

TEST_F(ScreenTest, LineIsContinuousAndHitsBothEnds) {
  // Given a cleared screen
  // When shallow and steep lines are drawn in both directions
  for (auto [x1, y1, x2, y2] : {std::array{3, 4, 300, 71}, {300, 71, 3, 4}, {20, 470, 31, 2}}) {
    FillBox(p().machine, 0, 0, 639, 479, 0);
    DrawLine(p().machine, x1, y1, x2, y2, 5);
    // Then both ends are drawn and each step along the longer axis has one pixel, next to
    // the one before
    EXPECT_EQ(ReadPixel(p().machine, x1, y1), 5);
    EXPECT_EQ(ReadPixel(p().machine, x2, y2), 5);
    const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
    const int steps = xMajor ? std::abs(x2 - x1) : std::abs(y2 - y1);
    EXPECT_EQ(Count(5), steps + 1);
    int prev = -1;
    for (int i = 0; i <= steps; ++i) {
      const int major = (xMajor ? std::min(x1, x2) : std::min(y1, y2)) + i;
      int found = -1;
      for (int m = 0; m < (xMajor ? kScreenHeight : kScreenWidth); ++m) {
        if ((xMajor ? ReadPixel(p().machine, major, m) : ReadPixel(p().machine, m, major)) == 5)
          found = m;
      }
      ASSERT_GE(found, 0);
      if (prev >= 0) {
        EXPECT_LE(std::abs(found - prev), 1);
      }
      prev = found;
    }
  }
}

TEST_F(ScreenTest, DrawingColourAbove15IsDrawnAs15) {
  DrawLine(p().machine, 0, 0, 9, 0, 16);
  FillBox(p().machine, 0, 2, 9, 2, 255);
  EXPECT_EQ(Count(15), 20);
}

// ---------------------------------------------------------------------------------------
// Text cells.

// Checks the 8 x 16 cell (row, column) against glyph `code` in foreground `fg`, rest 0.
::testing::AssertionResult CellShows(Program& p, int row, int column, std::uint8_t code, int fg) {
  const auto& g = Cp437Glyph(code);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      const int want = (g[static_cast<std::size_t>(y)] & (0x80 >> x)) ? fg : 0;
      const int got = ReadPixel(p.machine, (column - 1) * 8 + x, (row - 1) * 16 + y);
      if (got != want) {
        return ::testing::AssertionFailure()
               << "cell (" << row << ", " << column << ") pixel (" << x << ", " << y << ") is "
               << got << ", expected " << want;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(TextGlyphs, CodePage437ShapesComeThrough) {
  // Blank cells for 0, space and 255; the full block is solid; the symbols of the control
  // codes and the letters are drawn.
  const std::array<std::uint8_t, 16> blank{};
  EXPECT_EQ(Cp437Glyph(0), blank);
  EXPECT_EQ(Cp437Glyph(32), blank);
  EXPECT_EQ(Cp437Glyph(255), blank);
  std::array<std::uint8_t, 16> full;
  full.fill(0xFF);
  EXPECT_EQ(Cp437Glyph(219), full);
  for (int code : {1, 3, 29, int{'A'}, int{'z'}, 248, 176, 196}) {
    EXPECT_NE(Cp437Glyph(static_cast<std::uint8_t>(code)), blank) << code;
  }
  // The lower half block (220) has its bottom rows set and its top rows clear.
  EXPECT_EQ(Cp437Glyph(220)[15], 0xFF);
  EXPECT_EQ(Cp437Glyph(220)[0], 0x00);
}

TEST_F(ScreenTest, PrintTextFillsOpaqueCellsAndMovesTheCursor) {
  // Given a text window of rows 4..30 over a screen painted in 6
  SetTextWindow(p().machine, 4, 30);
  FillBox(p().machine, 0, 0, 639, 479, 6);
  // When text is printed at row 8, column 71 in colour 11
  SetPrintColor(p().machine, 11);
  LocateCursor(p().machine, 8, 71);
  PrintText(p().machine, "2\xdb", false);
  // Then each cell holds its glyph in 11 and the rest of the cell is 0
  EXPECT_TRUE(CellShows(p(), 8, 71, '2', 11));
  EXPECT_TRUE(CellShows(p(), 8, 72, 219, 11));
  EXPECT_EQ(ReadPixel(p().machine, 559, 112), 6);  // the cell before is untouched
  EXPECT_EQ(ReadPixel(p().machine, 576, 112), 6);  // so is the cell after
  EXPECT_EQ(p().machine.screen.cursorColumn, 73);
  EXPECT_EQ(p().machine.screen.cursorRow, 8);
}

TEST_F(ScreenTest, Character29MovesLeftWithoutDrawing) {
  // Given the block cursor drawn the way the number editor draws it
  SetTextWindow(p().machine, 4, 30);
  LocateCursor(p().machine, 8, 71);
  SetPrintColor(p().machine, 10);
  PrintText(p().machine, "\xdb\x1d", false);
  // Then the block stays and the cursor is back on its cell
  EXPECT_TRUE(CellShows(p(), 8, 71, 219, 10));
  EXPECT_EQ(p().machine.screen.cursorColumn, 71);
  // When the cell is overwritten with an underscore and the cursor moved back again
  SetPrintColor(p().machine, 11);
  PrintText(p().machine, "_\x1d", false);
  // Then the underscore replaces the block and the cursor stays on the cell
  EXPECT_TRUE(CellShows(p(), 8, 71, '_', 11));
  EXPECT_EQ(p().machine.screen.cursorColumn, 71);
}

TEST_F(ScreenTest, LineEndAtTheBottomScrollsOnlyTheWindow) {
  // Given the window 4..30 with a title band above it and a letter on row 30
  SetTextWindow(p().machine, 4, 30);
  FillBox(p().machine, 0, 0, 639, 47, 9);
  LocateCursor(p().machine, 30, 1);
  SetPrintColor(p().machine, 14);
  // When a line is finished on row 30
  PrintText(p().machine, "A", true);
  // Then the window moved up one row, the new bottom row is blank, the band is untouched
  EXPECT_TRUE(CellShows(p(), 29, 1, 'A', 14));
  EXPECT_TRUE(CellShows(p(), 30, 1, ' ', 14));
  EXPECT_EQ(p().machine.screen.cursorRow, 30);
  EXPECT_EQ(p().machine.screen.cursorColumn, 1);
  for (int y = 0; y < 48; ++y) ASSERT_EQ(ReadPixel(p().machine, 5, y), 9) << y;
}

TEST_F(ScreenTest, ClearTextWindowLeavesTheTitleBand) {
  // Given a painted screen and the window 4..30
  SetTextWindow(p().machine, 4, 30);
  FillBox(p().machine, 0, 0, 639, 479, 7);
  // When the window is cleared
  ClearTextWindow(p().machine);
  // Then pixel rows 48..479 are 0 and rows 0..47 keep their colour
  EXPECT_EQ(Count(0), 640 * 432);
  EXPECT_EQ(ReadPixel(p().machine, 639, 47), 7);
  EXPECT_EQ(ReadPixel(p().machine, 0, 48), 0);
  // When the whole screen is cleared
  ClearScreen(p().machine);
  EXPECT_EQ(Count(0), 640 * 480);
}

TEST_F(ScreenTest, CursorPlacesOutsideTheWindowAreBroughtInside) {
  SetTextWindow(p().machine, 4, 30);
  LocateCursor(p().machine, 1, 0);
  EXPECT_EQ(p().machine.screen.cursorRow, 4);
  EXPECT_EQ(p().machine.screen.cursorColumn, 1);
  LocateCursor(p().machine, 99, 99);
  EXPECT_EQ(p().machine.screen.cursorRow, 30);
  EXPECT_EQ(p().machine.screen.cursorColumn, 80);
  // Printing past the last column wraps to the next row
  LocateCursor(p().machine, 10, 80);
  PrintText(p().machine, "ab", false);
  EXPECT_TRUE(CellShows(p(), 10, 80, 'a', 15));
  EXPECT_TRUE(CellShows(p(), 11, 1, 'b', 15));
}

TEST(TextScreen, FatalMessagesGoToTheTerminalLineByLine) {
  // Given the text screen
  testing::TestProgram t;
  SetTextMode(t.p().machine);
  // When a message is printed in pieces and finished, and another one after it
  PrintText(t.p().machine, "Font file ", false);
  PrintText(t.p().machine, "HELVE.FON missing", true);
  PrintText(t.p().machine, "Bye", true);
  // Then the terminal got the whole lines, and the framebuffer nothing
  EXPECT_EQ(t.host.textLines, (std::vector<std::string>{"Font file HELVE.FON missing", "Bye"}));
  EXPECT_EQ(t.p().machine.fb.version, 0u);
}

TEST(GraphicsMode, FailsWithoutADisplay) {
  testing::TestProgram t;
  t.host.displayAvailable = false;
  EXPECT_FALSE(SetGraphicsMode(t.p().machine));
}

// ---------------------------------------------------------------------------------------
// Palette.

TEST_F(ScreenTest, SetPaletteTakesSixBitLevelsAndRefusesOthers) {
  // Given the default palette
  const auto defaults = DefaultVgaPalette();
  EXPECT_EQ(fb().palette, defaults);
  const auto version = fb().version;
  // When attribute 0 is set to grey and 4 to red
  SetPalette(p().machine, 0, 20 + 256 * 20 + 65536 * 20);
  SetPalette(p().machine, 4, 50);
  // Then those entries change, the screen counts as changed, and the rest keep defaults
  EXPECT_EQ(fb().palette[0], (Rgb6{20, 20, 20}));
  EXPECT_EQ(fb().palette[4], (Rgb6{50, 0, 0}));
  EXPECT_GT(fb().version, version);
  EXPECT_EQ(fb().palette[1], defaults[1]);
  // When attributes or levels are out of range
  const auto before = fb().palette;
  SetPalette(p().machine, 16, 0);
  SetPalette(p().machine, -1, 0);
  SetPalette(p().machine, 3, 64);
  SetPalette(p().machine, 3, 63 * 65536 + 64 * 256);
  SetPalette(p().machine, 3, -1);
  // Then nothing changes
  EXPECT_EQ(fb().palette, before);
}

TEST(Palette, SixBitLevelsWidenToFullRange) {
  EXPECT_EQ(Level6To8(0), 0);
  EXPECT_EQ(Level6To8(21), 85);
  EXPECT_EQ(Level6To8(42), 170);
  EXPECT_EQ(Level6To8(63), 255);
  EXPECT_EQ(ToXrgb8888(Rgb6{63, 21, 0}), 0xFF5500u);
}

// ---------------------------------------------------------------------------------------
// Clock.

TEST(Clock, ReadsWholeTicksAndAShortWaitEndsAtTheNextTick) {
  // Given a virtual clock at 10:00 plus a bit, moving 1 ms per call
  testing::TestProgram t;
  t.host.startOfDay = 36000.02;
  // When a 0.01 s wait runs on ClockSeconds
  const float start = ClockSeconds(t.p().machine);
  float now = start;
  while (now - start < 0.01f) now = ClockSeconds(t.p().machine);
  // Then both readings are whole ticks, and the wait ended on the next tick
  const double tick = kClockTickSeconds;
  for (float v : {start, now}) {
    const double ticks = v / tick;
    EXPECT_NEAR(ticks, std::round(ticks), 0.05) << v;  // a single near 36000 s is 4 ms coarse
  }
  EXPECT_NEAR(now - start, tick, 1e-3);
  const double trueNow = t.host.startOfDay + t.host.Elapsed();
  const double nextTick = (std::floor((36000.02 + 0.001) / tick) + 1) * tick;
  EXPECT_GE(trueNow, nextTick);
  EXPECT_LT(trueNow, nextTick + 0.0025);
}

TEST(Clock, PassesMidnightToZero) {
  // Given a clock 30 ms before midnight
  testing::TestProgram t;
  t.host.startOfDay = 86400.0 - 0.03;
  // When it is read before and after midnight
  const float before = ClockSeconds(t.p().machine);
  t.host.secondsPerCall = 0.1;
  const float after = ClockSeconds(t.p().machine);
  // Then it stays below 86400 and starts again near 0
  EXPECT_LT(before, 86400.0f);
  EXPECT_GT(before, 86399.8f);
  EXPECT_GE(after, 0.0f);
  EXPECT_LT(after, 0.1f);
}

TEST(Keyboard, PollKeyPassesKeysThroughAndNeverWaits) {
  testing::TestProgram t;
  t.host.Key(std::string("\0\x1e", 2)).Key("7");
  EXPECT_EQ(PollKey(t.p().machine), std::string("\0\x1e", 2));
  EXPECT_EQ(PollKey(t.p().machine), "7");
  EXPECT_EQ(PollKey(t.p().machine), "");
}

// ---------------------------------------------------------------------------------------
// The whole picture: frame, fills, text and palette against the reference image.

TEST_F(ScreenTest, CompositionMatchesGoldenImage) {
  SetPalette(p().machine, 0, 20 + 256 * 20 + 65536 * 20);
  SetPalette(p().machine, 4, 50);
  SetTextWindow(p().machine, 4, 30);
  FillBox(p().machine, 0, 0, 639, 47, 1);
  DrawPath(p().machine, "C4 S4 BM10,57 M550,57 M550,474 BM10,474 M10,57");
  DrawPath(p().machine, "BM151,57 M151,474 BM10,474 M151,474");
  FloodFill(p().machine, 12, 87, 1, 4);
  for (int y = 90; y <= 442; y += 32) DrawLine(p().machine, 10, y, 151, y, 4);
  FloodFill(p().machine, 12, 87, 15, 4);
  DrawLine(p().machine, 151, 106, 550, 106, 4);
  DrawLine(p().machine, 151, 458, 550, 458, 4);
  FloodFill(p().machine, 153, 103, 15, 4);
  FloodFill(p().machine, 153, 108, 11, 4);
  FloodFill(p().machine, 200, 462, 0, 4);
  for (const auto& [x1, y1, x2, y2] :
       {std::array{569, 206, 609, 206}, std::array{609, 206, 609, 226},
        std::array{609, 226, 569, 226}, std::array{569, 226, 569, 206}})
    DrawLine(p().machine, x1, y1, x2, y2, 2);
  FillBox(p().machine, 575, 200, 615, 220, 7);
  DrawLine(p().machine, 560, 300, 630, 470, 14);
  SetPrintColor(p().machine, 11);
  LocateCursor(p().machine, 8, 71);
  PrintText(p().machine, "29.92\xdb\x1d_", false);
  SetPrintColor(p().machine, 15);
  LocateCursor(p().machine, 20, 70);
  PrintText(p().machine, "Korvel \x01\x02\x03", false);
  LocateCursor(p().machine, 21, 70);
  PrintText(p().machine, "\x04\x05\x06\x1b\x18\xb0\xb1\xb2\xc9\xcd", false);
  LocateCursor(p().machine, 22, 70);
  PrintText(p().machine, "\xbb\xe0\xe1\xe2\xf8\xfb\x9b\x81\x84", false);
  KORVEL_EXPECT_MATCHES_GOLDEN(fb(), "screen_composition");
}

}  // namespace
}  // namespace korvel
