// The mouse module: every driver call goes through MouseCall and its absent-driver guard.
#include "platform/mouse.h"

#include <algorithm>
#include <cmath>

#include "platform/rounding.h"

namespace korvel::platform {

namespace {

// (cell - 1) * 8, kept inside the 16-bit range for absurd cells.
std::int16_t CellPixel(std::int16_t cell) {
  return static_cast<std::int16_t>(std::clamp((int{cell} - 1) * 8, -32768, 32767));
}

void Call(MouseState& m, Host& host, std::int16_t function) {
  std::int16_t ax = function, bx = 0, cx = 0, dx = 0;
  MouseCall(m, host, ax, bx, cx, dx);
}

}  // namespace

// pixel / 8 + 1, rounded. Every 16-bit pixel value gives a cell inside the 16-bit range.
// Kept on purpose: halves to even, so pointer cells are 9 and 7 pixels wide in turn.
std::int16_t PointerCell(std::int16_t pixel) {
  const float cell = static_cast<float>(static_cast<double>(pixel) / 8.0 + 1.0);
  return static_cast<std::int16_t>(RoundHalfEven(cell));
}

void MouseCall(MouseState& m, Host& host, std::int16_t& ax, std::int16_t& bx, std::int16_t& cx,
               std::int16_t& dx) {
  if (m.MouseChecked == 0 && !MouseDriverInstalled(host)) {
    m.MousePresent = 0;
    m.MouseChecked = -1;
  }
  if (m.MousePresent == 0 && m.MouseChecked == -1) return;
  std::int16_t rax = ax, rbx = bx, rcx = cx, rdx = dx;
  MouseDriverInterrupt(host, m.driver, rax, rbx, rcx, rdx);
  ax = rax;
  bx = rbx;
  cx = rcx;
  dx = rdx;
  if (m.MouseChecked == 0) {
    if (ax != 0) m.MousePresent = -1;
    m.MouseChecked = -1;
  }
}

void MouseReset(MouseState& m, Host& host) { Call(m, host, 0); }
void MouseShow(MouseState& m, Host& host) { Call(m, host, 1); }
void MouseHide(MouseState& m, Host& host) { Call(m, host, 2); }

void MouseStatus(MouseState& m, Host& host, std::int16_t& row, std::int16_t& column,
                 std::int16_t& left, std::int16_t& right) {
  // Without a driver the registers come back as they went in: the scratch BX of 0 then
  // reads as both buttons up.
  std::int16_t ax = 3, bx = 0, cx = column, dx = row;
  MouseCall(m, host, ax, bx, cx, dx);
  row = PointerCell(dx);
  column = PointerCell(cx);
  left = (bx & 1) != 0 ? -1 : 0;
  right = (bx & 2) != 0 ? -1 : 0;
}

void MouseSetWindow(MouseState& m, Host& host, std::int16_t top, std::int16_t left,
                    std::int16_t bottom, std::int16_t right) {
  std::int16_t ax = 7, bx = 0, cx = CellPixel(left), dx = CellPixel(right);
  MouseCall(m, host, ax, bx, cx, dx);
  ax = 8;
  bx = 0;
  cx = CellPixel(top);
  dx = CellPixel(bottom);
  MouseCall(m, host, ax, bx, cx, dx);
}

std::int16_t MousePresent(const MouseState& m) { return m.MousePresent; }

bool EitherButtonDown(MouseState& m, Host& host) {
  std::int16_t row = 0, column = 0, left = 0, right = 0;
  MouseStatus(m, host, row, column, left, right);
  return left != 0 || right != 0;
}

void WaitButtonsUp(MouseState& m, Host& host) {
  std::int16_t row = 0, column = 0, left = 0, right = 0;
  do {
    MouseStatus(m, host, row, column, left, right);
  } while (left != 0 || right != 0);
}

}  // namespace korvel::platform
