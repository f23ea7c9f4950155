// The window in a module of its own: SDL and the window system's libraries are loaded only
// when the window opens, so the batch modes of the command line start without them.
#pragma once

#include <memory>
#include <string>

#include "platform/host.h"

namespace korvel::platform {

// The file name of the module, and the function it makes its host with.
inline constexpr const char* kWindowModuleName = "korvel-window.so";
inline constexpr const char* kWindowModuleEntry = "korvel_make_sdl_host";

// Loads the window module where the program's modules are installed (module_loader.h) and
// makes its host. Null when it cannot, with the reason (what was tried, and why it failed).
// The module stays loaded until the program ends, since its host's code lives there.
std::unique_ptr<Host> LoadWindowHost(std::string& reason);

}  // namespace korvel::platform
