// The fonts fit the layout: every heading, label and ordinary value, drawn alone at its pen,
// keeps its ink inside the screen and off the grid lines of its box, as measured on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

#include "app/program.h"
#include "platform/screen.h"
#include "presentation/cell_display.h"
#include "presentation/text.h"
#include "tests/screen_setup.h"
#include "tests/support/test_program.h"
#include "worksheet/model.h"

namespace korvel {
namespace {

using namespace worksheet;

// Where a text's ink stands: the smallest rectangle holding every inked pixel.
struct InkBox {
  int left = 10000, top = 10000, right = -1, bottom = -1;
  bool Empty() const { return right < 0; }
};

// Ink drawn with `shift` pixels taken off x, scanned from the screen and moved back, so that
// ink the screen edge would have cut off is still counted.
InkBox ScanInk(const Program& p, int shift) {
  InkBox box;
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      if (p.machine.fb.At(x, y) == 0) continue;
      box.left = std::min(box.left, x + shift);
      box.right = std::max(box.right, x + shift);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

void ClearWholeScreen(Program& p) { platform::FillBox(p.machine, 0, 0, 639, 479, 0); }

// How close a text may come to the lines of its box. The lines themselves are at left, top,
// right and bottom; "clear" leaves at least one background pixel between ink and line,
// "off the line" lets the ink touch the line without covering any of it.
enum class Fit { kClear, kOffTheLine };

struct Box {
  int left, top, right, bottom;
};

struct Placed {
  const char* what;
  InkBox ink;
  Box box;
  Fit fit;
};

void PrintTo(const InkBox& b, std::ostream* os) {
  *os << "ink x " << b.left << ".." << b.right << ", y " << b.top << ".." << b.bottom;
}

// Checks the ink against the screen and the box; the message names the text and where.
void ExpectFits(const Placed& t) {
  SCOPED_TRACE(t.what);
  ASSERT_FALSE(t.ink.Empty());
  const int gap = t.fit == Fit::kClear ? 2 : 1;
  std::string where = ::testing::PrintToString(t.ink);
  EXPECT_GE(t.ink.left, 0) << where;
  EXPECT_LE(t.ink.right, platform::kScreenWidth - 1) << where;
  EXPECT_GE(t.ink.left, t.box.left + gap) << where;
  EXPECT_LE(t.ink.right, t.box.right - gap) << where;
  EXPECT_GE(t.ink.top, t.box.top + gap) << where;
  EXPECT_LE(t.ink.bottom, t.box.bottom - gap) << where;
}

class TextFit : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(testing::PrepareWorksheetScreen(p())); }
  Program& p() { return t.p(); }

  // The ink of `text` in face 1 or 2 at `size`, drawn alone at pen (x, y).
  InkBox TextInk(std::int16_t face, std::int16_t size, int x, int y, const std::string& text,
                 std::int16_t direction = 0) {
    ClearWholeScreen(p());
    const int shift = direction == 0 && x > 320 ? 200 : 0;
    presentation::SetTextDirection(p().display, direction);
    presentation::SelectFace(p().display, face, size);
    presentation::SetTextColor(p().display, 15);
    presentation::SetPen(p().display, static_cast<std::int16_t>(x - shift),
                         static_cast<std::int16_t>(y));
    presentation::DrawTextAtPen(p().display, text);
    presentation::SetTextDirection(p().display, 0);
    return ScanInk(p(), shift);
  }

  // The ink of cell (c, r) holding `value`, drawn alone as the worksheet shows it.
  InkBox CellInk(std::int16_t c, std::int16_t r, float value) {
    ClearWholeScreen(p());
    p().ws.Cell(c, r) = value;
    presentation::ShowCell(p().display, p().ws, c, r, presentation::Ink::kDraw);
    return ScanInk(p(), 0);
  }

  testing::TestProgram t{"fit"};
};

TEST_F(TextFit, WorksheetHeadingsStayInsideTheirBoxes) {
  // Given the worksheet's headings, each in its box of grid lines
  const Fit clear = Fit::kClear, off = Fit::kOffTheLine;
  const std::string degree = "\xF8";
  struct Heading {
    int size, x, y;
    std::string text;
    Box box;
    Fit fit;
    int innerLine = -1;  // a column line inside the box, from its top to its bottom
    std::int16_t direction = 0;
  };
  const Heading headings[] = {
      {10, 20, 64, "Check Points (Fixes)", {10, 57, 151, 90}, clear},
      {10, 157, 58, "Ind Alt", {151, 57, 200, 105}, clear},
      // The "t" ends in the column next to the line at x 200.
      {10, 153, 72, "Pres Alt", {151, 57, 200, 105}, off},
      {10, 153, 86, "Den Alt", {151, 57, 200, 105}, clear},
      {10, 212, 56, "WIND", {200, 57, 260, 71}, clear},
      {10, 204, 72, "Dir     Vel", {200, 71, 260, 88}, clear, 230},
      {10, 204, 88, "Temp " + degree + "F", {200, 88, 260, 105}, clear},
      {10, 204, 88, "Temp " + degree + "C", {200, 88, 260, 105}, clear},
      {10, 262, 64, "CAS", {260, 57, 290, 82}, clear},
      {10, 262, 87, "TAS", {260, 82, 290, 105}, clear},
      {10, 296, 64, "TC", {290, 57, 320, 82}, clear},
      {10, 326, 64, "TH", {320, 57, 350, 82}, clear},
      {10, 355, 64, "MH", {350, 57, 380, 82}, clear},
      {8, 293, 88, "WCA", {290, 82, 320, 105}, clear},
      {8, 326, 88, "Var", {320, 82, 350, 105}, clear},
      {8, 355, 88, "Dev", {350, 82, 380, 105}, clear},
      {8, 382, 103, "Course", {380, 57, 410, 105}, clear, -1, 1},
      {8, 395, 103, "Heading", {380, 57, 410, 105}, clear, -1, 1},
      {8, 416, 57, "Dist.", {410, 57, 440, 69}, clear},
      // The descender of "g" reaches the row above the line at y 81.
      {8, 416, 68, "Leg", {410, 69, 440, 81}, off},
      {8, 414, 81, "Rem.", {410, 81, 440, 93}, clear},
      {8, 447, 57, "Est", {440, 57, 470, 81}, clear},
      {8, 448, 68, "GS", {440, 57, 470, 81}, clear},
      {8, 448, 81, "Alt", {440, 81, 470, 105}, clear},
      {8, 445, 92, "Set", {440, 81, 470, 105}, clear},
      {8, 444, 81, "QNH", {440, 81, 470, 105}, clear},
      {8, 446, 92, "hPa", {440, 81, 470, 105}, clear},
      {10, 472, 74, "ETE", {470, 57, 500, 105}, clear},
      {8, 514, 57, "GPH", {500, 57, 550, 69}, clear},
      {8, 514, 57, "L/h", {500, 57, 550, 69}, clear},
      {8, 514, 83, "Fuel", {500, 83, 550, 95}, clear},
      {8, 514, 83, "Fuel L", {500, 83, 550, 95}, clear},
      // Its capitals stand on the row above the line at y 105.
      {8, 514, 94, "Rem.", {500, 95, 550, 105}, off},
      // The totals strip: open below, so its bottom is the frame's lowest row, y 474.
      {12, 423, 457, "Totals", {151, 458, 470, 474}, clear},
      // The descenders of "y" and "p" may reach the frame's lowest row, not below it.
      {12, 210, 457, "A/C Type: ", {151, 458, 470, 475}, off},
      {12, 285, 457, "Arrow III", {151, 458, 470, 474}, clear},
      {12, 285, 457, "Seminole", {151, 458, 470, 474}, clear},
      {14, 557, 55, "Edit:", {550, 48, 640, 200}, clear},
  };
  for (const Heading& h : headings) {
    // When each is drawn alone at its pen
    const InkBox ink = TextInk(1, static_cast<std::int16_t>(h.size), h.x, h.y, h.text, h.direction);
    // Then its ink keeps off (or clear of) every line of its box
    ExpectFits({h.text.c_str(), ink, h.box, h.fit});
    // And none of it is on or beside the line inside the box (drawn where it stands)
    if (h.innerLine >= 0) {
      ASSERT_LT(h.x, 320);
      for (int y = h.box.top; y <= h.box.bottom; ++y) {
        for (int dx = -1; dx <= 1; ++dx) {
          EXPECT_EQ(p().machine.fb.At(h.innerLine + dx, y), 0)
              << h.text << " at " << h.innerLine + dx << ", " << y;
        }
      }
    }
  }
}

TEST_F(TextFit, PromptsAndCommandCaptionsStayOnTheScreenAndOnTheirBoxes) {
  // Given the texts that stand right of the grid, near the screen's right edge
  struct Label {
    int size, x, y;
    const char* text;
    Box box;
  };
  const Label labels[] = {
      {10, 552, 120, "Enter filename", {550, 100, 640, 143}},
      {10, 560, 120, "File saved", {550, 100, 640, 143}},
      {10, 560, 120, "Not saved", {550, 100, 640, 143}},
      {10, 560, 120, "Not Found", {550, 100, 640, 143}},
      {10, 560, 120, "Bad file", {550, 100, 640, 143}},
      // The command captions on the faces of their boxes (x 575..615).
      {10, 579, 202, "Save", {575, 200, 615, 220}},
      {10, 579, 202, "Load", {575, 200, 615, 220}},
      {10, 579, 202, "Print", {575, 200, 615, 220}},
      {10, 579, 202, "Info", {575, 200, 615, 220}},
      {10, 579, 202, "Calc", {575, 200, 615, 220}},
      {10, 579, 202, "Type", {575, 200, 615, 220}},
      {10, 579, 202, "Quit", {575, 200, 615, 220}},
  };
  for (const Label& l : labels) {
    // When each is drawn alone at its pen
    const InkBox ink = TextInk(1, static_cast<std::int16_t>(l.size), l.x, l.y, l.text);
    // Then none of its ink is past the screen edge or off its box
    ExpectFits({l.text, ink, l.box, Fit::kClear});
  }
}

TEST_F(TextFit, OrdinaryFlightValuesClearTheirColumnLines) {
  // Given the values of an ordinary flight at their widest: altitudes to 17,500 ft, times to
  // 9:59, fuel to 99.9, the standard altimeter setting and its neighbours
  struct Value {
    ColumnId c;
    std::int16_t r;
    float value;
    Box box;  // the grid lines around the cell (leg 1, or the row-0 boxes)
  };
  const Box upper = {0, 106, 0, 122}, lower = {0, 122, 0, 137}, whole = {0, 106, 0, 137};
  auto in = [](Box rows, int left, int right) { return Box{left, rows.top, right, rows.bottom}; };
  const Value values[] = {
      {kIndAlt, 1, 17500, in(whole, 151, 200)},  {kPresAlt, 1, 17500, in(whole, 151, 200)},
      {kDensAlt, 1, 17500, in(whole, 151, 200)}, {kDensAlt, 1, -12500, in(whole, 151, 200)},
      {kPresAlt, 1, -2500, in(whole, 151, 200)}, {kWindDir, 1, 359, in(upper, 200, 230)},
      {kWindVel, 1, 99, in(upper, 230, 260)},    {kTemp, 1, -40, in(lower, 200, 260)},
      {kTemp, 1, 120, in(lower, 200, 260)},      {kCas, 1, 250, in(upper, 260, 290)},
      {kTas, 1, 250, in(lower, 260, 290)},       {kTc, 1, 359, in(upper, 290, 320)},
      {kWca, 1, -30, in(lower, 290, 320)},       {kTh, 1, 359, in(upper, 320, 350)},
      {kMagVar, 1, -25, in(lower, 320, 350)},    {kMh, 1, 359, in(upper, 350, 380)},
      {kMagDev, 1, -9, in(lower, 350, 380)},     {kHdg, 1, 359, in(whole, 380, 410)},
      {kLegDist, 1, 999, in(upper, 410, 440)},   {kDistRem, 1, 9999, in(lower, 410, 440)},
      {kEstGs, 1, 250, in(upper, 440, 470)},     {kAltSet, 1, 29.92f, in(lower, 440, 470)},
      {kAltSet, 1, 28.50f, in(lower, 440, 470)}, {kAltSet, 1, 31.00f, in(lower, 440, 470)},
      {kEte, 1, 599, in(whole, 470, 500)},       {kEte, 1, 600, in(whole, 470, 500)},
      {kFuel, 1, 99.9f, in(upper, 500, 550)},    {kFuelRem, 1, 99.9f, in(lower, 500, 550)},
      {kLegDist, 0, 9999, {410, 93, 440, 105}},  {kFuel, 0, 99.9f, {500, 69, 550, 83}},
      {kEte, 0, 599, {470, 458, 500, 474}},      {kFuelRem, 0, 99.9f, {500, 458, 550, 474}},
  };
  for (const Value& v : values) {
    // When the cell is drawn alone
    const InkBox ink = CellInk(v.c, v.r, v.value);
    // Then its ink leaves a pixel of background on every side, between it and the lines
    const std::string what = std::string(kColumnNames[static_cast<std::size_t>(v.c - 1)]) + " " +
                             std::to_string(v.value);
    ExpectFits({what.c_str(), ink, v.box, Fit::kClear});
  }
}

TEST_F(TextFit, ConvertedValuesAtTheirWidestClearTheirColumnLines) {
  // Given the widest figures of the converted units, and the form of a value without one
  p().ws.units = kMetricUnits;
  struct Value {
    ColumnId c;
    std::int16_t r;
    float figure;  // in the shown unit; NAN: a file value with no figure in it
    float fileValue;
    Box box;
  };
  const Box whole = {440, 106, 470, 137}, lower = {200, 122, 260, 137}, fuel = {500, 106, 550, 122},
            remaining = {500, 122, 550, 137};
  const Value values[] = {
      {kAltSet, 1, 1100, 0, whole},
      {kAltSet, 1, 850, 0, whole},
      {kAltSet, 1, NAN, -5, whole},
      {kTemp, 1, -273, 0, lower},
      {kTemp, 1, 999, 0, lower},
      {kTemp, 1, NAN, -500, lower},
      {kFuel, 1, 999.9f, 0, fuel},
      {kFuel, 1, NAN, 400, fuel},
      {kFuelRem, 1, 999.9f, 0, remaining},
      {kFuelRem, 1, -99.9f, 0, remaining},
      {kFuelRem, 1, NAN, 400, remaining},
      {kFuel, 0, 999.9f, 0, {500, 69, 550, 83}},
      {kFuelRem, 0, 999.9f, 0, {500, 458, 550, 474}},
  };
  for (const Value& v : values) {
    const float cell =
        std::isnan(v.figure) ? v.fileValue : FileValueOfFigure(v.c, v.figure, kMetricUnits);
    // When the cell is drawn alone
    const InkBox ink = CellInk(v.c, v.r, cell);
    // Then its ink leaves a pixel of background on every side, between it and the lines
    const std::string what = std::string(kColumnNames[static_cast<std::size_t>(v.c - 1)]) + " " +
                             presentation::CellText(p().ws, v.c, v.r);
    ExpectFits({what.c_str(), ink, v.box, Fit::kClear});
  }
}

TEST_F(TextFit, TitleTextsStayAboveTheBandLines) {
  // Given the title's texts (the band lines are rows 46 and 47)
  struct Title {
    std::int16_t face, size;
    int x, y;
    const char* text;
  };
  const Title titles[] = {
      {1, 24, 5, 10, "Korvel"},
      {1, 14, 136, 20, "Aircraft Navigation Aid"},
      {2, 18, 395, 19, "VFR Route Planner"},
      {2, 18, 400, 14, "VFR Route Planner"},
      {2, 8, 445, 0, "Version 1.0"},
  };
  for (const Title& title : titles) {
    const InkBox ink = TextInk(title.face, title.size, title.x, title.y, title.text);
    ExpectFits({title.text, ink, {-2, -2, 641, 46}, Fit::kClear});
  }
}

}  // namespace
}  // namespace korvel
