// The mouse module over the emulated driver: cell rounding, buttons, show/hide nesting, the
// pointer window, and a machine without a mouse.
#include "platform/mouse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "platform/rounding.h"
#include "tests/support/test_program.h"

namespace korvel {
namespace {

using namespace platform;

struct Status {
  std::int16_t row = 0, column = 0, left = 0, right = 0;
};

Status ReadStatus(Program& p) {
  Status s;
  MouseStatus(p.mouse, p.machine.host, s.row, s.column, s.left, s.right);
  return s;
}

class MouseTest : public ::testing::Test {
 protected:
  MouseTest() { MouseReset(t.p().mouse, t.p().machine.host); }
  Program& p() { return t.p(); }
  // Puts the host's pointer at (x, y) with the given buttons and lets the driver see it.
  Status At(int x, int y, bool left = false, bool right = false) {
    t.host.Move(x, y).Buttons(left, right).Wait(0.001);
    return ReadStatus(p());
  }
  testing::TestProgram t{"mouse"};
};

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbourOnBothSidesOfZero) {
  const std::pair<double, double> cases[] = {{0.5, 0},    {1.5, 2},   {2.5, 2},  {-0.5, 0},
                                             {-1.5, -2},  {-2.5, -2}, {2.49, 2}, {2.51, 3},
                                             {-2.51, -3}, {7, 7}};
  for (const auto& [v, rounded] : cases) EXPECT_EQ(platform::RoundHalfEven(v), rounded) << v;
  EXPECT_TRUE(std::isnan(platform::RoundHalfEven(std::nan(""))));
}

TEST_F(MouseTest, ResetFindsTheDriverAndHidesThePointer) {
  EXPECT_EQ(MousePresent(p().mouse), -1);
  EXPECT_EQ(p().mouse.MouseChecked, -1);
  EXPECT_EQ(p().mouse.driver.counter, -1);
  EXPECT_FALSE(t.host.pointerVisual.visible);
}

TEST_F(MouseTest, ResetRegistersSayInstalledWithTwoButtons) {
  std::int16_t ax = 0, bx = 0, cx = 0, dx = 0;
  MouseCall(p().mouse, p().machine.host, ax, bx, cx, dx);
  EXPECT_EQ(ax, -1);
  EXPECT_EQ(bx, 2);
}

struct CellCase {
  int x, y;
  int column, row;
  friend void PrintTo(const CellCase& c, std::ostream* os) {
    *os << "(" << c.x << ", " << c.y << ")";
  }
};

class MouseCells : public MouseTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(MouseCells, PixelRoundsToPointerCellHalvesToEven) {
  // Given the pointer at a pixel, When the status is read, Then the cell is rounded
  const CellCase& c = GetParam();
  const Status s = At(c.x, c.y);
  EXPECT_EQ(s.column, c.column) << "x " << c.x;
  EXPECT_EQ(s.row, c.row) << "y " << c.y;
}

INSTANTIATE_TEST_SUITE_P(Rounding, MouseCells,
                         ::testing::Values(CellCase{4, 60, 2, 8}, CellCase{12, 68, 2, 10},
                                           CellCase{20, 76, 4, 10}, CellCase{632, 472, 80, 60},
                                           CellCase{0, 0, 1, 1}, CellCase{3, 3, 1, 1},
                                           CellCase{13, 19, 3, 3}, CellCase{19, 20, 3, 4},
                                           CellCase{28, 28, 4, 4}, CellCase{29, 36, 5, 6},
                                           CellCase{639, 479, 81, 61}));

TEST_F(MouseTest, ButtonsReadAsMinusOneWhileDown) {
  struct {
    bool left, right;
    int wantLeft, wantRight;
  } cases[] = {
      {false, false, 0, 0}, {true, false, -1, 0}, {false, true, 0, -1}, {true, true, -1, -1}};
  for (const auto& c : cases) {
    const Status s = At(100, 100, c.left, c.right);
    EXPECT_EQ(s.left, c.wantLeft);
    EXPECT_EQ(s.right, c.wantRight);
  }
}

TEST_F(MouseTest, WaitButtonsUpReturnsOnceBothAreReleased) {
  // Given both buttons held for 0.2 s
  t.host.Buttons(true, true).Wait(0.2).Buttons(false, false);
  // When waiting for the buttons
  WaitButtonsUp(p().mouse, p().machine.host);
  // Then the wait ended after the release
  EXPECT_GE(t.host.Elapsed(), 0.2);
  EXPECT_EQ(ReadStatus(p()).left, 0);
}

TEST_F(MouseTest, HideAndShowNest) {
  // Given the pointer hidden after the reset
  // When shown once it is visible
  MouseShow(p().mouse, p().machine.host);
  EXPECT_TRUE(t.host.pointerVisual.visible);
  // When hidden twice and shown once it stays hidden
  MouseHide(p().mouse, p().machine.host);
  MouseHide(p().mouse, p().machine.host);
  MouseShow(p().mouse, p().machine.host);
  EXPECT_FALSE(t.host.pointerVisual.visible);
  // When shown again it is visible
  MouseShow(p().mouse, p().machine.host);
  EXPECT_TRUE(t.host.pointerVisual.visible);
  // A show on a visible pointer changes nothing: one hide hides it again
  MouseShow(p().mouse, p().machine.host);
  EXPECT_EQ(p().mouse.driver.counter, 0);
  MouseHide(p().mouse, p().machine.host);
  EXPECT_FALSE(t.host.pointerVisual.visible);
}

TEST_F(MouseTest, ArrowFollowsThePointerWhereTheDriverSeesIt) {
  MouseShow(p().mouse, p().machine.host);
  At(300, 200);
  EXPECT_TRUE(t.host.pointerVisual.visible);
  EXPECT_EQ(t.host.pointerVisual.x, 300);
  EXPECT_EQ(t.host.pointerVisual.y, 200);
}

TEST_F(MouseTest, WindowOfStartUpConfinesThePointer) {
  // Given the window of start-up: rows 8..60, columns 2..80
  MouseShow(p().mouse, p().machine.host);
  MouseSetWindow(p().mouse, p().machine.host, 8, 2, 60, 80);
  // When the host pointer goes to the corners of the screen
  struct {
    int x, y;
    int column, row;
    int arrowX, arrowY;
  } cases[] = {{0, 0, 2, 8, 8, 56},
               {639, 479, 80, 60, 632, 472},
               {300, 0, 38, 8, 300, 56},
               {-50, 9999, 2, 60, 8, 472}};
  for (const auto& c : cases) {
    const Status s = At(c.x, c.y);
    // Then the position stays inside x 8..632, y 56..472, and the arrow is drawn there
    EXPECT_EQ(s.column, c.column) << c.x << "," << c.y;
    EXPECT_EQ(s.row, c.row) << c.x << "," << c.y;
    EXPECT_EQ(t.host.pointerVisual.x, c.arrowX);
    EXPECT_EQ(t.host.pointerVisual.y, c.arrowY);
  }
}

TEST_F(MouseTest, RangeGivenBackwardsOrOffScreenStaysOnTheScreen) {
  // A range with its ends swapped is taken the right way round; one beyond the screen is cut
  std::int16_t ax = 7, bx = 0, cx = 700, dx = -100;
  MouseCall(p().mouse, p().machine.host, ax, bx, cx, dx);
  EXPECT_EQ(p().mouse.driver.minX, 0);
  EXPECT_EQ(p().mouse.driver.maxX, 639);
  MouseSetWindow(p().mouse, p().machine.host, 32767, -32768, -32768, 32767);
  EXPECT_EQ(p().mouse.driver.minY, 0);
  EXPECT_EQ(p().mouse.driver.maxY, 479);
  const Status s = At(320, 240);
  EXPECT_EQ(s.column, 41);
  EXPECT_EQ(s.row, 31);
}

TEST(MouseAbsent, EveryCallIsHarmlessAndButtonsReadUp) {
  // Given a machine without a mouse driver, with the host's buttons held down
  testing::TestProgram t;
  t.host.pointerInstalled = false;
  t.host.Buttons(true, true);
  // When the program resets, shows, hides, sets the window and polls
  MouseReset(t.p().mouse, t.p().machine.host);
  MouseShow(t.p().mouse, t.p().machine.host);
  MouseHide(t.p().mouse, t.p().machine.host);
  MouseSetWindow(t.p().mouse, t.p().machine.host, 8, 2, 60, 80);
  Status s;
  MouseStatus(t.p().mouse, t.p().machine.host, s.row, s.column, s.left, s.right);
  WaitButtonsUp(t.p().mouse, t.p().machine.host);
  std::int16_t ax = 3, bx = 7, cx = 8, dx = 9;
  MouseCall(t.p().mouse, t.p().machine.host, ax, bx, cx, dx);
  // Then the mouse counts as absent, both buttons read up, the registers come back as they
  // went in, and the host's pointer was never asked
  EXPECT_EQ(MousePresent(t.p().mouse), 0);
  EXPECT_EQ(t.p().mouse.MouseChecked, -1);
  EXPECT_EQ(s.left, 0);
  EXPECT_EQ(s.right, 0);
  EXPECT_EQ(ax, 3);
  EXPECT_EQ(bx, 7);
  EXPECT_EQ(cx, 8);
  EXPECT_EQ(dx, 9);
  EXPECT_EQ(t.host.Elapsed(), 0.0);
  EXPECT_FALSE(t.host.pointerVisual.visible);
}

}  // namespace
}  // namespace korvel
