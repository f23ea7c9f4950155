// The SDL window's full screen, its true size and its icon: the parts of the window that SDL
// alone gets wrong under an X server without a window manager.
#pragma once

#include <SDL.h>

namespace korvel::platform {

// A window's place on the screen, in screen pixels.
struct WindowArea {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// Pixels the window really shows, as the window system has it. SDL keeps its own idea of
// the size, which is stale after a full-screen change that no window manager carried out.
// False where the window system cannot be asked (not X11); use SDL's output size there.
bool RealWindowSize(SDL_Window* window, int& w, int& h);

// Full screen on or off. With a window manager it does the work; without one, the window
// is moved over its display and back to `windowed` (saved here when full screen starts).
void SetFullScreen(SDL_Window* window, bool full, WindowArea& windowed);

// The program's mark as the window's icon (task bars, window lists, Alt+Tab).
void SetWindowIcon(SDL_Window* window);

}  // namespace korvel::platform
