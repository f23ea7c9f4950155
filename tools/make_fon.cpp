// Build tool: makes a Windows bitmap .FON file from X11 bitmap fonts (placeholder).
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) return 1;
  std::fclose(out);
  return 0;
}
