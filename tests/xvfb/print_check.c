/* Checks a printed copy of the screen against the window it was taken from.
 *
 * Usage: print_check JOB SCREEN.rgb PAGE.pgm [X1 Y1 X2 Y2]
 *   JOB        the raw printer job (lpt1.prn)
 *   SCREEN.rgb the window's picture as 640 x 480 framebuffer pixels, 8-bit RGB, row by row
 *   PAGE.pgm   page 1 of the PDF copy rendered at 216 dpi in grey (binary PGM)
 *   X1 .. Y2   a rectangle of the screen picture not to compare (where the pointer was
 *              drawn, which the printer does not copy)
 *
 * The job must be the ESC/P frame of 80 bands of 480 column bytes. Every dot must stand on
 * a pixel shown in a printed colour, and every pixel shown in a colour that always prints
 * must have its dot (black is attribute 2, which does not print, or 8, which does, so it
 * may go either way). On the rendered page, the middle of every dot's place must be dark
 * exactly where the job has a dot: the screen turned a quarter turn clockwise, its left
 * edge at the top and its bottom row at the left. Prints what it found; exit status 0 when
 * everything holds. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum {
  W = 640,
  H = 480,
  BANDS = 80,
  BAND_BYTES = 4 + 480 + 2,
  JOB_SIZE = 3 + BANDS * BAND_BYTES + 3
};

static unsigned char job[JOB_SIZE + 1];
static unsigned char screen[H][W][3];
static unsigned char dot[H][W];

static long read_file(const char* name, unsigned char* buf, long cap) {
  FILE* f = fopen(name, "rb");
  if (!f) {
    fprintf(stderr, "cannot open %s\n", name);
    return -1;
  }
  long n = (long)fread(buf, 1, (size_t)cap, f);
  fclose(f);
  return n;
}

/* Colour of an attribute that always prints: red grid, light green, light red, yellow,
 * white. */
static int always_prints(const unsigned char* c) {
  static const unsigned char k[][3] = {
      {0xCB, 0, 0}, {0x55, 0xFF, 0x55}, {0xFF, 0x55, 0x55}, {0xFF, 0xFF, 0}, {0xFF, 0xFF, 0xFF}};
  for (size_t i = 0; i < sizeof k / sizeof k[0]; ++i) {
    if (memcmp(c, k[i], 3) == 0) return 1;
  }
  return 0;
}

static int may_print(const unsigned char* c) {
  return always_prints(c) || (c[0] == 0 && c[1] == 0 && c[2] == 0);
}

/* Reads a binary PGM (P5, maxval 255); returns the pixels or NULL. */
static unsigned char* read_pgm(const char* name, int* w, int* h) {
  FILE* f = fopen(name, "rb");
  if (!f) return NULL;
  int maxval = 0;
  if (fscanf(f, "P5 %d %d %d", w, h, &maxval) != 3 || maxval != 255 || *w <= 0 || *h <= 0 ||
      *w > 20000 || *h > 20000) {
    fclose(f);
    return NULL;
  }
  fgetc(f);
  size_t n = (size_t)*w * (size_t)*h;
  unsigned char* p = malloc(n);
  if (p && fread(p, 1, n, f) != n) {
    free(p);
    p = NULL;
  }
  fclose(f);
  return p;
}

int main(int argc, char** argv) {
  if (argc != 4 && argc != 8) {
    fprintf(stderr, "usage: print_check JOB SCREEN.rgb PAGE.pgm [X1 Y1 X2 Y2]\n");
    return 2;
  }
  int mx1 = -1, my1 = -1, mx2 = -1, my2 = -1;
  if (argc == 8) {
    mx1 = atoi(argv[4]);
    my1 = atoi(argv[5]);
    mx2 = atoi(argv[6]);
    my2 = atoi(argv[7]);
  }
  long n = read_file(argv[1], job, sizeof job);
  if (n != JOB_SIZE) {
    printf("job is %ld bytes, not %d\n", n, JOB_SIZE);
    return 1;
  }
  static const unsigned char head[] = {27, 51, 25}, tail[] = {12, 27, 50};
  static const unsigned char band_head[] = {27, 75, 224, 1}, band_tail[] = {13, 10};
  if (memcmp(job, head, 3) != 0 || memcmp(job + JOB_SIZE - 3, tail, 3) != 0) {
    printf("job does not start with ESC 3 25 or end with FF ESC 2\n");
    return 1;
  }
  for (int b = 0; b < BANDS; ++b) {
    const unsigned char* p = job + 3 + b * BAND_BYTES;
    if (memcmp(p, band_head, 4) != 0 || memcmp(p + 484, band_tail, 2) != 0) {
      printf("band %d is not framed by ESC K 480 ... CR LF\n", b);
      return 1;
    }
    for (int col = 0; col < 480; ++col) {
      for (int bit = 0; bit < 8; ++bit) {
        /* Column byte `col` of band b is screen row 479 - col; bit 7 is the band's left
         * pixel. */
        dot[479 - col][b * 8 + bit] = (p[4 + col] >> (7 - bit)) & 1;
      }
    }
  }
  if (read_file(argv[2], &screen[0][0][0], sizeof screen) != (long)sizeof screen) {
    printf("screen picture is not 640 x 480 RGB\n");
    return 1;
  }
  long dots = 0, stray = 0, missing = 0;
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      dots += dot[y][x];
      if (x >= mx1 && x <= mx2 && y >= my1 && y <= my2) continue;
      if (dot[y][x] && !may_print(screen[y][x])) ++stray;
      if (!dot[y][x] && always_prints(screen[y][x])) ++missing;
    }
  }
  printf("job: %ld dots; %ld on pixels that do not print, %ld missing\n", dots, stray, missing);
  int ok = dots > 0 && stray == 0 && missing == 0;

  int pw = 0, ph = 0;
  unsigned char* page = read_pgm(argv[3], &pw, &ph);
  if (!page) {
    printf("cannot read page %s\n", argv[3]);
    return 1;
  }
  /* The page's ink box and the dots' box give the margins; then every dot's place
   * (216 dpi: 3.6 pixels per column of 1/60 inch, 25 rows per band, 3 per needle) is
   * looked at in its middle. Page column j is screen row 479 - j; page band b, needle k
   * is screen column 8b + k. */
  int left = pw, top = ph;
  for (int y = 0; y < ph; ++y) {
    for (int x = 0; x < pw; ++x) {
      if (page[(size_t)y * pw + x] < 128) {
        if (x < left) left = x;
        if (y < top) top = y;
      }
    }
  }
  int jmin = 480, imin = W;
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      if (!dot[y][x]) continue;
      if (479 - y < jmin) jmin = 479 - y;
      if (x < imin) imin = x;
    }
  }
  if (left >= pw || jmin >= 480) {
    printf("page has no ink\n");
    free(page);
    return 1;
  }
  double x0 = left - jmin * 3.6;
  double y0 = top - ((imin / 8) * 25 + (imin % 8) * 3);
  long wrong = 0, places = 0;
  for (int i = 0; i < W; ++i) {
    for (int j = 0; j < 480; ++j) {
      int px = (int)(x0 + (j + 0.5) * 3.6);
      int py = (int)(y0 + (i / 8) * 25 + (i % 8) * 3 + 1);
      ++places;
      if (px < 0 || py < 0 || px >= pw || py >= ph) {
        ++wrong;
        continue;
      }
      int dark = page[(size_t)py * pw + px] < 128;
      if (dark != dot[479 - j][i]) ++wrong;
    }
  }
  free(page);
  printf("page: %dx%d, ink from (%d, %d); %ld of %ld dot places differ\n", pw, ph, left, top, wrong,
         places);
  /* A few places on the edges of a dot may round to the next pixel. */
  return ok && wrong * 1000 <= places ? 0 : 1;
}
