// The browser page: a canvas for the screen, html5 events for keys and pointer, the page's
// clock, behind the Host interface. Built only for WebAssembly (tools/build-web.sh).
#pragma once

#include <functional>
#include <memory>

#include "platform/host.h"

namespace korvel::platform {

class WebHost : public Host {
 public:
  // Asked when the pilot leaves the page: true when the worksheet holds changes that were
  // not saved, so the browser asks before the page goes.
  virtual void SetUnsavedProbe(std::function<bool()> probe) = 0;
  // Tells the page that the program has ended with `status`.
  virtual void Ended(int status) = 0;
};

// The host of the browser edition; the only code that knows the page's canvases and events.
std::unique_ptr<WebHost> MakeWebHost();

}  // namespace korvel::platform
