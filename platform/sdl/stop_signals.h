// SIGTERM, SIGINT and SIGHUP end the window program promptly in every state, and a window
// that the window system never shows ends it with a clear line instead of a hang.
//
// While the window is open and its events are read, a signal becomes SDL's quit event, so
// the program ends as when its window is closed: the next poll of the host throws
// ProgramExit and everything is unwound. Before that (start-up, and while the window is
// being opened, where SDL may wait for the window manager without reading any events) the
// program ends at once with the same status, 0, since nothing is being written then.
#pragma once

namespace korvel::platform {

// Installs the handlers; SDL is told to install none of its own. Called once, before SDL
// is started.
void InstallStopSignals();

// Marks the time the window is being opened: if it is not open within kShowWithinSeconds,
// the program says so on standard error and ends with status 2, as for a window that could
// not start. WindowOpened (or
// WindowClosed, when opening failed) ends that time.
inline constexpr int kShowWithinSeconds = 10;
void WindowOpening();
// The window is open and its events are read: signals become SDL's quit event.
void WindowOpened();
// The window is gone (or was never opened): signals end the program at once again.
void WindowClosed();

}  // namespace korvel::platform
