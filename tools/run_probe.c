/* Times a command the way a script that runs it pays for it: fork, exec and wait, ROUNDS
 * times, its standard output to /dev/null.
 *
 * Usage: run_probe ROUNDS -- COMMAND [ARG...]
 * Prints "MIN_MS MEDIAN_MS" of the wall-clock times. Exit status 1 when the command cannot be
 * run or ends with a status above 1 (1 is --check's "warnings found"). */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static int compare(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return x < y ? -1 : x > y;
}

int main(int argc, char** argv) {
  if (argc < 4 || strcmp(argv[2], "--") != 0) {
    fprintf(stderr, "usage: run_probe ROUNDS -- COMMAND [ARG...]\n");
    return 1;
  }
  const int rounds = atoi(argv[1]);
  if (rounds < 1) return 1;
  double* ms = calloc((size_t)rounds, sizeof *ms);
  if (ms == NULL) return 1;
  for (int i = 0; i < rounds; ++i) {
    const double start = now_ms();
    const pid_t pid = fork();
    if (pid < 0) return 1;
    if (pid == 0) {
      const int null = open("/dev/null", O_WRONLY);
      if (null >= 0) dup2(null, 1);
      execvp(argv[3], argv + 3);
      _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) > 1) {
      fprintf(stderr, "run_probe: %s failed\n", argv[3]);
      return 1;
    }
    ms[i] = now_ms() - start;
  }
  qsort(ms, (size_t)rounds, sizeof *ms, compare);
  const double median = rounds % 2 ? ms[rounds / 2] : (ms[rounds / 2 - 1] + ms[rounds / 2]) / 2;
  printf("%.2f %.2f\n", ms[0], median);
  free(ms);
  return 0;
}
