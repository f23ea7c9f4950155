#include "platform/sdl/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <cstdio>
#include <cstdlib>

namespace korvel::platform {
namespace {

int OnX11Error(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  char text[256] = {};
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "korvel: X error: %s (request %u.%u, resource 0x%lx)\n", text,
               static_cast<unsigned>(error->request_code), static_cast<unsigned>(error->minor_code),
               error->resourceid);
  // An internal failure (status 3), never the 1 that tells a script its plan has warnings.
  std::exit(3);
}

}  // namespace

void GuardX11Errors() { XSetErrorHandler(OnX11Error); }

}  // namespace korvel::platform
