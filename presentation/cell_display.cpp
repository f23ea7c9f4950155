// Cell display: the text and pen of every column over its stored form, and drawing or erasing it.
#include "presentation/cell_display.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "platform/font_service.h"
#include "platform/mouse.h"
#include "presentation/text.h"
#include "worksheet/model.h"
#include "worksheet/number_format.h"
#include "worksheet/stored_form.h"

namespace korvel::presentation {

CellForm ComputeCellForm(std::int16_t c, std::int16_t r, float cell) {
  using namespace worksheet;
  CellForm f;
  if (c < worksheet::kIndAlt || c > worksheet::kAltSet) return f;
  f.stored = StoredForm(c, r, cell);
  const float v = f.stored;
  const auto y = [r](int offset) { return static_cast<std::int16_t>(32 * r + offset); };
  const auto at = [&f](int x, std::int16_t yy) {
    f.x = static_cast<std::int16_t>(x);
    f.y = yy;
  };
  switch (c) {
    case kIndAlt:
      f.text = Digits(v);
      at(158, y(73));
      break;
    case kWindDir: {
      const std::string d = Digits(v);
      f.text = ("000" + d).substr(d.size());  // the last three characters
      at(205, y(76));
      break;
    }
    case kWindVel:
      f.text = Digits(v);
      at(235, y(76));
      break;
    case kTemp:
      f.text = NumberText(v) +
               "\xF8"
               "F";  // degree sign in code page 437
      at(215, y(92));
      break;
    case kTas:
    case kCas:
      f.text = Pad(NumberText(v), 3);
      at(265, y(c == kTas ? 92 : 76));
      break;
    case kTc:
      f.text = Pad(NumberText(v), 3);
      at(295, y(76));
      break;
    case kWca:
    case kMagVar:
    case kMagDev:
      f.text = Pad(NumberText(v), 3);
      at(c == kWca ? 295 : c == kMagVar ? 325 : 355, y(92));
      break;
    case kTh:
    case kMh:
    case kHdg:
      f.text = Pad(NumberText(v), 3);
      if (c == kTh) at(325, y(76));
      if (c == kMh) at(355, y(76));
      if (c == kHdg) at(385, y(83));
      break;
    case kLegDist:
      if (r == 0) {
        // Kept on purpose: a total of 10,000 nm or more shows only its last four digits.
        f.text = Pad(NumberText(v), 4);
        at(412, 93);
      } else {
        f.text = Pad(NumberText(v), 3);
        at(415, y(76));
      }
      break;
    case kDistRem:
      f.text = Pad(NumberText(v), 4);
      at(412, y(92));
      break;
    case kEstGs:
      f.text = Pad(NumberText(v), 3);
      at(445, y(76));
      break;
    case kEte:
      f.text = TimeText(v);
      if (r == 0)
        at(471, 460);
      else
        at(471, y(83));
      break;
    case kFuel: {
      const float x = ToSingle(NumberValue(Digits(v)));
      f.text = Pad(FormatNumber(x, 1), 5);
      if (r == 0)
        at(510, 70);
      else
        at(510, y(76));
      break;
    }
    case kFuelRem:
      f.text = Pad(FormatNumber(v, 1), 5);
      if (v < 0) f.text += " **";
      if (r == 0)
        at(510, 460);
      else
        at(510, y(92));
      break;
    case kPresAlt:
    case kDensAlt:
      f.text = v < 0 ? NumberText(v) : Digits(v);
      at(158, y(c == kPresAlt ? 83 : 93));
      break;
    case kAltSet:
      f.text = Pad(FormatNumber(v, 2), 5);
      at(441, y(93));
      break;
    default:
      break;
  }
  return f;
}

std::string ShownText(std::int16_t c, std::int16_t r, float cell) {
  return worksheet::TrimBlanks(ComputeCellForm(c, r, cell).text);
}

namespace {

// What a converted figure shows where no figure can stand.
constexpr std::string_view kNoFigure = "---";

std::string ConvertedText(std::int16_t c, float stored, const worksheet::Units& units) {
  using namespace worksheet;
  const std::optional<double> figure = ConvertedFigure(c, stored, units);
  const float x = figure ? ToSingle(*figure) : 0.0f;
  switch (c) {
    case kAltSet:
      return Pad(figure ? Digits(x) : std::string(kNoFigure), 5);
    case kTemp:
      return (figure ? NumberText(x) : " " + std::string(kNoFigure)) +
             std::string(UnitSymbol(c, 1, units));
    case kFuel:
      return Pad(figure ? FormatNumber(x, 1) : std::string(kNoFigure), 5);
    case kFuelRem:
      if (!figure) return Pad(kNoFigure, 5);
      return Pad(FormatNumber(x, 1), 5) + (x < 0 ? " **" : "");
    default:
      return {};
  }
}

}  // namespace

CellForm ComputeCellForm(std::int16_t c, std::int16_t r, float cell,
                         const worksheet::Units& units) {
  CellForm f = ComputeCellForm(c, r, cell);
  if (c < worksheet::kIndAlt || c > worksheet::kAltSet || !worksheet::ShownConverted(c, units))
    return f;
  f.stored = worksheet::StoredForm(c, r, cell, units);
  f.text = ConvertedText(c, f.stored, units);
  return f;
}

CellForm ComputeCellForm(const worksheet::Worksheet& ws, std::int16_t c, std::int16_t r,
                         float cell) {
  CellForm f = ComputeCellForm(c, r, cell, ws.units);
  if (!ws.CannotBeFlown(r)) return f;
  if (c == worksheet::kEstGs) {
    // The ground speed the worksheet gives such a leg, 0, with the mark that it is none.
    f.text += std::string(kCannotBeFlownMark);
  } else if (worksheet::IsWindResult(c)) {
    // No heading flies the leg: the figure the cell holds (the course, correction 0) is not
    // one to steer.
    f.text = worksheet::Pad(kNoFigure, 3);
  }
  return f;
}

std::string CellText(const worksheet::Worksheet& ws, std::int16_t c, std::int16_t r) {
  if (c < worksheet::kIndAlt || c >= worksheet::kColumns || r < 0 || r >= worksheet::kRows)
    return {};
  return worksheet::TrimBlanks(ComputeCellForm(ws, c, r, ws.Cell(c, r)).text);
}

std::int16_t CellEraseColour(std::int16_t c, std::int16_t r) {
  switch (c) {
    case worksheet::kWca:
    case worksheet::kTh:
    case worksheet::kMh:
    case worksheet::kHdg:
    case worksheet::kDistRem:
    case worksheet::kEstGs:
    case worksheet::kEte:
      return 3;
    case worksheet::kFuelRem:
      return r == 0 ? 11 : 3;
    case worksheet::kLegDist:
      return r == 0 ? 3 : 11;
    default:
      return 11;
  }
}

void DrawCheckpointName(Display& p, const worksheet::Worksheet& ws, std::int16_t k) {
  if (k < 1 || k > worksheet::kNames) return;
  // The band lies between the frame's left edge (x = 10) and the column line (x = 151), and
  // between the lines at y = 32k + 58 and 32k + 90; the lines themselves stay untouched.
  platform::FontSetClip(p.fonts, 11, 32 * k + 59, 150, 32 * k + 89);
  SetPen(p, 15, static_cast<std::int16_t>(32 * k + 64));
  DrawTextAtPen(p, ws.Name(k));
  platform::FontClearClip(p.fonts);
}

void ShowCellValue(Display& p, const worksheet::Worksheet& ws, std::int16_t c, std::int16_t r,
                   float value, Ink ink) {
  platform::MouseHide(p.mouse, p.machine.host);
  if (c == worksheet::kName) {
    // Names are numbered 1..12; any other number has nothing to show.
    if (r >= 1 && r <= worksheet::kNames) {
      SetTextColor(p, ink == Ink::kDraw ? 15 : 1);
      SelectFace(p, 1, 10);
      DrawCheckpointName(p, ws, r);
    }
  } else if (c >= worksheet::kIndAlt && c < worksheet::kColumns && r >= 0 && r < worksheet::kRows) {
    // Indices outside the grid are never formed by a caller; they draw nothing here rather
    // than reach outside the grid.
    const CellForm form = ComputeCellForm(ws, c, r, value);
    SelectFace(p, 1, 8);
    SetTextColor(p, ink == Ink::kDraw ? 8 : CellEraseColour(c, r));
    SetPen(p, form.x, form.y);
    DrawTextAtPen(p, form.text);
  }
  platform::MouseShow(p.mouse, p.machine.host);
}

void ShowCell(Display& p, const worksheet::Worksheet& ws, std::int16_t c, std::int16_t r, Ink ink) {
  const bool cell =
      c >= worksheet::kIndAlt && c < worksheet::kColumns && r >= 0 && r < worksheet::kRows;
  ShowCellValue(p, ws, c, r, cell ? ws.Cell(c, r) : 0.0f, ink);
}

}  // namespace korvel::presentation
