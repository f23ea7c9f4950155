/* Measures how long an input takes to show: runs a command that sends the input (an
 * xdotool click or key), and watches for its answer.
 *
 * Usage: input_probe screen X Y W H [RRGGBB] -- COMMAND [ARG...]
 *          until the rectangle of the X screen differs from how it was before the command,
 *          or, with a colour, until it holds a pixel of that colour;
 *        input_probe file PATH -- COMMAND [ARG...]
 *          until the file PATH exists and is not empty (it is removed first).
 * Prints the milliseconds from starting COMMAND to the first look that sees the answer
 * (the time the command itself takes to start is included, the same for every program
 * measured). Exit status 1 when nothing came within 5 s. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int same(XImage* a, XImage* b) {
  for (int y = 0; y < a->height; ++y) {
    for (int x = 0; x < a->width; ++x) {
      if (XGetPixel(a, x, y) != XGetPixel(b, x, y)) return 0;
    }
  }
  return 1;
}

static int holds(XImage* a, unsigned long colour) {
  for (int y = 0; y < a->height; ++y) {
    for (int x = 0; x < a->width; ++x) {
      if ((XGetPixel(a, x, y) & 0xFFFFFFul) == colour) return 1;
    }
  }
  return 0;
}

static pid_t start(char** argv) {
  pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[0], argv);
    _exit(127);
  }
  return pid;
}

static int usage(void) {
  fprintf(stderr,
          "usage: input_probe screen X Y W H [RRGGBB] -- COMMAND [ARG...]\n"
          "       input_probe file PATH -- COMMAND [ARG...]\n");
  return 2;
}

int main(int argc, char** argv) {
  int dash = 0;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--") == 0) {
      dash = i;
      break;
    }
  }
  if (dash == 0 || dash + 1 >= argc || argc < 3) return usage();
  char** command = argv + dash + 1;
  int result = 1;
  double t0 = 0, t1 = 0;
  pid_t pid = -1;

  if (strcmp(argv[1], "file") == 0 && dash == 3) {
    const char* path = argv[2];
    unlink(path);
    t0 = now_ms();
    pid = start(command);
    while (now_ms() - t0 < 5000) {
      struct stat st;
      if (stat(path, &st) == 0 && st.st_size > 0) {
        t1 = now_ms();
        result = 0;
        break;
      }
      usleep(100);
    }
  } else if (strcmp(argv[1], "screen") == 0 && (dash == 6 || dash == 7)) {
    int x = atoi(argv[2]), y = atoi(argv[3]);
    unsigned w = (unsigned)atoi(argv[4]), h = (unsigned)atoi(argv[5]);
    const int byColour = dash == 7;
    const unsigned long colour = byColour ? strtoul(argv[6], NULL, 16) : 0;
    Display* d = XOpenDisplay(NULL);
    if (!d || w == 0 || h == 0) return 2;
    Window root = DefaultRootWindow(d);
    XImage* before = XGetImage(d, root, x, y, w, h, AllPlanes, ZPixmap);
    if (!before) return 2;
    t0 = now_ms();
    pid = start(command);
    while (now_ms() - t0 < 5000) {
      XImage* img = XGetImage(d, root, x, y, w, h, AllPlanes, ZPixmap);
      if (img) {
        const int seen = byColour ? holds(img, colour) : !same(before, img);
        XDestroyImage(img);
        if (seen) {
          t1 = now_ms();
          result = 0;
          break;
        }
      }
      usleep(250);
    }
    XDestroyImage(before);
    XCloseDisplay(d);
  } else {
    return usage();
  }
  if (pid > 0) waitpid(pid, NULL, 0);
  if (result == 0) {
    printf("%.1f\n", t1 - t0);
  } else {
    fprintf(stderr, "input_probe: no answer within 5 s\n");
  }
  return result;
}
