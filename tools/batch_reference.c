/* The yardstick of tools/measure.sh's batch rows: the least a program can do for one batch
 * run, reading a worksheet pair and writing its bytes to standard output.
 * Usage: batch_reference NAME   (reads NAME.cp and NAME.nvg in the current directory) */
#include <stdio.h>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  static const char* const kExtensions[] = {".cp", ".nvg"};
  for (int i = 0; i < 2; ++i) {
    char path[64];
    if (snprintf(path, sizeof path, "%s%s", argv[1], kExtensions[i]) >= (int)sizeof path) return 2;
    FILE* f = fopen(path, "rb");
    if (f == NULL) return 2;
    char buf[4096];
    const size_t n = fread(buf, 1, sizeof buf, f);
    fclose(f);
    if (fwrite(buf, 1, n, stdout) != n) return 2;
  }
  return 0;
}
