// The event loop of the live worksheet and its command dispatch.
#pragma once

#include <string_view>

namespace korvel {
struct Program;
}

namespace korvel::interaction {

// Runs until Quit is clicked with both buttons.
void MainLoop(Program& p);
// The status area: the first 11 characters of `label` (the item under the pointer) and the
// first 8 of CurrentFileName. Called by MainLoop when the pointer cell changes, and by the
// batch print to show what a click on Print shows.
void ShowStatus(Program& p, std::string_view label);

}  // namespace korvel::interaction
