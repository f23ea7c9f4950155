// The emulated PC mouse driver (functions 0, 1, 2, 3, 7 and 8) over the host's pointer.
#pragma once

#include <cstdint>

#include "platform/host.h"

namespace korvel::platform {

struct MouseDriverState {
  int counter = -1;  // pointer shows while 0; never above 0
  int minX = 0, maxX = 639, minY = 0, maxY = 479;
  int x = 320, y = 240;  // position last reported, inside the range
};

// True when a driver is installed (the interrupt vector points at one).
bool MouseDriverInstalled(Host& host);
// One driver call: function number in ax; results written back into the four registers.
// Without a driver, or for a function the driver does not know, the registers are left as
// they are (the call lands on a bare interrupt return).
void MouseDriverInterrupt(Host& host, MouseDriverState& d, std::int16_t& ax, std::int16_t& bx,
                          std::int16_t& cx, std::int16_t& dx);

}  // namespace korvel::platform
