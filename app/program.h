// The program-wide state: one object, made by the entry point (or a test) and passed down in
// parts. Each layer's state is a member of its own, and a function is given the parts it uses:
// the screen services the machine, the mouse module its state and the host, the presentation
// a Display naming the parts it draws with, the files their store.
#pragma once

#include "files/settings.h"
#include "platform/file_store.h"
#include "platform/font_service.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/printer.h"
#include "presentation/text.h"
#include "worksheet/model.h"

namespace korvel {

struct Program {
  Program(platform::Host& h, platform::FileStore& f, platform::PrinterChannel& pr)
      : machine(h), files(f), printer(pr) {}

  // The platform: the machine (host, screen memory, text cells), the pointer, the fonts, and
  // the devices the files write to.
  platform::Machine machine;
  platform::MouseState mouse;
  platform::FontState fonts;
  platform::FileStore& files;
  platform::PrinterChannel& printer;
  // The presentation's own state, and the parts it draws with.
  presentation::TextState text;
  presentation::Display display{machine, mouse, fonts, text};
  // The worksheet and the choices remembered between runs.
  worksheet::Worksheet ws;
  files::Settings settings;
};

}  // namespace korvel
