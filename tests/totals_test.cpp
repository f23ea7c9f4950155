// How values enter the grid (SetCell's compare, erase, store and draw; the typed edit; a whole
// loaded grid), and the running totals and remainders.
#include "worksheet/totals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "app/program.h"
#include "presentation/cell_display.h"
#include "tests/font_fixture.h"
#include "tests/support/recording_cells.h"
#include "tests/support/test_program.h"
#include "worksheet/model.h"

namespace korvel::worksheet {
namespace {

// The worksheet alone, its changes recorded: the arithmetic needs no screen.
struct Totals : ::testing::Test {
  struct {
    Worksheet ws;
  } p;
  testing::RecordingCells cells;
  Totals() { SetInitialCells(p.ws); }
  float& At(int c, int r) { return p.ws.Cell(c, r); }
};

TEST_F(Totals, DistancesGiveTheTotalAndTheRemainderAfterEachLeg) {
  // Given leg distances 10, 20 and 30 on legs 1..3
  At(kLegDist, 1) = 10;
  At(kLegDist, 2) = 20;
  At(kLegDist, 3) = 30;
  At(kDistRem, 7) = 99;  // a stale value
  // When the distances are totalled
  UpdateTotals(cells, p.ws, kLegDist);
  // Then the total is 60 and the remainders 50, 30, 0, then 0 on every later leg
  EXPECT_EQ(At(kLegDist, 0), 60.0f);
  const float remaining[] = {50, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int k = 1; k <= worksheet::kLegs; ++k) EXPECT_EQ(At(kDistRem, k), remaining[k - 1]) << k;
}

TEST_F(Totals, RemaindersCountDownFromTheTotalAsItIsStored) {
  // Given legs whose total passes the 11000 of the total's display
  for (int k = 1; k <= worksheet::kLegs; ++k) At(kLegDist, k) = 999;
  UpdateTotals(cells, p.ws, kLegDist);
  // Then the stored total is 10989 and the remainders count down from it
  EXPECT_EQ(At(kLegDist, 0), 10989.0f);
  EXPECT_EQ(At(kDistRem, 1), 9990.0f);
  EXPECT_EQ(At(kDistRem, 11), 0.0f);
}

TEST_F(Totals, FuelRemainingRepeatsAfterTheLastLegAndMayGoNegative) {
  At(kFuelRem, 0) = 20;
  At(kFuel, 1) = 4;
  At(kFuel, 2) = 6;
  UpdateTotals(cells, p.ws, kFuel);
  EXPECT_EQ(At(kFuelRem, 1), 16.0f);
  for (int k = 2; k <= worksheet::kLegs; ++k) EXPECT_EQ(At(kFuelRem, k), 10.0f) << k;
  At(kFuel, 3) = 12.5f;
  UpdateTotals(cells, p.ws, kFuel);
  EXPECT_EQ(At(kFuelRem, 3), -2.5f);
  EXPECT_EQ(presentation::ComputeCellForm(kFuelRem, 3, At(kFuelRem, 3)).text, " -2.5 **");
}

TEST_F(Totals, TimesAddUpAndOtherColumnsChangeNothing) {
  At(kEte, 1) = 30;
  At(kEte, 4) = 12.5f;
  At(kEte, 11) = 7;
  UpdateTotals(cells, p.ws, kEte);
  EXPECT_EQ(At(kEte, 0), 49.5f);
  At(kLegDist, 1) = 10;
  At(kFuel, 1) = 1;
  const auto before = p.ws.WorksheetGrid;
  for (std::int16_t c : {0, 1, 12, 14, 15, 18, 22, -1, 99}) UpdateTotals(cells, p.ws, c);
  EXPECT_EQ(p.ws.WorksheetGrid, before);
}

TEST_F(Totals, SetCellWithTheStoredValueCallsNoDisplayAtAll) {
  // Given cells holding values that are not in their displayed form
  At(kFuel, 0) = 12.45f;
  At(kIndAlt, 2) = 20000;
  p.ws.AircraftType = 1;
  // When SetCell is given exactly those values
  SetCell(cells, p.ws, kFuel, 0, 12.45f);
  SetCell(cells, p.ws, kIndAlt, 2, 20000);
  // Then neither was erased nor drawn: no form was written back
  EXPECT_TRUE(cells.changes.empty());
  EXPECT_EQ(At(kFuel, 0), 12.45f);
  EXPECT_EQ(At(kIndAlt, 2), 20000.0f);
}

TEST_F(Totals, SetCellWithANewValueStoresItsDisplayedForm) {
  // Given an altitude of 20000 ft (which the erase pass reduces) and a new value
  p.ws.AircraftType = 1;
  At(kIndAlt, 2) = 20000;
  // When a new value is set
  SetCell(cells, p.ws, kIndAlt, 2, 21000.7f);
  // Then the erase pass's reduction was overwritten by the store, and the draw left the form
  EXPECT_EQ(At(kIndAlt, 2), 21000.0f);
  // And non-finite values and cells outside the grid never reach it
  SetCell(cells, p.ws, kFuel, 3, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(At(kFuel, 3), 0.0f);
  SetCell(cells, p.ws, kEte, 3, std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isfinite(At(kEte, 3)));
  const auto before = p.ws.WorksheetGrid;
  SetCell(cells, p.ws, 23, 0, 5);
  SetCell(cells, p.ws, 1, 12, 5);
  SetCell(cells, p.ws, -1, 1, 5);
  EXPECT_EQ(p.ws.WorksheetGrid, before);
}

// Paints a rectangle in the box colour a cell is erased with, pixel by pixel.
void PaintBox(Program& p, int x1, int y1, int x2, int y2, std::uint8_t attribute) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) p.machine.fb.Set(x, y, attribute);
}

TEST(SetCellScreen, AChangeErasesTheOldTextAndDrawsTheNewOnce) {
  // Given a leg-distance cell drawn on its box colour with the real fonts, and a second
  // screen showing only the new value
  testing::FontProgram shown, expected;
  for (Program* q : {&shown.p, &expected.p}) PaintBox(*q, 400, 120, 450, 160, 11);
  Program& p = shown.p;
  p.ws.Cell(kLegDist, 2) = 123;
  presentation::ShowCell(p.display, p.ws, kLegDist, 2, presentation::Ink::kDraw);
  expected.p.ws.Cell(kLegDist, 2) = 87;
  presentation::ShowCell(expected.p.display, expected.p.ws, kLegDist, 2, presentation::Ink::kDraw);
  ASSERT_NE(p.machine.fb.pixels, expected.p.machine.fb.pixels);

  // When the same value is set, nothing on the screen changes
  presentation::ScreenCells screen(p.display, p.ws);
  const auto version = p.machine.fb.version;
  SetCell(screen, p.ws, kLegDist, 2, 123);
  EXPECT_EQ(p.machine.fb.version, version);

  // When a new value is set, the screen shows the new text and nothing of the old
  SetCell(screen, p.ws, kLegDist, 2, 87);
  EXPECT_EQ(p.machine.fb.pixels, expected.p.machine.fb.pixels);
  EXPECT_EQ(p.ws.Cell(kLegDist, 2), 87.0f);
}

TEST(SetCellScreen, AnAltitudeAbove18000FeetIsErasedWithoutATrace) {
  // Given 20000 ft drawn for a C152, and a screen where only the new altitude was drawn
  testing::FontProgram shown, expected;
  for (Program* q : {&shown.p, &expected.p}) {
    q->ws.AircraftType = 1;
    PaintBox(*q, 150, 90, 200, 120, 11);
  }
  shown.p.ws.Cell(kIndAlt, 1) = 20000;
  presentation::ShowCell(shown.p.display, shown.p.ws, kIndAlt, 1, presentation::Ink::kDraw);
  expected.p.ws.Cell(kIndAlt, 1) = 3500;
  presentation::ShowCell(expected.p.display, expected.p.ws, kIndAlt, 1, presentation::Ink::kDraw);
  // When it changes to 3500 ft
  presentation::ScreenCells screen(shown.p.display, shown.p.ws);
  SetCell(screen, shown.p.ws, kIndAlt, 1, 3500);
  // Then no digit of '20000' is left
  EXPECT_EQ(shown.p.machine.fb.pixels, expected.p.machine.fb.pixels);
}

TEST(CellChanges, EachChangeIsAnEraseOfTheOldTextThenADrawOfTheNewWithNoScreen) {
  // Given a worksheet with no screen, whose cells are followed by a recording
  Worksheet ws;
  SetInitialCells(ws);
  testing::RecordingCells cells;
  using Change = testing::RecordingCells::Change;
  // When a cell gets a new value, then the value it holds, then a value outside the grid
  SetCell(cells, ws, kWindDir, 3, 370.6f);
  SetCell(cells, ws, kWindDir, 3, ws.Cell(kWindDir, 3));
  SetCell(cells, ws, 23, 3, 1.0f);
  // Then only the first is reported: the old text erased, then the new one drawn, and the
  // cell keeps its stored form (whole degrees below 360)
  const std::vector<Change> expected = {{true, kWindDir, 3, 0.0f}, {false, kWindDir, 3, 370.6f}};
  EXPECT_EQ(cells.changes, expected);
  EXPECT_EQ(ws.Cell(kWindDir, 3), 10.0f);
  // And the totals report their changes in the order they are stored
  cells.changes.clear();
  ws.Cell(kLegDist, 1) = 10;
  ws.Cell(kLegDist, 2) = 5;
  UpdateTotals(cells, ws, kLegDist);
  const std::vector<Change> totals = {{true, kLegDist, 0, 0.0f},
                                      {false, kLegDist, 0, 15.0f},
                                      {true, kDistRem, 1, 0.0f},
                                      {false, kDistRem, 1, 5.0f}};
  EXPECT_EQ(cells.changes, totals);
}

TEST(TypedEdit, TheOldTextGoesWhenTheEditorOpensAndTheTypedValueEntersInItsStoredForm) {
  struct Case {
    ColumnId c;
    std::int16_t r;
    float old, typed, stored;
  };
  const Case cases[] = {
      {kWindDir, 4, 90, 370, 10},             // wrapped into 0..359
      {kFuel, 0, 8, 12.45f, 12.4f},           // tenths, from the value's 7-digit text
      {kAltSet, 6, 29.92f, ClearMark, 0},     // an empty entry stores 0
      {kIndAlt, 2, 20000, 120500.7f, 20500},  // the five whole-foot digits of the box
      {kTas, 3, 110, 110, 110},               // unchanged, and still drawn
  };
  for (const Case& k : cases) {
    Worksheet ws;
    ws.Cell(k.c, k.r) = k.old;
    testing::RecordingCells cells;
    using Change = testing::RecordingCells::Change;
    // When the cell is opened for an edit, the old text is erased and the editor starts from it
    EXPECT_EQ(OpenForEdit(cells, ws, k.c, k.r), k.old) << k.c;
    // And when the typed value is stored, the cell holds its stored form and its text is drawn
    StoreTyped(cells, ws, k.c, k.r, k.typed);
    EXPECT_EQ(ws.Cell(k.c, k.r), k.stored) << k.c;
    const std::vector<Change> expected = {{true, k.c, k.r, k.old}, {false, k.c, k.r, k.typed}};
    EXPECT_EQ(cells.changes, expected) << k.c;
  }
}

TEST(TypedEdit, NamesAndCellsOutsideTheGridAreNeitherReportedNorStored) {
  Worksheet ws;
  SetInitialCells(ws);
  const auto before = ws.WorksheetGrid;
  testing::RecordingCells cells;
  for (const auto& [c, r] :
       {std::pair{0, 1}, std::pair{23, 1}, std::pair{5, 12}, std::pair{-1, 0}}) {
    const auto col = static_cast<std::int16_t>(c), row = static_cast<std::int16_t>(r);
    EXPECT_EQ(OpenForEdit(cells, ws, col, row), 0.0f);
    StoreTyped(cells, ws, col, row, 5);
  }
  EXPECT_TRUE(cells.changes.empty());
  EXPECT_EQ(ws.WorksheetGrid, before);
}

TEST(TypedEdit, OnTheScreenTheEditLeavesExactlyAFreshDrawingOfTheNewValue) {
  // Given a wind direction drawn on its box colour, and a screen showing only the new value
  testing::FontProgram shown, expected;
  for (Program* q : {&shown.p, &expected.p}) PaintBox(*q, 190, 120, 240, 150, 11);
  shown.p.ws.Cell(kWindDir, 2) = 90;
  presentation::ShowCell(shown.p.display, shown.p.ws, kWindDir, 2, presentation::Ink::kDraw);
  expected.p.ws.Cell(kWindDir, 2) = 10;
  presentation::ShowCell(expected.p.display, expected.p.ws, kWindDir, 2, presentation::Ink::kDraw);
  // When 370 is typed over it
  presentation::ScreenCells screen(shown.p.display, shown.p.ws);
  OpenForEdit(screen, shown.p.ws, kWindDir, 2);
  StoreTyped(screen, shown.p.ws, kWindDir, 2, 370);
  // Then the screen shows '010' and nothing of '090'
  EXPECT_EQ(shown.p.machine.fb.pixels, expected.p.machine.fb.pixels);
}

TEST(ApplyStoredForms, AWholeGridTakesTheFormsOfItsShownCellsOnly) {
  // Given a grid that arrived whole, with raw values in shown and unshown cells
  Worksheet ws;
  ws.Cell(kWindDir, 4) = 370;
  ws.Cell(kFuel, 0) = 12.45f;
  ws.Cell(kAltSet, 6) = ClearMark;
  ws.Cell(kIndAlt, 2) = 120500.7f;
  ws.Cell(kWindDir, 0) = 370;  // row 0 shows no wind
  // When it takes its stored forms
  ApplyStoredForms(ws);
  // Then every shown cell holds what its text says, and the unshown one is kept
  EXPECT_EQ(ws.Cell(kWindDir, 4), 10.0f);
  EXPECT_EQ(ws.Cell(kFuel, 0), 12.4f);
  EXPECT_EQ(ws.Cell(kAltSet, 6), 0.0f);
  EXPECT_EQ(ws.Cell(kIndAlt, 2), 20500.0f);
  EXPECT_EQ(ws.Cell(kWindDir, 0), 370.0f);
}

}  // namespace
}  // namespace korvel::worksheet
