// korvel_sample_print_check GOLDEN.prn JOB.prn: judges a print of the sample worksheet, as
// loaded in a fresh session, against the golden job (for the real-window tests, which get
// their job from the program's lpt1.prn). Exit status 0 when it holds.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/support/print_job_compare.h"

namespace {

std::vector<std::uint8_t> ReadAll(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s GOLDEN.prn JOB.prn\n", argv[0]);
    return 2;
  }
  const auto problem = korvel::testing::CheckSampleLoadedPrint(ReadAll(argv[1]), ReadAll(argv[2]));
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
  }
  return 0;
}
