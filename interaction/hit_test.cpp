// Hit testing: the label of the item under a pointer cell, and a label back to its cell.
#include "interaction/hit_test.h"

#include <cmath>
#include <limits>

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
    {"SAVE", kSaveBox},        {"LOAD", kLoadBox},     {"PRINT", kPrintBox}, {"INFO", kInfoBox},
    {"CALC ON/OFF", kCalcBox}, {"A/C TYPE", kTypeBox}, {"QUIT", kQuitBox},
};

bool IsBlank(char ch) { return ch == ' '; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The number at the start of `text` rounded to a whole number, halves to even; 0 when
// there is none. The text always starts with a digit, so the number is never negative; one
// too large for a row is held at the 16-bit maximum rather than wrapped.
std::int16_t RoundedRow(std::string_view text) {
  constexpr double kMax = std::numeric_limits<std::int16_t>::max();
  const double v = worksheet::NumberValue(text);
  if (std::isnan(v) || v <= 0) return 0;
  if (v >= kMax) return std::numeric_limits<std::int16_t>::max();
  double whole = std::floor(v);
  const double fraction = v - whole;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  return static_cast<std::int16_t>(whole);
}

}  // namespace

std::string HoverLabel(std::int16_t column, std::int16_t row) {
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

void LabelToCell(std::string_view label, std::int16_t& id, std::int16_t& row) {
  std::string name;
  std::string_view number;
  for (std::size_t i = 0; i < label.size(); ++i) {
    const char ch = label[i];
    if (ch >= '0' && ch <= '9') {
      number = Trim(label.substr(i));
      break;
    }
    name += (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
  }
  const std::string_view key = Trim(name);

  id = 0;
  row = RoundedRow(number);
  for (const CommandName& command : kCommandNames) {
    if (key == command.name) {
      id = command.id;
      return;
    }
  }
  if (key == "CHKPT") return;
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

}  // namespace korvel::interaction
