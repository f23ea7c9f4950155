// Full screen, the true window size and the window icon for the SDL window. Under X11 the
// window system is asked directly: SDL's full screen leans on a window manager, and without
// one it reports the display's size while the window keeps its own, and never recovers.
#include "platform/sdl/sdl_window.h"

#include <SDL_syswm.h>

#include <vector>

#include "window_icon.h"

namespace korvel::platform {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
struct X11Window {
  Display* display = nullptr;
  Window window = 0;
};

bool X11Of(SDL_Window* window, X11Window& x) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  x.display = info.info.x11.display;
  x.window = info.info.x11.window;
  return x.display != nullptr && x.window != 0;
}

// True when a window manager that follows the desktop conventions runs: the root names a
// check window, and that window is still there (a manager that died leaves the name behind).
bool WindowManagerRunning(Display* d) {
  const Window root = DefaultRootWindow(d);
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  Window named = 0;
  if (XGetWindowProperty(d, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                         &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1 && data != nullptr) {
    named = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
  }
  if (data != nullptr) XFree(data);
  if (named == 0) return false;
  // Asking the named window itself would end the program on an X error if it is gone;
  // looking for it among the root's children cannot fail that way.
  Window rootReturn = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int n = 0;
  bool found = false;
  if (XQueryTree(d, root, &rootReturn, &parent, &children, &n) != 0) {
    for (unsigned int i = 0; i < n && !found; ++i) found = children[i] == named;
  }
  if (children != nullptr) XFree(children);
  return found;
}

bool Geometry(const X11Window& x, WindowArea& area) {
  XWindowAttributes attrs;
  if (XGetWindowAttributes(x.display, x.window, &attrs) == 0) return false;
  Window child = 0;
  int rx = 0;
  int ry = 0;
  XTranslateCoordinates(x.display, x.window, DefaultRootWindow(x.display), 0, 0, &rx, &ry, &child);
  area = WindowArea{rx, ry, attrs.width, attrs.height};
  return true;
}
#endif

}  // namespace

bool RealWindowSize(SDL_Window* window, int& w, int& h) {
#if defined(SDL_VIDEO_DRIVER_X11)
  X11Window x;
  XWindowAttributes attrs;
  if (X11Of(window, x) && XGetWindowAttributes(x.display, x.window, &attrs) != 0 &&
      attrs.width > 0 && attrs.height > 0) {
    w = attrs.width;
    h = attrs.height;
    return true;
  }
#else
  (void)window;
  (void)w;
  (void)h;
#endif
  return false;
}

void SetFullScreen(SDL_Window* window, bool full, WindowArea& windowed) {
#if defined(SDL_VIDEO_DRIVER_X11)
  X11Window x;
  const bool selfManaged = X11Of(window, x) && !WindowManagerRunning(x.display);
  if (selfManaged && full) Geometry(x, windowed);
#endif
  SDL_SetWindowFullscreen(window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!selfManaged) return;
  // Nobody acts on SDL's request: move the window ourselves. SDL then hears of the new
  // size from the window system, as it would from a window manager.
  WindowArea target = windowed;
  if (full) {
    SDL_Rect bounds;
    const int index = SDL_GetWindowDisplayIndex(window);
    if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &bounds) != 0) return;
    target = WindowArea{bounds.x, bounds.y, bounds.w, bounds.h};
  }
  if (target.w <= 0 || target.h <= 0) return;
  XMoveResizeWindow(x.display, x.window, target.x, target.y, static_cast<unsigned>(target.w),
                    static_cast<unsigned>(target.h));
  if (full) XRaiseWindow(x.display, x.window);
  XSync(x.display, False);
#endif
}

void SetWindowIcon(SDL_Window* window) {
  // The pixels are RGBA bytes in reading order; SDL takes them as a 32-bit surface.
  std::vector<unsigned char> pixels(kWindowIconRgba, kWindowIconRgba + sizeof(kWindowIconRgba));
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kWindowIconSize, kWindowIconSize, 32,
                                         kWindowIconSize * 4, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace korvel::platform
