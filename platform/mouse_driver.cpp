// The emulated mouse driver: reset, show and hide counter, status, and the pointer range.
#include "platform/mouse_driver.h"

#include <algorithm>

#include "app/program.h"

namespace korvel::platform {

namespace {

constexpr int kLowestCounter = -32768;  // the counter is a 16-bit value in the driver

// Reads the host's pointer, clamps it into the range and reports the arrow to the host when
// its place or visibility changed (or `always`).
PointerState Track(Program& p, bool always) {
  MouseDriverState& d = p.driver;
  PointerState s = p.host.Pointer();
  const int x = std::clamp(s.x, d.minX, d.maxX);
  const int y = std::clamp(s.y, d.minY, d.maxY);
  if (always || x != d.x || y != d.y) {
    d.x = x;
    d.y = y;
    p.host.SetPointerVisual({d.counter == 0, x, y});
  }
  s.x = x;
  s.y = y;
  return s;
}

// A range call: min and max in either order, kept inside the screen.
void SetRange(int a, int b, int limit, int& lo, int& hi) {
  lo = std::clamp(std::min(a, b), 0, limit);
  hi = std::clamp(std::max(a, b), 0, limit);
}

}  // namespace

bool MouseDriverInstalled(Program& p) { return p.host.PointerInstalled(); }

void MouseDriverInterrupt(Program& p, std::int16_t& ax, std::int16_t& bx, std::int16_t& cx,
                          std::int16_t& dx) {
  if (!MouseDriverInstalled(p)) return;
  MouseDriverState& d = p.driver;
  switch (ax) {
    case 0: {
      // Reset: pointer hidden, whole screen as range. A PC driver also centres its own
      // pointer; here the position is the host's absolute pointer, which belongs to the
      // window system and is not moved, so the reset only clamps it into the new range.
      d = MouseDriverState{};
      Track(p, true);
      ax = -1;  // FFFFh: installed
      bx = 2;   // two buttons
      break;
    }
    // Show and hide report the arrow at the last known place; they do not read the host's
    // pointer, since drawing code calls them around every small piece it draws.
    case 1:
      if (d.counter < 0) {
        ++d.counter;
        p.host.SetPointerVisual({d.counter == 0, d.x, d.y});
      }
      break;
    case 2:
      if (d.counter > kLowestCounter) --d.counter;
      p.host.SetPointerVisual({false, d.x, d.y});
      break;
    case 3: {
      const PointerState s = Track(p, false);
      bx = static_cast<std::int16_t>((s.left ? 1 : 0) | (s.right ? 2 : 0));
      cx = static_cast<std::int16_t>(s.x);
      dx = static_cast<std::int16_t>(s.y);
      break;
    }
    case 7:
      SetRange(cx, dx, kScreenWidth - 1, d.minX, d.maxX);
      Track(p, false);
      break;
    case 8:
      SetRange(cx, dx, kScreenHeight - 1, d.minY, d.maxY);
      Track(p, false);
      break;
    default:
      break;
  }
}

}  // namespace korvel::platform
