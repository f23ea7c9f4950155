// The browser page: a canvas for the screen, html5 events for keys and pointer, the page's
// clock, behind the Host interface. Built only for WebAssembly (tools/build-web.sh).
#pragma once

#include <memory>

#include "platform/host.h"

namespace korvel::platform {

// The host of the browser edition; the only code that knows the page's canvases and events.
// It has the optional features of a host: the unsaved-changes probe, the end of the run, the
// field probe and the edited fields (its on-screen keyboard).
std::unique_ptr<Host> MakeWebHost();

}  // namespace korvel::platform
