/* Measures what moving the pointer over a window costs: moves the X pointer back and forth
 * along a horizontal line through XTest, RATE motions a second for SECONDS, as a mouse of
 * that report rate would, and counts the frames the window under the line puts on the screen
 * meanwhile (each present is one drawing into the window, seen through the DAMAGE extension)
 * and the CPU time of process PID.
 *
 * Usage: hover_probe PID X Y WIDTH RATE SECONDS
 *   the line runs from screen pixel (X, Y) to (X + WIDTH - 1, Y) and back.
 * Prints "CPU_PERCENT PRESENTS_PER_SECOND MOTIONS_PER_SECOND". Exit status 1 on trouble. */
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static double now_s(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

/* User plus system clock ticks of process `pid`; -1 when it cannot be read. */
static long cpu_ticks(long pid) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%ld/stat", pid);
  FILE* f = fopen(path, "r");
  if (f == NULL) return -1;
  char buf[1024];
  size_t n = fread(buf, 1, sizeof buf - 1, f);
  fclose(f);
  buf[n] = '\0';
  /* The fields after the command name, which is in parentheses and may hold blanks. */
  char* p = buf;
  for (char* q = buf; *q != '\0'; ++q) {
    if (*q == ')') p = q + 1;
  }
  long utime = 0, stime = 0;
  if (sscanf(p, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &utime, &stime) != 2) {
    return -1;
  }
  return utime + stime;
}

static void sleep_until(double t) {
  double d = t - now_s();
  if (d <= 0) return;
  struct timespec s = {(time_t)d, (long)((d - (double)(time_t)d) * 1e9)};
  nanosleep(&s, NULL);
}

int main(int argc, char** argv) {
  if (argc != 7) {
    fprintf(stderr, "usage: hover_probe PID X Y WIDTH RATE SECONDS\n");
    return 1;
  }
  const long pid = atol(argv[1]);
  const int x0 = atoi(argv[2]), y = atoi(argv[3]), width = atoi(argv[4]);
  const double rate = atof(argv[5]), seconds = atof(argv[6]);
  if (width < 2 || rate <= 0 || seconds <= 0) {
    fprintf(stderr, "hover_probe: bad arguments\n");
    return 1;
  }
  Display* d = XOpenDisplay(NULL);
  if (d == NULL) {
    fprintf(stderr, "hover_probe: cannot open the display\n");
    return 1;
  }
  int xtest_event = 0, xtest_error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(d, &xtest_event, &xtest_error, &major, &minor)) {
    fprintf(stderr, "hover_probe: the X server has no XTEST extension\n");
    return 1;
  }
  int event_base = 0, error_base = 0;
  if (!XDamageQueryExtension(d, &event_base, &error_base)) {
    fprintf(stderr, "hover_probe: the X server has no DAMAGE extension\n");
    return 1;
  }
  /* The top-level window under the line's start: the one being measured. */
  const Window root = DefaultRootWindow(d);
  Window child = None;
  int wx = 0, wy = 0;
  XTranslateCoordinates(d, root, root, x0, y, &wx, &wy, &child);
  if (child == None) {
    fprintf(stderr, "hover_probe: no window at %d, %d\n", x0, y);
    return 1;
  }
  Damage damage = XDamageCreate(d, child, XDamageReportRawRectangles);
  XTestFakeMotionEvent(d, -1, x0, y, CurrentTime);
  XSync(d, False);
  usleep(300000);
  /* Drop what the window drew before the stretch. */
  while (XPending(d) > 0) {
    XEvent e;
    XNextEvent(d, &e);
  }

  const long t0 = cpu_ticks(pid);
  if (t0 < 0) {
    fprintf(stderr, "hover_probe: no process %ld\n", pid);
    return 1;
  }
  const double start = now_s();
  long presents = 0, motions = 0;
  int x = x0, step = 1;
  for (;;) {
    const double due = start + (double)motions / rate;
    if (due - start >= seconds) break;
    sleep_until(due);
    x += step;
    if (x >= x0 + width - 1 || x <= x0) step = -step;
    XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
    XFlush(d);
    ++motions;
    while (XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == event_base + XDamageNotify) ++presents;
    }
  }
  /* Frames still on their way when the motions end belong to them. */
  usleep(50000);
  XSync(d, False);
  while (XPending(d) > 0) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == event_base + XDamageNotify) ++presents;
  }
  const double elapsed = now_s() - start;
  const long t1 = cpu_ticks(pid);
  XDamageDestroy(d, damage);
  XCloseDisplay(d);
  printf("%.2f %.1f %.0f\n", 100.0 * (double)(t1 - t0) / (double)sysconf(_SC_CLK_TCK) / elapsed,
         (double)presents / elapsed, (double)motions / elapsed);
  return 0;
}
