// Writes the desktop's PDF of a print job (what lpt1.pdf holds for it), for comparison with
// the page that the browser edition prints.
// Use: job_to_pdf <job.prn> <out.pdf>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/job_pdf.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: job_to_pdf <job.prn> <out.pdf>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<std::uint8_t> job((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
  const std::vector<std::uint8_t> pdf = korvel::platform::RenderJobAsPdf(job);
  if (!in.is_open() || pdf.empty()) return 1;
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(pdf.data()), static_cast<std::streamsize>(pdf.size()));
  return out ? 0 : 1;
}
