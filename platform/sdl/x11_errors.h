// What an X error does to the program when the window is shown through X11.
#pragma once

namespace korvel::platform {

// Installs the program's X error handler; call it before SDL opens its X connections, so
// that SDL's own handler passes errors on to this one and puts it back when it closes them.
// A message that reached the window only after the window was destroyed is ignored: SDL
// wakes its event wait by sending one to the window over a second connection, and the
// server may take a destroy on the first connection before it (at Quit, or when the
// renderer replaces the window). Xlib would end the program with status 1 for it. Any
// other X error still ends the program, as an internal failure (status 3), after one line
// on stderr.
void GuardX11Errors();

}  // namespace korvel::platform
