// The cell cursor: the worksheet as lines and boxes for the arrow keys, the order of the
// inputs for Tab, and the outline that is drawn over a place and lifted off again.
#include "interaction/cell_cursor.h"

#include <array>
#include <optional>

#include "platform/mouse.h"
#include "platform/screen.h"
#include "worksheet/model.h"

namespace korvel::interaction {
namespace {

namespace ws_ = worksheet;

constexpr int kTopLine = 0;                      // the fuel flow and the total distance
constexpr int kBottomLine = 3 * ws_::kLegs + 1;  // the total time and the fuel on board
constexpr int kBoxes = 13;
constexpr int kNameBox = 0;
constexpr int kAltitudeBox = 1;

// The boxes across a leg, left to right, inside their column lines: the check point names,
// the altitudes, wind direction and speed (the temperature below both), then one box per
// column to the fuel.
constexpr std::array<std::array<int, 2>, kBoxes> kBoxX = {{{11, 150},
                                                           {152, 199},
                                                           {201, 229},
                                                           {231, 259},
                                                           {261, 289},
                                                           {291, 319},
                                                           {321, 349},
                                                           {351, 379},
                                                           {381, 409},
                                                           {411, 439},
                                                           {441, 469},
                                                           {471, 499},
                                                           {501, 549}}};
// The upper and the lower cell of boxes 2..12; one id twice for a box with a single cell.
constexpr std::array<std::array<std::int16_t, 2>, kBoxes> kBoxCells = {
    {{0, 0},
     {0, 0},
     {ws_::kWindDir, ws_::kTemp},
     {ws_::kWindVel, ws_::kTemp},
     {ws_::kCas, ws_::kTas},
     {ws_::kTc, ws_::kWca},
     {ws_::kTh, ws_::kMagVar},
     {ws_::kMh, ws_::kMagDev},
     {ws_::kHdg, ws_::kHdg},
     {ws_::kLegDist, ws_::kDistRem},
     {ws_::kEstGs, ws_::kAltSet},
     {ws_::kEte, ws_::kEte},
     {ws_::kFuel, ws_::kFuelRem}}};

int LegOf(int line) { return (line - 1) / 3 + 1; }
int StepOf(int line) { return (line - 1) % 3; }  // 0 upper, 1 middle, 2 lower

// The place at (line, box), if any.
std::optional<CellPlace> At(int line, int box) {
  if (line == kTopLine) {
    if (box == 9) return CellPlace{ws_::kLegDist, 0};
    if (box == 12) return CellPlace{ws_::kFuel, 0};
    return std::nullopt;
  }
  if (line == kBottomLine) {
    if (box == 11) return CellPlace{ws_::kEte, 0};
    if (box == 12) return CellPlace{ws_::kFuelRem, 0};
    return std::nullopt;
  }
  const auto leg = static_cast<std::int16_t>(LegOf(line));
  const int step = StepOf(line);
  if (box == kNameBox) return CellPlace{ws_::kName, static_cast<std::int16_t>(leg + (step > 0))};
  if (box == kAltitudeBox) {
    static constexpr std::array<std::int16_t, 3> kAltitudes = {ws_::kIndAlt, ws_::kPresAlt,
                                                               ws_::kDensAlt};
    return CellPlace{kAltitudes[static_cast<std::size_t>(step)], leg};
  }
  return CellPlace{kBoxCells[static_cast<std::size_t>(box)][step == 0 ? 0 : 1], leg};
}

// The line and box a place is first found at; a check point name at the leg it starts.
void Locate(const CellPlace& place, int& line, int& box) {
  if (place.id == ws_::kName && place.row >= 1 && place.row <= ws_::kLegs) {
    line = 1 + 3 * (place.row - 1);
    box = kNameBox;
    return;
  }
  for (int l = kTopLine; l <= kBottomLine; ++l) {
    for (int b = 0; b < kBoxes; ++b) {
      if (At(l, b) == place) {
        line = l;
        box = b;
        return;
      }
    }
  }
}

// The inputs of leg k in the order a pilot fills them, after the name where it ends.
std::array<CellPlace, 11> LegInputs(const ws_::Worksheet& ws, std::int16_t k) {
  const std::int16_t airspeed = ws.TasEntered != 0 ? ws_::kTas : ws_::kCas;
  return {{{ws_::kName, static_cast<std::int16_t>(k + 1)},
           {ws_::kIndAlt, k},
           {ws_::kWindDir, k},
           {ws_::kWindVel, k},
           {ws_::kTemp, k},
           {airspeed, k},
           {ws_::kTc, k},
           {ws_::kMagVar, k},
           {ws_::kMagDev, k},
           {ws_::kLegDist, k},
           {ws_::kAltSet, k}}};
}

std::vector<CellPlace> InputOrder(const ws_::Worksheet& ws) {
  std::vector<CellPlace> order{{ws_::kName, 1}};
  for (std::int16_t k = 1; k <= ws_::kLegs; ++k) {
    for (const CellPlace& place : LegInputs(ws, k)) order.push_back(place);
  }
  order.push_back({ws_::kFuel, 0});
  order.push_back({ws_::kFuelRem, 0});
  return order;
}

}  // namespace

PlaceRect RectOf(const CellPlace& place) {
  int line = 1, box = 0;
  Locate(place, line, box);
  PlaceRect r{kBoxX[static_cast<std::size_t>(box)][0], 0, kBoxX[static_cast<std::size_t>(box)][1],
              0};
  if (place.id == ws_::kTemp) r.x1 = kBoxX[3][1];  // under both wind boxes
  if (line == kTopLine) {
    r.y0 = box == 12 ? 70 : 94;
    r.y1 = box == 12 ? 82 : 104;
    return r;
  }
  if (line == kBottomLine) {
    r.y0 = 459;
    r.y1 = 473;
    return r;
  }
  if (place.id == ws_::kName) {
    r.y0 = 32 * place.row + 59;
    r.y1 = 32 * place.row + 89;
    return r;
  }
  const int top = 32 * LegOf(line) + 75;
  const int step = StepOf(line);
  if (box == kAltitudeBox) {
    // Three values, one under the other.
    static constexpr std::array<std::array<int, 2>, 3> kThirds = {{{0, 7}, {8, 16}, {17, 29}}};
    r.y0 = top + kThirds[static_cast<std::size_t>(step)][0];
    r.y1 = top + kThirds[static_cast<std::size_t>(step)][1];
    return r;
  }
  const bool whole =
      kBoxCells[static_cast<std::size_t>(box)][0] == kBoxCells[static_cast<std::size_t>(box)][1];
  r.y0 = whole || step == 0 ? top : top + 16;
  r.y1 = whole || step != 0 ? top + 29 : top + 14;
  return r;
}

bool IsInput(const CellPlace& place) {
  if (place.id == ws_::kName) return place.row >= 1 && place.row <= ws_::kNames;
  if (place.row == 0) return place.id == ws_::kFuel || place.id == ws_::kFuelRem;
  switch (place.id) {
    case ws_::kIndAlt:
    case ws_::kWindDir:
    case ws_::kWindVel:
    case ws_::kTemp:
    case ws_::kTas:
    case ws_::kTc:
    case ws_::kMagVar:
    case ws_::kMagDev:
    case ws_::kLegDist:
    case ws_::kFuel:
    case ws_::kCas:
    case ws_::kAltSet:
      return true;
    default:
      return false;
  }
}

CellPlace NextInput(const ws_::Worksheet& ws, const CellPlace& from, bool forward) {
  const std::vector<CellPlace> order = InputOrder(ws);
  const auto n = static_cast<int>(order.size());
  int at = -1;
  for (int i = 0; i < n; ++i) {
    if (order[static_cast<std::size_t>(i)] == from) at = i;
  }
  // A place outside the order (a computed value, the other airspeed, the leg's fuel) goes to
  // the first input of its leg.
  if (at < 0 && from.row >= 1 && from.row <= ws_::kLegs && from.id != ws_::kName) {
    for (int i = 0; i < n; ++i) {
      if (order[static_cast<std::size_t>(i)] == CellPlace{ws_::kIndAlt, from.row}) at = i;
    }
    return order[static_cast<std::size_t>(at)];
  }
  if (at < 0) return order.front();
  return order[static_cast<std::size_t>((at + (forward ? 1 : n - 1)) % n)];
}

CellCursor::CellCursor() { SetPlace({ws_::kName, 1}); }

CellPlace CellCursor::Place() const { return At(line_, box_).value_or(CellPlace{}); }

void CellCursor::SetPlace(const CellPlace& place) {
  if (Place() == place) return;
  Locate(place, line_, box_);
}

void CellCursor::Move(Direction direction) {
  const CellPlace from = Place();
  int line = line_, box = box_;
  for (;;) {
    switch (direction) {
      case Direction::kUp:
        --line;
        break;
      case Direction::kDown:
        ++line;
        break;
      case Direction::kLeft:
        --box;
        break;
      case Direction::kRight:
        ++box;
        break;
    }
    if (line < kTopLine || line > kBottomLine || box < 0 || box >= kBoxes) return;
    const std::optional<CellPlace> there = At(line, box);
    if (there && *there != from) break;
  }
  line_ = line;
  box_ = box;
}

namespace {

// Calls `pixel` for each pixel of the outline of `r`, in one fixed order.
template <typename Pixel>
void ForEachOutlinePixel(const PlaceRect& r, Pixel pixel) {
  for (int y = r.y0; y <= r.y1; ++y) {
    for (int x = r.x0; x <= r.x1; ++x) {
      if (y == r.y0 || y == r.y1 || x == r.x0 || x == r.x1) pixel(x, y);
    }
  }
}

}  // namespace

void CellCursor::Show(presentation::Display& p) {
  if (shown_) return;
  rect_ = RectOf(Place());
  under_.clear();
  // The outline in the captions' yellow, which no box of the worksheet is filled with.
  constexpr int kOutline = 14;
  platform::MouseHide(p.mouse, p.machine.host);
  ForEachOutlinePixel(rect_, [&](int x, int y) {
    under_.push_back(static_cast<std::uint8_t>(platform::ReadPixel(p.machine, x, y)));
    platform::DrawLine(p.machine, x, y, x, y, kOutline);
  });
  platform::MouseShow(p.mouse, p.machine.host);
  shown_ = true;
}

void CellCursor::Hide(presentation::Display& p) {
  if (!shown_) return;
  platform::MouseHide(p.mouse, p.machine.host);
  std::size_t i = 0;
  ForEachOutlinePixel(
      rect_, [&](int x, int y) { platform::DrawLine(p.machine, x, y, x, y, under_[i++]); });
  platform::MouseShow(p.mouse, p.machine.host);
  shown_ = false;
}

}  // namespace korvel::interaction
