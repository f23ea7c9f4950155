// What the screen services work on: the host, the screen memory and the text-cell state.
// Nothing here knows the file store or the printer, so drawing code that includes this sees
// only what it draws with.
#pragma once

#include "platform/framebuffer.h"
#include "platform/host.h"
#include "platform/screen.h"

namespace korvel::platform {

struct Machine {
  explicit Machine(Host& h) : host(h) {}
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Host& host;
  Framebuffer fb;
  ScreenState screen;
};

}  // namespace korvel::platform
