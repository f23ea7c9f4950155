// The emulated mouse driver.
#include "platform/mouse_driver.h"

#include "app/program.h"

namespace korvel::platform {

bool MouseDriverInstalled(Program& p) { return p.host.PointerInstalled(); }
void MouseDriverInterrupt(Program&, std::int16_t&, std::int16_t&, std::int16_t&,
                          std::int16_t&) {}

}  // namespace korvel::platform
