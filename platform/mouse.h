// The mouse module: driver calls with the absent-driver guard, pointer visibility, and the
// position as 8 x 8 pointer cells (80 columns by 60 rows).
#pragma once

#include <cstdint>

namespace korvel::platform {
struct Platform;
}

namespace korvel::platform {

struct MouseState {
  std::int16_t MousePresent = 0;  // -1 once the driver answered its first call
  std::int16_t MouseChecked = 0;  // -1 once presence is settled
};

void MouseCall(Platform& p, std::int16_t& ax, std::int16_t& bx, std::int16_t& cx, std::int16_t& dx);
void MouseReset(Platform& p);
void MouseShow(Platform& p);
void MouseHide(Platform& p);
// Pointer cell (rounded, halves to even) and buttons (-1 down, 0 up).
void MouseStatus(Platform& p, std::int16_t& row, std::int16_t& column, std::int16_t& left,
                 std::int16_t& right);
void MouseSetWindow(Platform& p, std::int16_t top, std::int16_t left, std::int16_t bottom,
                    std::int16_t right);
std::int16_t MousePresent(const Platform& p);

// The pointer cell (column or row) of a framebuffer pixel coordinate, as MouseStatus gives it.
std::int16_t PointerCell(std::int16_t pixel);

// Polls MouseStatus until neither button is down.
void WaitButtonsUp(Platform& p);

}  // namespace korvel::platform
