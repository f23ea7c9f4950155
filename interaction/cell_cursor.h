// The keyboard's cell cursor: where it stands on the worksheet, how the arrow keys and Tab
// move it, and its outline on the screen, which it lifts off again pixel for pixel.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "presentation/text.h"
#include "worksheet/model.h"

namespace korvel::interaction {

// A place of the worksheet: a cell (id 1..22 and its row, 0 for the totals) or a check
// point name (id 0, row 1..12).
struct CellPlace {
  std::int16_t id = worksheet::kName;
  std::int16_t row = 1;
  friend bool operator==(const CellPlace&, const CellPlace&) = default;
};

// The framebuffer rectangle of a place, inside its box's lines.
struct PlaceRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
PlaceRect RectOf(const CellPlace& place);

// The next (or, backwards, the previous) input in the order a pilot fills them: the name
// of the departure, then for each leg the name where it ends, the indicated altitude, wind
// direction and speed, temperature, the airspeed last typed (CAS or TAS), true course,
// variation, deviation, leg distance and altimeter setting; then the fuel flow and the fuel
// on board, and round again. From any other place of a leg: that leg's indicated altitude.
CellPlace NextInput(const worksheet::Worksheet& ws, const CellPlace& from, bool forward);
// True for the places the pilot types into (the names and the entry cells).
bool IsInput(const CellPlace& place);

// The cursor: where it stands, as a line of the worksheet (the top strip, three lines a
// leg, the bottom strip) and a box across it, and its outline on the screen, drawn over the
// worksheet with the pixels under it kept, so that lifting it gives back exactly the screen
// it covered.
enum class Direction { kUp, kDown, kLeft, kRight };

class CellCursor {
 public:
  // Starts on the name of the departure.
  CellCursor();
  CellPlace Place() const;
  // Puts the cursor on `place` (a click, Tab, the end of an edit).
  void SetPlace(const CellPlace& place);
  // An arrow key: up, down, left or right over the worksheet as it is drawn, skipping what
  // holds the same cell; nowhere to go leaves it where it is.
  void Move(Direction direction);

  bool Shown() const { return shown_; }
  void Show(presentation::Display& p);
  void Hide(presentation::Display& p);

 private:
  int line_ = 1;
  int box_ = 0;
  bool shown_ = false;
  PlaceRect rect_;
  std::vector<std::uint8_t> under_;
};

}  // namespace korvel::interaction
