// The real window: SDL2 video, events and time behind the Host interface.
#pragma once

#include <memory>

#include "platform/host.h"

namespace korvel::platform {

// The host of the program proper; with sdl_window.cpp, the only code that knows SDL.
std::unique_ptr<Host> MakeSdlHost();

}  // namespace korvel::platform
