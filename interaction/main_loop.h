// The event loop of the live worksheet and its command dispatch.
#pragma once

namespace korvel {
struct Program;
}

namespace korvel::interaction {

// Runs until Quit is clicked with both buttons.
void MainLoop(Program& p);

}  // namespace korvel::interaction
