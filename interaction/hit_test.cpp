// Hit testing: the label of the item under a pointer cell, and a label back to its cell.
#include "interaction/hit_test.h"

#include <cmath>
#include <limits>

#include "platform/cp437.h"
#include "platform/mouse.h"
#include "platform/rounding.h"
#include "worksheet/model.h"
#include "worksheet/number_format.h"

namespace korvel::interaction {

namespace {

// A label with a number: the name, one blank, the decimal digits.
std::string Numbered(std::string_view name, int number) {
  return std::string(name) + " " + std::to_string(number);
}

struct LegCell {
  std::int16_t firstColumn, lastColumn;
  bool upper, lower;  // which halves of the leg band carry the label
  std::string_view name;
};

constexpr LegCell kLegCells[] = {
    {20, 25, true, true, "Ind Alt"},   {26, 29, true, false, "Wind Dir"},
    {30, 33, true, false, "Wind Vel"}, {26, 33, false, true, "Temp"},
    {34, 37, true, false, "CAS"},      {34, 37, false, true, "TAS"},
    {38, 41, true, true, "TC"},        {42, 44, true, true, "Mag Var"},
    {45, 48, true, true, "Mag Dev"},   {53, 55, true, true, "Leg Dist"},
    {56, 59, true, true, "Alt Set"},   {64, 69, true, true, "Fuel"},
};

// Where the computed values of a leg are written: which pointer rows of the leg's four
// (0, 1 upper half; 2, 3 lower) and which columns. The altitude box holds three values, one
// line each: the indicated altitude (typed), the pressure and the density altitude.
struct ComputedPlace {
  std::int16_t firstColumn, lastColumn;
  std::int16_t firstLine, lastLine;
  std::int16_t id;
};

constexpr ComputedPlace kComputedPlaces[] = {
    {20, 25, 1, 1, worksheet::kPresAlt}, {20, 25, 2, 3, worksheet::kDensAlt},
    {38, 41, 2, 3, worksheet::kWca},     {42, 44, 0, 1, worksheet::kTh},
    {45, 48, 0, 1, worksheet::kMh},      {49, 52, 0, 3, worksheet::kHdg},
    {53, 55, 2, 3, worksheet::kDistRem}, {56, 59, 0, 1, worksheet::kEstGs},
    {60, 63, 0, 3, worksheet::kEte},     {64, 69, 2, 3, worksheet::kFuelRem},
};

// The name a converted column's cell is labelled with instead of its own: the leg cells
// carry the leg number after it, the two row-0 boxes none.
std::string_view ConvertedName(std::int16_t id, std::int16_t row) {
  switch (id) {
    case worksheet::kAltSet:
      return "QNH hPa";
    case worksheet::kTemp:
      return "Temp \xF8"
             "C";
    case worksheet::kFuel:
      return row == 0 ? "L/h" : "Fuel L";
    case worksheet::kFuelRem:
      return "Tot Fuel L";
    default:
      return "";
  }
}

// The headings that switch a unit, in pointer cells: they stand just above leg 1's cells,
// and the fuel column has two, above and below the fuel flow box.
struct UnitHeading {
  std::int16_t firstColumn, lastColumn, firstRow, lastRow;
  worksheet::UnitChoice choice;
};

constexpr UnitHeading kUnitHeadings[] = {
    {26, 33, 12, 14, worksheet::UnitChoice::kTemperature},
    {56, 59, 12, 14, worksheet::UnitChoice::kPressure},
    {64, 69, 8, 9, worksheet::UnitChoice::kFuel},
    {64, 69, 12, 14, worksheet::UnitChoice::kFuel},
};

// What a click on a unit heading switches to, as its label says it.
std::string_view SwitchLabel(worksheet::UnitChoice choice, const worksheet::Units& units) {
  using namespace worksheet;
  switch (choice) {
    case UnitChoice::kPressure:
      return units.pressure == PressureUnit::kHpa ? "Use inHg" : "Use hPa";
    case UnitChoice::kTemperature:
      return units.temperature == TemperatureUnit::kCelsius ? "Use \xF8"
                                                              "F"
                                                            : "Use \xF8"
                                                              "C";
    case UnitChoice::kFuel:
      return units.fuel == FuelUnit::kLitres ? "Use US gal" : "Use litres";
    case UnitChoice::kNone:
      break;
  }
  return "";
}

struct CommandBox {
  std::int16_t firstRow, lastRow;
  std::string_view label;
};

constexpr CommandBox kCommandBoxes[] = {
    {26, 29, "Save"},        {31, 34, "Load"},     {36, 39, "Print"}, {41, 44, "Info"},
    {46, 49, "Calc On/Off"}, {51, 54, "A/C Type"}, {56, 59, "Quit"},
};

// Command names as a label decodes them, in the order they are compared.
struct CommandName {
  std::string_view name;
  std::int16_t id;
};

constexpr CommandName kCommandNames[] = {
    {"SAVE", kSaveBox},
    {"LOAD", kLoadBox},
    {"PRINT", kPrintBox},
    {"INFO", kInfoBox},
    {"CALC ON/OFF", kCalcBox},
    {"A/C TYPE", kTypeBox},
    {"QUIT", kQuitBox},
    {"USE HPA", kPressureHeading},
    {"USE INHG", kPressureHeading},
    {"USE \xF8"
     "C",
     kTemperatureHeading},
    {"USE \xF8"
     "F",
     kTemperatureHeading},
    {"USE LITRES", kFuelHeading},
    {"USE US GAL", kFuelHeading},
};

// The converted names of cells, upper-cased, and the cell they stand for (row 0 for the two
// row-0 boxes; -1 keeps the label's number as the row).
struct CellName {
  std::string_view name;
  std::int16_t id, row;
};

constexpr CellName kConvertedCellNames[] = {
    {"QNH HPA", worksheet::kAltSet, -1},
    {"TEMP \xF8"
     "C",
     worksheet::kTemp, -1},
    {"FUEL L", worksheet::kFuel, -1},
    {"L/H", worksheet::kFuel, 0},
    {"TOT FUEL L", worksheet::kFuelRem, 0},
};

// The number at the start of `text` rounded to a whole number, halves to even; 0 when
// there is none. The text always starts with a digit, so the number is never negative; one
// too large for a row is held at the 16-bit maximum rather than wrapped.
std::int16_t RoundedRow(std::string_view text) {
  constexpr double kMax = std::numeric_limits<std::int16_t>::max();
  const double v = worksheet::NumberValue(text);
  if (std::isnan(v) || v <= 0) return 0;
  if (v >= kMax) return std::numeric_limits<std::int16_t>::max();
  return static_cast<std::int16_t>(platform::RoundHalfEven(v));
}

// The label in the files' units, without the unit headings.
std::string UsLabel(std::int16_t column, std::int16_t row) {
  const int c = column;
  const int r = row;
  std::string label;
  if (c >= 2 && c <= 19) {
    if (r >= 13 && r <= 59) label = Numbered("ChkPt", (r - 13) / 4 + 1);
  } else if (r >= 15 && r <= 58) {
    const int leg = (r - 15) / 4 + 1;
    const bool upper = (r - 15) % 4 < 2;
    for (const LegCell& cell : kLegCells) {
      if (c >= cell.firstColumn && c <= cell.lastColumn && (upper ? cell.upper : cell.lower)) {
        label = Numbered(cell.name, leg);
        break;
      }
    }
  } else if (c >= 64 && c <= 69) {
    if (r == 10 || r == 11) label = "GPH";
    if (r == 59 || r == 60) label = "Tot Fuel";
  }
  if (c >= 72 && c <= 78) {
    for (const CommandBox& box : kCommandBoxes) {
      if (r >= box.firstRow && r <= box.lastRow) label = box.label;
    }
  }
  return label;
}

}  // namespace

std::string HoverLabel(std::int16_t column, std::int16_t row) {
  return HoverLabel(column, row, worksheet::kUsUnits);
}

std::string HoverLabel(std::int16_t column, std::int16_t row, const worksheet::Units& units) {
  for (const UnitHeading& heading : kUnitHeadings) {
    if (column >= heading.firstColumn && column <= heading.lastColumn && row >= heading.firstRow &&
        row <= heading.lastRow)
      return std::string(SwitchLabel(heading.choice, units));
  }
  const std::string label = UsLabel(column, row);
  std::int16_t id = 0, r = 0;
  LabelToCell(label, id, r);
  if (!worksheet::ShownConverted(id, units)) return label;
  const std::string_view name = ConvertedName(id, r);
  return r == 0 ? std::string(name) : Numbered(name, r);
}

bool ComputedCellAt(std::int16_t column, std::int16_t row, std::int16_t& id, std::int16_t& r) {
  id = 0;
  r = 0;
  // The totals: the total distance under "Rem." and the total time beside "Totals".
  if (column >= 53 && column <= 55 && (row == 13 || row == 14)) {
    id = worksheet::kLegDist;
    return true;
  }
  if (column >= 60 && column <= 63 && (row == 59 || row == 60)) {
    id = worksheet::kEte;
    return true;
  }
  if (row < 15 || row > 58) return false;
  const auto line = static_cast<std::int16_t>((row - 15) % 4);
  for (const ComputedPlace& place : kComputedPlaces) {
    if (column >= place.firstColumn && column <= place.lastColumn && line >= place.firstLine &&
        line <= place.lastLine) {
      id = place.id;
      r = static_cast<std::int16_t>((row - 15) / 4 + 1);
      return true;
    }
  }
  return false;
}

void LabelToCell(std::string_view label, std::int16_t& id, std::int16_t& row) {
  std::string name;
  std::string number;
  for (std::size_t i = 0; i < label.size(); ++i) {
    const char ch = label[i];
    if (ch >= '0' && ch <= '9') {
      number = worksheet::TrimBlanks(label.substr(i));
      break;
    }
    name += platform::UpperAscii(ch);
  }
  const std::string key = worksheet::TrimBlanks(name);

  id = 0;
  row = RoundedRow(number);
  for (const CommandName& command : kCommandNames) {
    if (key == command.name) {
      id = command.id;
      return;
    }
  }
  if (key == "CHKPT") return;
  for (const CellName& cell : kConvertedCellNames) {
    if (key == cell.name) {
      id = cell.id;
      if (cell.row >= 0) row = cell.row;
      return;
    }
  }
  if (key == "GPH") {
    id = worksheet::kFuel;
    row = 0;
    return;
  }
  if (key == "TOT FUEL") {
    id = worksheet::kFuelRem;
    row = 0;
    return;
  }
  for (std::size_t k = 0; k < worksheet::kColumnNames.size(); ++k) {
    if (key == worksheet::kColumnNames[k]) {
      id = static_cast<std::int16_t>(k + 1);
      return;
    }
  }
}

platform::FieldKind FieldUnder(int x, int y) {
  if (x < 0 || y < 0 || x >= platform::kScreenWidth || y >= platform::kScreenHeight) {
    return platform::FieldKind::kNone;
  }
  const std::int16_t column = platform::PointerCell(static_cast<std::int16_t>(x));
  const std::int16_t row = platform::PointerCell(static_cast<std::int16_t>(y));
  std::int16_t id = 0, r = 0;
  LabelToCell(HoverLabel(column, row), id, r);
  if (id == worksheet::kName)
    return r > 0 ? platform::FieldKind::kText : platform::FieldKind::kNone;
  if (id > worksheet::kName) return platform::FieldKind::kNumber;
  if (id == kSaveBox || id == kLoadBox) return platform::FieldKind::kText;
  return platform::FieldKind::kNone;
}

}  // namespace korvel::interaction
