// The mouse module: driver calls with the absent-driver guard, pointer visibility, and the
// position as 8 x 8 pointer cells (80 columns by 60 rows).
#pragma once

#include <cstdint>

#include "platform/host.h"
#include "platform/mouse_driver.h"

namespace korvel::platform {

// The mouse module's own state: the presence check and the emulated driver behind it. Every
// call also names the host, whose pointer the driver reads.
struct MouseState {
  std::int16_t MousePresent = 0;  // -1 once the driver answered its first call
  std::int16_t MouseChecked = 0;  // -1 once presence is settled
  MouseDriverState driver;
};

void MouseCall(MouseState& m, Host& host, std::int16_t& ax, std::int16_t& bx, std::int16_t& cx,
               std::int16_t& dx);
void MouseReset(MouseState& m, Host& host);
void MouseShow(MouseState& m, Host& host);
void MouseHide(MouseState& m, Host& host);
// Pointer cell (rounded, halves to even) and buttons (-1 down, 0 up).
void MouseStatus(MouseState& m, Host& host, std::int16_t& row, std::int16_t& column,
                 std::int16_t& left, std::int16_t& right);
void MouseSetWindow(MouseState& m, Host& host, std::int16_t top, std::int16_t left,
                    std::int16_t bottom, std::int16_t right);
std::int16_t MousePresent(const MouseState& m);

// The pointer cell (column or row) of a framebuffer pixel coordinate, as MouseStatus gives it.
std::int16_t PointerCell(std::int16_t pixel);

// One MouseStatus poll: true when either button is down.
bool EitherButtonDown(MouseState& m, Host& host);
// Polls MouseStatus until neither button is down.
void WaitButtonsUp(MouseState& m, Host& host);

}  // namespace korvel::platform
