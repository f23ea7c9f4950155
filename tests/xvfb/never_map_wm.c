/* A window manager that takes every window's map request and never maps it, as a window
 * manager still setting itself up may: the window never shows. Runs until killed. */
#include <X11/Xlib.h>
#include <stdio.h>

int main(void) {
  Display* d = XOpenDisplay(NULL);
  if (d == NULL) {
    fprintf(stderr, "never_map_wm: no display\n");
    return 1;
  }
  XSelectInput(d, DefaultRootWindow(d), SubstructureRedirectMask | SubstructureNotifyMask);
  XSync(d, False);
  printf("ready\n");
  fflush(stdout);
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    /* Configure requests are granted, so clients do not wait on those; maps never are. */
    if (e.type == ConfigureRequest) {
      XWindowChanges c = {e.xconfigurerequest.x,
                          e.xconfigurerequest.y,
                          e.xconfigurerequest.width,
                          e.xconfigurerequest.height,
                          e.xconfigurerequest.border_width,
                          0,
                          0};
      XConfigureWindow(d, e.xconfigurerequest.window,
                       (unsigned)e.xconfigurerequest.value_mask & (CWX | CWY | CWWidth | CWHeight),
                       &c);
    }
  }
}
