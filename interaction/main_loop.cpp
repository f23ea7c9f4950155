// The main loop.
#include "interaction/main_loop.h"

#include "app/program.h"

namespace korvel::interaction {

void MainLoop(Program&) {}

}  // namespace korvel::interaction
