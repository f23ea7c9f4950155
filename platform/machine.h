// The platform's state: the machine the program runs on (host, screen memory, text-cell state)
// and, around it, the pointer, the fonts, the file store and the printer channel.
#pragma once

#include "platform/file_store.h"
#include "platform/font_service.h"
#include "platform/framebuffer.h"
#include "platform/host.h"
#include "platform/mouse.h"
#include "platform/mouse_driver.h"
#include "platform/printer.h"
#include "platform/screen.h"

namespace korvel::platform {

// What the screen services work on: the host, the framebuffer and the text-cell state.
struct Machine {
  explicit Machine(Host& h) : host(h) {}
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Host& host;
  Framebuffer fb;
  ScreenState screen;
};

// Everything the platform layer owns: the machine and the devices above it.
struct Platform : Machine {
  Platform(Host& h, FileStore& f, PrinterChannel& pr) : Machine(h), files(f), printer(pr) {}

  FileStore& files;
  PrinterChannel& printer;
  MouseDriverState driver;
  MouseState mouse;
  FontState fonts;
};

}  // namespace korvel::platform
