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

// Loads the window module and makes its host: from beside this program (a build tree), from
// ../lib/korvel/modules beside its bin/ (an installed tree, wherever it was moved), or from
// `installedDir`. Null when it cannot, with the reason (what was tried, and why it failed).
// The module stays loaded until the program ends, since its host's code lives there.
std::unique_ptr<Host> LoadWindowHost(const std::string& installedDir, std::string& reason);

}  // namespace korvel::platform
