// The mouse module.
#include "interaction/mouse.h"

#include "app/program.h"

namespace korvel::interaction {

// Most calls here do nothing: they leave their arguments as they are and return at once. The
// status call reports position and buttons as zero, and the presence call passes on the stored
// flag.
void MouseCall(Program&, std::int16_t&, std::int16_t&, std::int16_t&, std::int16_t&) {}
void MouseReset(Program&) {}
void MouseShow(Program&) {}
void MouseHide(Program&) {}
void MouseStatus(Program&, std::int16_t& row, std::int16_t& column, std::int16_t& left,
                 std::int16_t& right) {
  row = column = left = right = 0;
}
void MouseSetWindow(Program&, std::int16_t, std::int16_t, std::int16_t, std::int16_t) {}
std::int16_t MousePresent(Program& p) { return p.mouse.MousePresent; }
void WaitButtonsUp(Program&) {}

}  // namespace korvel::interaction
