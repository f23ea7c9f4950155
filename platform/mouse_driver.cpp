// The emulated mouse driver: reset, show and hide counter, status, and the pointer range.
#include "platform/mouse_driver.h"

#include <algorithm>

namespace korvel::platform {

namespace {

constexpr int kLowestCounter = -32768;  // the counter is a 16-bit value in the driver

// Reads the host's pointer, clamps it into the range and reports the arrow to the host when
// its place or visibility changed (or `always`).
PointerState Track(Host& host, MouseDriverState& d, bool always) {
  PointerState s = host.Pointer();
  const int x = std::clamp(s.x, d.minX, d.maxX);
  const int y = std::clamp(s.y, d.minY, d.maxY);
  if (always || x != d.x || y != d.y) {
    d.x = x;
    d.y = y;
    host.SetPointerVisual({d.counter == 0, x, y});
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

bool MouseDriverInstalled(Host& host) { return host.PointerInstalled(); }

void MouseDriverInterrupt(Host& host, MouseDriverState& d, std::int16_t& ax, std::int16_t& bx,
                          std::int16_t& cx, std::int16_t& dx) {
  if (!MouseDriverInstalled(host)) return;
  switch (ax) {
    case 0: {
      // Reset: pointer hidden, whole screen as range. A PC driver also centres its own
      // pointer; here the position is the host's absolute pointer, which belongs to the
      // window system and is not moved, so the reset only clamps it into the new range.
      d = MouseDriverState{};
      Track(host, d, true);
      ax = -1;  // FFFFh: installed
      bx = 2;   // two buttons
      break;
    }
    // Show and hide report the arrow at the last known place; they do not read the host's
    // pointer, since drawing code calls them around every small piece it draws.
    case 1:
      if (d.counter < 0) {
        ++d.counter;
        host.SetPointerVisual({d.counter == 0, d.x, d.y});
      }
      break;
    case 2:
      if (d.counter > kLowestCounter) --d.counter;
      host.SetPointerVisual({false, d.x, d.y});
      break;
    case 3: {
      const PointerState s = Track(host, d, false);
      bx = static_cast<std::int16_t>((s.left ? 1 : 0) | (s.right ? 2 : 0));
      cx = static_cast<std::int16_t>(s.x);
      dx = static_cast<std::int16_t>(s.y);
      break;
    }
    case 7:
      SetRange(cx, dx, kScreenWidth - 1, d.minX, d.maxX);
      Track(host, d, false);
      break;
    case 8:
      SetRange(cx, dx, kScreenHeight - 1, d.minY, d.maxY);
      Track(host, d, false);
      break;
    default:
      break;
  }
}

}  // namespace korvel::platform
