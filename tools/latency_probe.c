/* Measures how long an input takes to reach the screen: reads a rectangle of the X screen,
 * runs a command that sends the input (an xdotool click, say), and reads the rectangle
 * about every half millisecond until it differs.
 *
 * Usage: latency_probe X Y W H COMMAND [ARG...]
 * Prints the milliseconds from starting COMMAND to the first read that differs (the time
 * the command itself takes to start is included). Exit status 1 when nothing changed
 * within 5 s. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int same(XImage *a, XImage *b) {
  for (int y = 0; y < a->height; ++y) {
    for (int x = 0; x < a->width; ++x) {
      if (XGetPixel(a, x, y) != XGetPixel(b, x, y)) return 0;
    }
  }
  return 1;
}

int main(int argc, char **argv) {
  if (argc < 6) {
    fprintf(stderr, "usage: latency_probe X Y W H COMMAND [ARG...]\n");
    return 2;
  }
  int x = atoi(argv[1]), y = atoi(argv[2]);
  unsigned w = (unsigned)atoi(argv[3]), h = (unsigned)atoi(argv[4]);
  Display *d = XOpenDisplay(NULL);
  if (!d || w == 0 || h == 0) return 2;
  Window root = DefaultRootWindow(d);
  XImage *before = XGetImage(d, root, x, y, w, h, AllPlanes, ZPixmap);
  if (!before) return 2;
  const double t0 = now_ms();
  pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[5], argv + 5);
    _exit(127);
  }
  int result = 1;
  while (now_ms() - t0 < 5000) {
    XImage *img = XGetImage(d, root, x, y, w, h, AllPlanes, ZPixmap);
    if (img) {
      int changed = !same(before, img);
      XDestroyImage(img);
      if (changed) {
        printf("%.1f\n", now_ms() - t0);
        result = 0;
        break;
      }
    }
    usleep(500);
  }
  waitpid(pid, NULL, 0);
  XDestroyImage(before);
  if (result) fprintf(stderr, "nothing changed within 5 s\n");
  return result;
}
