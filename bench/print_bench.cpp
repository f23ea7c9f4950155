// The printed log's work alone: building one whole job from the screen (goal well under
// 10 ms), and its PDF copy. The scripted host answers the key polls between the bands at
// once, so what the window adds is left out; tools/measure.sh measures a click on Print
// until lpt1.pdf is written, in the real window.
#include <benchmark/benchmark.h>

#include "files/print_log.h"
#include "platform/job_pdf.h"
#include "platform/printer.h"
#include "tests/support/test_program.h"

namespace korvel {
namespace {

// A screen with every attribute on it, so about a third of the needles print.
void FillPattern(Program& p) {
  for (std::size_t i = 0; i < p.machine.fb.pixels.size(); ++i) {
    p.machine.fb.pixels[i] = static_cast<std::uint8_t>((i * 7 + i / 640 * 3) % 16);
  }
}

void BM_BuildPrintJob(benchmark::State& state) {
  testing::TestProgram t;
  t.host.idleLimit = 1e12;  // the job polls the keyboard; the script never runs out here
  FillPattern(t.p());
  for (auto _ : state) {
    auto job = files::BuildPrintJob(t.p().machine);
    benchmark::DoNotOptimize(job.data());
  }
}
BENCHMARK(BM_BuildPrintJob)->Unit(benchmark::kMillisecond);

void BM_RenderJobAsPdf(benchmark::State& state) {
  testing::TestProgram t;
  t.host.idleLimit = 1e12;
  FillPattern(t.p());
  const auto job = files::BuildPrintJob(t.p().machine);
  for (auto _ : state) {
    auto pdf = platform::RenderJobAsPdf(job);
    benchmark::DoNotOptimize(pdf.data());
  }
}
BENCHMARK(BM_RenderJobAsPdf)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvel
