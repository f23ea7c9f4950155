// Provokes X errors on purpose: "stale" sends a message over a second connection to a
// window the first one has already destroyed, as SDL's wake-up of its event wait can;
// "other" then also maps that window, an error the program must not hide. "unguarded"
// is "stale" under Xlib's own handler. Prints "survived" if the program went on.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

#include "platform/sdl/x11_errors.h"

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "stale";
  if (std::strcmp(mode, "unguarded") != 0) korvel::platform::GuardX11Errors();
  Display* owner = XOpenDisplay(nullptr);
  Display* waker = XOpenDisplay(nullptr);
  if (owner == nullptr || waker == nullptr) {
    std::fprintf(stderr, "no display\n");
    return 3;
  }
  const Window window = XCreateSimpleWindow(owner, DefaultRootWindow(owner), 0, 0, 16, 16, 0, 0, 0);
  XSync(owner, False);
  XDestroyWindow(owner, window);
  XSync(owner, False);

  XClientMessageEvent message{};
  message.type = ClientMessage;
  message.window = window;
  message.format = 8;
  message.message_type = XInternAtom(waker, "KORVEL_WAKE", False);
  XSendEvent(waker, window, False, NoEventMask, reinterpret_cast<XEvent*>(&message));
  XSync(waker, False);
  if (std::strcmp(mode, "other") == 0) {
    XMapWindow(waker, window);
    XSync(waker, False);
  }
  std::printf("survived\n");
  XCloseDisplay(waker);
  XCloseDisplay(owner);
  return 0;
}
