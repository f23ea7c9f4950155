// Hover labels and their decoding: named cases, and a sweep of every pixel of the screen
// against the pixel extents of the worksheet's clickable items.
#include "interaction/hit_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "worksheet/model.h"

namespace korvel {
namespace {

using interaction::HoverLabel;
using interaction::LabelToCell;

std::pair<int, int> Decode(const std::string& label) {
  std::int16_t id = 99, row = 99;
  LabelToCell(label, id, row);
  return {id, row};
}

TEST(HitTest, PointerCellsGiveTheirLabelsAndCells) {
  struct Case {
    int column, row;
    const char* label;
    int id, cellRow;
  };
  const Case cases[] = {
      {30, 16, "Wind Vel 1", 3, 1},  // upper half of leg 1
      {30, 17, "Temp 1", 4, 1},      // lower half of leg 1
      {36, 57, "TAS 11", 5, 11},
      {36, 58, "TAS 11", 5, 11},
      {36, 55, "CAS 11", 21, 11},
      {20, 15, "Ind Alt 1", 1, 1},
      {25, 18, "Ind Alt 1", 1, 1},
      {26, 19, "Wind Dir 2", 2, 2},
      {10, 13, "ChkPt 1", 0, 1},
      {10, 59, "ChkPt 12", 0, 12},
      {10, 60, "", 0, 0},
      {1, 30, "", 0, 0},   // left of the names column
      {50, 20, "", 0, 0},  // a computed cell
      {61, 20, "", 0, 0},  // estimated ground speed / time, computed
      {53, 8, "", 0, 0},   // the total distance, computed
      {66, 10, "GPH", 17, 0},
      {66, 11, "GPH", 17, 0},
      {66, 12, "Use litres", -10, 0},  // the fuel heading between the fuel flow and leg 1
      {66, 8, "Use litres", -10, 0},   // the fuel flow's own heading
      {30, 13,
       "Use \xF8"
       "C",
       -9, 0},
      {58, 14, "Use hPa", -8, 0},
      {58, 11, "", 0, 0},  // the ground speed heading
      {66, 59, "Tot Fuel", 18, 0},
      {66, 60, "Tot Fuel", 18, 0},
      {66, 40, "Fuel 7", 17, 7},
      {59, 58, "Alt Set 11", 22, 11},
      {75, 26, "Save", -1, 0},
      {75, 30, "", 0, 0},  // between Save and Load
      {72, 31, "Load", -2, 0},
      {78, 39, "Print", -3, 0},
      {75, 44, "Info", -4, 0},
      {75, 47, "Calc On/Off", -5, 0},
      {75, 51, "A/C Type", -6, 0},
      {75, 57, "Quit", -7, 0},
      {79, 57, "", 0, 0},
  };
  for (const Case& c : cases) {
    // Given the pointer on a cell, when it is labelled and the label decoded
    const std::string label =
        HoverLabel(static_cast<std::int16_t>(c.column), static_cast<std::int16_t>(c.row));
    // Then the label and the cell are those of the item there
    EXPECT_EQ(label, c.label) << "column " << c.column << " row " << c.row;
    EXPECT_EQ(Decode(label), std::make_pair(c.id, c.cellRow)) << label;
  }
}

TEST(HitTest, ConvertedColumnsNameTheirUnitAndTheHeadingsTheWayBack) {
  struct Case {
    int column, row;
    const char* label;
    int id, cellRow;
  };
  const Case cases[] = {
      {59, 58, "QNH hPa 11", 22, 11},
      {30, 17,
       "Temp \xF8"
       "C 1",
       4, 1},
      {66, 40, "Fuel L 7", 17, 7},
      {66, 10, "L/h", 17, 0},
      {66, 59, "Tot Fuel L", 18, 0},
      {30, 16, "Wind Vel 1", 3, 1},
      {58, 13, "Use inHg", -8, 0},
      {30, 12,
       "Use \xF8"
       "F",
       -9, 0},
      {64, 9, "Use US gal", -10, 0},
      {75, 26, "Save", -1, 0},
  };
  for (const Case& c : cases) {
    const std::string label = HoverLabel(static_cast<std::int16_t>(c.column),
                                         static_cast<std::int16_t>(c.row), worksheet::kMetricUnits);
    EXPECT_EQ(label, c.label) << "column " << c.column << " row " << c.row;
    EXPECT_EQ(Decode(label), std::make_pair(c.id, c.cellRow)) << label;
  }
  // Each column follows its own choice
  const worksheet::Units hpaOnly{worksheet::PressureUnit::kHpa};
  EXPECT_EQ(HoverLabel(30, 17, hpaOnly), "Temp 1");
  EXPECT_EQ(HoverLabel(59, 58, hpaOnly), "QNH hPa 11");
}

TEST(HitTest, LabelsDecodeByNameAndRoundedNumber) {
  const std::pair<const char*, std::pair<int, int>> cases[] = {
      {"", {0, 0}},
      {"Calc On/Off", {-5, 0}},
      {"Fuel 7", {17, 7}},
      {"  fuel   7  ", {17, 7}},  // upper-cased and trimmed on both parts
      {"leg dist 3", {13, 3}},
      {"Fuel Rem 4", {18, 4}},  // a column name that no hover label produces
      {"TAS 2.5", {5, 2}},      // halves go to the even row
      {"TAS 3.5", {5, 4}},
      {"TAS 2.51", {5, 3}},
      {"TAS 4x", {5, 4}},  // the number ends where it stops being one
      {"ChkPt 7", {0, 7}},
      {"Nowhere 4", {0, 4}},  // an unknown name keeps the row
      {"GPH 9", {17, 0}},
      {"tot fuel", {18, 0}},
      {"ChkPt 99999999", {0, 32767}},  // held at the 16-bit limit, not wrapped
      {"ChkPt 1e999", {0, 32767}},
      {"ChkPt 1e-999", {0, 0}},
  };
  for (const auto& [label, expected] : cases) EXPECT_EQ(Decode(label), expected) << label;
}

// Pointer cell of a pixel, as the mouse module rounds it: halves to the even cell.
int PointerCell(int pixel) { return static_cast<int>(std::nearbyint(pixel / 8.0 + 1.0)); }

// The clickable item at pixel (x, y), from the pixel extents of the worksheet's boxes.
std::optional<std::pair<int, int>> ItemAtPixel(int x, int y) {
  if (x >= 4 && x <= 147) {
    if (y >= 93 && y <= 467) return std::make_pair(0, (y - 93) / 32 + 1);
    return std::nullopt;
  }
  if (y >= 109 && y <= 460) {
    const int leg = (y - 109) / 32 + 1;
    const bool upper = (y - 109) % 32 < 16;
    auto in = [x](int a, int b) { return x >= a && x <= b; };
    int id = 0;
    if (in(148, 195))
      id = 1;
    else if (in(196, 227))
      id = upper ? 2 : 4;
    else if (in(228, 259))
      id = upper ? 3 : 4;
    else if (in(260, 291))
      id = upper ? 21 : 5;
    else if (in(292, 323))
      id = 6;
    else if (in(324, 348))
      id = 9;
    else if (in(349, 380))
      id = 11;
    else if (in(413, 435))
      id = 13;
    else if (in(436, 467))
      id = 22;
    else if (in(500, 547))
      id = 17;
    if (id != 0) return std::make_pair(id, leg);
  }
  const int row = PointerCell(y);
  // The headings of the columns with a unit choice, just above leg 1 (and the fuel flow's).
  if (row >= 12 && row <= 14) {
    if (x >= 196 && x <= 259) return std::make_pair(-9, 0);
    if (x >= 436 && x <= 467) return std::make_pair(-8, 0);
    if (x >= 500 && x <= 547) return std::make_pair(-10, 0);
  }
  if (x >= 500 && x <= 547 && (row == 8 || row == 9)) return std::make_pair(-10, 0);
  if (x >= 500 && x <= 547 && (row == 10 || row == 11)) return std::make_pair(17, 0);
  if (x >= 500 && x <= 547 && (row == 59 || row == 60)) return std::make_pair(18, 0);
  if (x >= 564 && x <= 620) {
    const int firstRows[] = {26, 31, 36, 41, 46, 51, 56};
    for (int k = 0; k < 7; ++k) {
      if (row >= firstRows[k] && row <= firstRows[k] + 3) return std::make_pair(-1 - k, 0);
    }
  }
  return std::nullopt;
}

TEST(HitTest, EveryPointerCellDecodesToTheItemDrawnUnderIt) {
  for (const worksheet::Units& units : {worksheet::kUsUnits, worksheet::kMetricUnits}) {
    // Given every pixel of the screen, and so every one of the 80 x 60 pointer cells
    std::set<std::pair<int, int>> reached;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        // When its pointer cell is labelled and the label decoded
        const std::string label = HoverLabel(static_cast<std::int16_t>(PointerCell(x)),
                                             static_cast<std::int16_t>(PointerCell(y)), units);
        const auto item = ItemAtPixel(x, y);
        // Then a label is there exactly where an item is, and it names that item
        ASSERT_EQ(label.empty(), !item.has_value()) << "pixel " << x << "," << y << " " << label;
        if (!item) continue;
        ASSERT_EQ(Decode(label), *item) << "pixel " << x << "," << y << " " << label;
        reached.insert(*item);
      }
    }
    // And every item the user can edit or command can be reached
    std::set<std::pair<int, int>> editable = {{17, 0}, {18, 0}};
    for (int leg = 1; leg <= worksheet::kLegs; ++leg) {
      for (int id : {1, 2, 3, 4, 5, 6, 9, 11, 13, 17, 21, 22}) editable.insert({id, leg});
    }
    for (int k = 1; k <= 12; ++k) editable.insert({0, k});
    for (int id = -10; id <= -1; ++id) editable.insert({id, 0});
    EXPECT_EQ(reached, editable);
  }
}

}  // namespace
}  // namespace korvel
