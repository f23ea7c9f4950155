/* Measures how long Korvel takes from exec to the title on the screen: starts the program
 * and reads the X screen about every millisecond until a row of it is the title band's
 * light green line with white (the title) above it.
 *
 * Usage: startup_probe KORVEL DIRECTORY [TIMEOUT_MS]
 * Runs KORVEL in DIRECTORY (its output to DIRECTORY/korvel.out and .err) on $DISPLAY and
 * prints "<pid> <milliseconds>" once the title shows; the program is left running for the
 * caller. Exit status 1 (and the program ended) when the title did not show in time. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* A row of at least `run` light green pixels (55FF55) with a white pixel above it. */
static int title_shown(XImage* img, int run) {
  for (int y = 1; y < img->height; ++y) {
    int green = 0;
    for (int x = 0; x < img->width; ++x) {
      if ((XGetPixel(img, x, y) & 0xFFFFFF) == 0x55FF55) ++green;
    }
    if (green < run) continue;
    for (int yy = 0; yy < y; ++yy) {
      for (int x = 0; x < img->width; ++x) {
        if ((XGetPixel(img, x, yy) & 0xFFFFFF) == 0xFFFFFF) return 1;
      }
    }
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: startup_probe KORVEL DIRECTORY [TIMEOUT_MS]\n");
    return 2;
  }
  const double timeout = argc > 3 ? atof(argv[3]) : 10000;
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "no X display\n");
    return 2;
  }
  Window root = DefaultRootWindow(d);
  XWindowAttributes a;
  XGetWindowAttributes(d, root, &a);

  const double t0 = now_ms();
  pid_t pid = fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    if (chdir(argv[2]) != 0) _exit(127);
    int out = open("korvel.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open("korvel.err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) dup2(out, 1);
    if (err >= 0) dup2(err, 2);
    setsid();
    execl(argv[1], argv[1], (char*)NULL);
    _exit(127);
  }
  while (now_ms() - t0 < timeout) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      fprintf(stderr, "korvel ended (status %d) before its title showed\n", status);
      return 1;
    }
    XImage* img =
        XGetImage(d, root, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
    if (img) {
      int shown = title_shown(img, 600);
      XDestroyImage(img);
      if (shown) {
        printf("%d %.1f\n", (int)pid, now_ms() - t0);
        return 0;
      }
    }
    usleep(500);
  }
  kill(pid, SIGTERM);
  fprintf(stderr, "no title within %.0f ms\n", timeout);
  return 1;
}
