// Cell display: the stored form, text and pen of every column, and drawing or erasing it.
#include "presentation/cell_display.h"

#include <cmath>
#include <string_view>

#include "app/program.h"
#include "interaction/mouse.h"
#include "platform/font_service.h"
#include "presentation/number_format.h"
#include "presentation/text.h"
#include "worksheet/model.h"

namespace korvel::presentation {

namespace {

std::string Trim(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(' ');
  return std::string(s.substr(first, last - first + 1));
}

// Stored forms: every one is a whole number or a multiple of 0.1 or 0.01, computed in double
// and rounded to a single once.
float Rem(double whole, std::int32_t n) { return static_cast<float>(WholeRem(whole, n)); }
double Floor(float v) { return std::floor(static_cast<double>(v)); }
double FloorAbs(float v) { return std::floor(std::fabs(static_cast<double>(v))); }
float Heading(float v) {
  float h = Rem(Floor(v), 360);
  if (h < 0) h = static_cast<float>(static_cast<double>(h) + 360.0);
  return h;
}

}  // namespace

CellForm ComputeCellForm(std::int16_t c, std::int16_t r, float cell) {
  CellForm f;
  if (c < 1 || c > 22) return f;
  f.shown = true;
  // The value passes through its 7-digit text first; ClearMark reads as the empty text.
  const std::string s = cell == worksheet::ClearMark ? std::string() : Trim(NumberText(cell));
  const float v = ToSingle(NumberValue(s));
  const auto y = [r](int offset) { return static_cast<std::int16_t>(32 * r + offset); };
  const auto at = [&f](int x, std::int16_t yy) {
    f.x = static_cast<std::int16_t>(x);
    f.y = yy;
  };
  switch (c) {
    case worksheet::kIndAlt:
      // Whole feet within the five digits the box holds. An altitude keeps its value when
      // its cell is erased for an edit: 20000 ft stays 20000 ft, whatever the aircraft.
      f.stored = Rem(FloorAbs(v), 100000);
      f.text = Digits(f.stored);
      at(158, y(73));
      break;
    case worksheet::kWindDir: {
      f.stored = Rem(FloorAbs(v), 360);
      const std::string d = Digits(f.stored);
      f.text = ("000" + d).substr(d.size());  // the last three characters
      at(205, y(76));
      break;
    }
    case worksheet::kWindVel:
      f.stored = Rem(FloorAbs(v), 1000);
      f.text = Digits(f.stored);
      at(235, y(76));
      break;
    case worksheet::kTemp:
      f.stored = ToSingle(Floor(v));
      f.text = NumberText(f.stored) + "\xF8" "F";  // degree sign in code page 437
      at(215, y(92));
      break;
    case worksheet::kTas:
    case worksheet::kCas:
      f.stored = std::fabs(Rem(std::floor(static_cast<double>(v) + 0.5), 1000));
      f.text = Pad(NumberText(f.stored), 3);
      at(265, y(c == worksheet::kTas ? 92 : 76));
      break;
    case worksheet::kTc:
      f.stored = std::fabs(Rem(Floor(v), 360));
      f.text = Pad(NumberText(f.stored), 3);
      at(295, y(76));
      break;
    case worksheet::kWca:
    case worksheet::kMagVar:
    case worksheet::kMagDev:
      f.stored = Rem(Floor(v), 180);
      f.text = Pad(NumberText(f.stored), 3);
      at(c == worksheet::kWca ? 295 : c == worksheet::kMagVar ? 325 : 355, y(92));
      break;
    case worksheet::kTh:
    case worksheet::kMh:
    case worksheet::kHdg:
      f.stored = Heading(v);
      f.text = Pad(NumberText(f.stored), 3);
      if (c == worksheet::kTh) at(325, y(76));
      if (c == worksheet::kMh) at(355, y(76));
      if (c == worksheet::kHdg) at(385, y(83));
      break;
    case worksheet::kLegDist:
      if (r == 0) {
        f.stored = std::fabs(Rem(Floor(v), 11000));
        f.text = Pad(NumberText(f.stored), 4);
        at(412, 93);
      } else {
        f.stored = std::fabs(Rem(Floor(v), 1000));
        f.text = Pad(NumberText(f.stored), 3);
        at(415, y(76));
      }
      break;
    case worksheet::kDistRem:
      f.stored = std::fabs(Rem(Floor(v), 10000));
      f.text = Pad(NumberText(f.stored), 4);
      at(412, y(92));
      break;
    case worksheet::kEstGs:
      f.stored = Rem(Floor(v), 1000);
      f.text = Pad(NumberText(f.stored), 3);
      at(445, y(76));
      break;
    case worksheet::kEte:
      f.stored = std::fabs(v);
      f.text = TimeText(f.stored);
      if (r == 0) at(471, 460); else at(471, y(83));
      break;
    case worksheet::kFuel: {
      const double t =
          std::fabs(WholeRem(std::floor(10.0 * static_cast<double>(v) + 0.5), 10000));
      f.stored = static_cast<float>(t / 10.0);
      const float x = ToSingle(NumberValue(Digits(f.stored)));
      f.text = Pad(FormatNumber(x, 1), 5);
      if (r == 0) at(510, 70); else at(510, y(76));
      break;
    }
    case worksheet::kFuelRem: {
      const double t = WholeRem(std::floor(10.0 * static_cast<double>(v) + 0.5), 10000);
      f.stored = static_cast<float>(t / 10.0);
      f.text = Pad(FormatNumber(f.stored, 1), 5);
      if (t < 0) f.text += " **";
      if (r == 0) at(510, 460); else at(510, y(92));
      break;
    }
    case worksheet::kPresAlt:
    case worksheet::kDensAlt:
      f.stored = Rem(FloorAbs(v), 100000);
      f.text = Digits(f.stored);
      at(158, y(c == worksheet::kPresAlt ? 83 : 93));
      break;
    case worksheet::kAltSet: {
      const double t = WholeRem(std::floor(100.0 * static_cast<double>(v) + 0.5), 9900);
      f.stored = static_cast<float>(t / 100.0);
      f.text = Pad(FormatNumber(f.stored, 2), 5);
      at(441, y(93));
      break;
    }
    default:
      break;
  }
  return f;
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

void DrawCheckpointName(Program& p, std::int16_t k) {
  if (k < 1 || k > worksheet::kNames) return;
  // The band lies between the frame's left edge (x = 10) and the column line (x = 151), and
  // between the lines at y = 32k + 58 and 32k + 90; the lines themselves stay untouched.
  platform::FontSetClip(p, 11, 32 * k + 59, 150, 32 * k + 89);
  SetPen(p, 15, static_cast<std::int16_t>(32 * k + 64));
  DrawTextAtPen(p, p.ws.Name(k));
  platform::FontClearClip(p);
}

void ShowCell(Program& p, std::int16_t c, std::int16_t r, std::int16_t flag) {
  interaction::MouseHide(p);
  if (c == worksheet::kName) {
    // Names are numbered 1..12; any other number has nothing to show.
    if (r >= 1 && r <= worksheet::kNames) {
      SetTextColor(p, flag != 0 ? 15 : 1);
      SelectFace(p, 1, 10);
      DrawCheckpointName(p, r);
    }
  } else if (c >= 1 && c < worksheet::kColumns && r >= 0 && r < worksheet::kRows) {
    // Indices outside the grid are never formed by a caller; they draw nothing here rather
    // than reach outside the grid.
    float& cell = p.ws.Cell(c, r);
    const CellForm form = ComputeCellForm(c, r, cell);
    SelectFace(p, 1, 8);
    SetTextColor(p, flag != 0 ? 8 : CellEraseColour(c, r));
    cell = form.stored;
    SetPen(p, form.x, form.y);
    DrawTextAtPen(p, form.text);
  }
  interaction::MouseShow(p);
}

}  // namespace korvel::presentation
