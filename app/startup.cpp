// Start-up, title screen and shutdown.
#include "app/startup.h"

#include "app/program.h"

namespace korvel::app {

void RunKorvel(Program&) { throw platform::ProgramExit{0}; }
void CheckDevices(Program&) {}
void SetPaletteRGB(Program&, std::int16_t, std::int16_t, std::int16_t, std::int16_t) {}
void WaitSeconds(Program&, float) {}
void RegisterFonts(Program&) {}

}  // namespace korvel::app
