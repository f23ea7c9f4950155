// The program-wide state: one object, made by the entry point (or a test) and passed down.
#pragma once

#include "interaction/mouse.h"
#include "platform/file_store.h"
#include "platform/font_service.h"
#include "platform/framebuffer.h"
#include "platform/host.h"
#include "platform/mouse_driver.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "presentation/text.h"
#include "worksheet/model.h"

namespace korvel {

struct Program {
  Program(platform::Host& h, platform::FileStore& f, platform::PrinterChannel& pr)
      : host(h), files(f), printer(pr) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  platform::Host& host;
  platform::FileStore& files;
  platform::PrinterChannel& printer;

  platform::Framebuffer fb;
  platform::ScreenState screen;
  platform::MouseDriverState driver;
  platform::FontState fonts;
  presentation::TextState text;
  interaction::MouseState mouse;
  worksheet::Worksheet ws;
};

}  // namespace korvel
