// The program-wide state: one object, made by the entry point (or a test) and passed down.
// It is composed of the layers' own states: the platform's machine and devices, the text pen
// of the presentation (both in presentation::Display), the worksheet and the choices
// remembered between runs.
#pragma once

#include "files/settings.h"
#include "platform/machine.h"
#include "presentation/text.h"
#include "worksheet/model.h"

namespace korvel {

struct Program : presentation::Display {
  Program(platform::Host& h, platform::FileStore& f, platform::PrinterChannel& pr)
      : Display(h, f, pr) {}

  worksheet::Worksheet ws;
  files::Settings settings;
};

}  // namespace korvel
