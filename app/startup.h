// Start-up, the title screen and shutdown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {
struct Program;
}

namespace korvel::app {

// The whole run: start-up, introduction, worksheet, main loop, farewell. Ends by throwing
// platform::ProgramExit (status 0 after the farewell, non-zero after a fatal message).
// A `firstWorksheet` (a name the file name prompt would confirm) is loaded after the
// introduction as the Load box loads it, messages included.
void RunKorvel(Program& p, const std::string& firstWorksheet = {});
// Start-up up to the title screen: mouse and display checks, fonts, the aircraft type, the
// worksheet's initial state, palette, pointer range, the title band and its fade.
void StartUp(Program& p);
// The worksheet as start-up leaves it (blank names, the initial cells, the aircraft type and
// the remembered settings from their files) without the screen or the fonts: for the batch
// modes that only read the worksheet's figures.
void StartUnseen(Program& p);
// The files StartUp (with `fonts`) or StartUnseen looks for in the worksheet folder.
std::vector<std::string_view> FilesLookedForAtStart(bool fonts);
// The farewell after the main loop: waits for the buttons to come up, shows the farewell,
// waits for a key or a click, and ends with platform::ProgramExit{0}.
[[noreturn]] void Shutdown(Program& p);

}  // namespace korvel::app
