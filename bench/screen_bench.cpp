// Benchmarks of the screen services: the largest flood fill of the worksheet (its leg area)
// and the conversion of the screen to true-colour pixels that every present does (only the
// conversion: the upload to the window and the wait for it are tools/measure.sh's).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/screen.h"
#include "tests/support/test_program.h"

namespace korvel {
namespace {

// The lines around and through the leg area, as the worksheet has them when it fills it:
// the frame 151..550 x 106..458, its twelve double horizontal lines and eleven column lines.
void DrawLegGrid(Program& p) {
  using platform::DrawLine;
  DrawLine(p.machine, 151, 57, 151, 474, 4);
  DrawLine(p.machine, 550, 57, 550, 474, 4);
  for (int y = 106; y <= 458; y += 32) {
    DrawLine(p.machine, 151, y, 550, y, 4);
    DrawLine(p.machine, 151, y - 1, 550, y - 1, 4);
  }
  for (int x : {200, 260, 290, 320, 350, 380, 410, 440, 470, 500, 550}) {
    DrawLine(p.machine, x, 57, x, 458, 4);
  }
}

void BM_FloodFillLegArea(benchmark::State& state) {
  testing::TestProgram t("bench");
  Program& p = t.p();
  // The fill of the leg area before the inner lines: one region of about 400 x 350 pixels.
  // With the grid drawn first it would stop in the first box, so the lines are the frame and
  // the two bounding double lines, as at the moment the worksheet fills it.
  platform::DrawLine(p.machine, 151, 57, 151, 474, 4);
  platform::DrawLine(p.machine, 550, 57, 550, 474, 4);
  platform::DrawLine(p.machine, 151, 106, 550, 106, 4);
  platform::DrawLine(p.machine, 151, 458, 550, 458, 4);
  const auto unfilled = p.machine.fb.pixels;
  std::int64_t painted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    p.machine.fb.pixels = unfilled;
    state.ResumeTiming();
    platform::FloodFill(p.machine, 153, 108, 11, 4);
    benchmark::ClobberMemory();
  }
  for (auto px : p.machine.fb.pixels) painted += px == 11 ? 1 : 0;
  state.counters["pixels"] = static_cast<double>(painted);
  state.SetItemsProcessed(state.iterations() * painted);
}
BENCHMARK(BM_FloodFillLegArea)->Unit(benchmark::kMicrosecond);

void BM_FloodFillLegAreaThroughGrid(benchmark::State& state) {
  // The same fill with the whole grid already drawn: the double lines are borders and the
  // columns split every band, so it stays in the first cell. Shows what the grid costs the
  // seed search, not a worksheet step.
  testing::TestProgram t("bench");
  Program& p = t.p();
  DrawLegGrid(p);
  const auto unfilled = p.machine.fb.pixels;
  for (auto _ : state) {
    state.PauseTiming();
    p.machine.fb.pixels = unfilled;
    state.ResumeTiming();
    platform::FloodFill(p.machine, 153, 108, 11, 4);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FloodFillLegAreaThroughGrid)->Unit(benchmark::kMicrosecond);

void BM_PresentConversion(benchmark::State& state) {
  testing::TestProgram t("bench");
  Program& p = t.p();
  DrawLegGrid(p);
  platform::FloodFill(p.machine, 153, 108, 11, 4);
  std::vector<std::uint32_t> out(p.machine.fb.pixels.size());
  for (auto _ : state) {
    platform::ConvertToXrgb8888(p.machine.fb, out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(out.size() * sizeof(std::uint32_t)));
}
BENCHMARK(BM_PresentConversion)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvel
