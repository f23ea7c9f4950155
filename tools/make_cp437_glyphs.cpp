// Build tool: writes the code page 437 text-cell glyphs as C++ source (placeholder).
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  std::FILE* out = std::fopen(argv[2], "w");
  if (!out) return 1;
  std::fputs("// generated placeholder\n", out);
  std::fclose(out);
  return 0;
}
