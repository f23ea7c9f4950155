// Benchmarks of the worksheet arithmetic with its drawing: a whole recompute, and one edit.
#include <benchmark/benchmark.h>

#include "app/program.h"
#include "interaction/main_loop.h"
#include "presentation/cell_display.h"
#include "tests/font_fixture.h"
#include "worksheet/calculations.h"
#include "worksheet/model.h"
#include "worksheet/number_format.h"
#include "worksheet/totals.h"

namespace korvel {
namespace {

using namespace worksheet;

// Eleven flown legs with every input filled in, a climb out of a 1,200 ft field (C152).
void FillWorksheet(Program& p) {
  SetInitialCells(p.ws);
  p.ws.AircraftType = 1;
  p.ws.SetName(1, "/1200");
  p.ws.Cell(kFuel, 0) = 8.5f;
  p.ws.Cell(kFuelRem, 0) = 38;
  for (int r = 1; r <= worksheet::kLegs; ++r) {
    p.ws.Cell(kIndAlt, r) = 4500.0f + 500.0f * static_cast<float>(r % 4);
    p.ws.Cell(kAltSet, r) = 29.85f + 0.01f * static_cast<float>(r);
    p.ws.Cell(kTemp, r) = 50.0f + static_cast<float>(r);
    p.ws.Cell(kWindDir, r) = static_cast<float>(20 * r);
    p.ws.Cell(kWindVel, r) = static_cast<float>(5 + r);
    p.ws.Cell(kTc, r) = static_cast<float>(33 * r % 360);
    p.ws.Cell(kCas, r) = 95;
    p.ws.Cell(kMagVar, r) = -12;
    p.ws.Cell(kMagDev, r) = 2;
    p.ws.Cell(kLegDist, r) = static_cast<float>(10 + 3 * r);
  }
}

// The programs below draw with the real fonts.

// Every leg recomputed while no input has changed: the cells whose values are computed
// unrounded (altitudes, airspeeds, times) are still erased and drawn again.
void BM_RecalcAllSteady(benchmark::State& state) {
  testing::FontProgram t;
  FillWorksheet(t.p);
  interaction::RecalcAllShown(t.p.display, t.p.ws);
  for (auto _ : state) {
    interaction::RecalcAllShown(t.p.display, t.p.ws);
    benchmark::DoNotOptimize(t.p.ws.WorksheetGrid.data());
  }
}
BENCHMARK(BM_RecalcAllSteady)->Unit(benchmark::kMicrosecond);

// Every leg recomputed after every wind changed: most cells erased and drawn again.
void BM_RecalcAllEverythingChanges(benchmark::State& state) {
  testing::FontProgram t;
  Program& p = t.p;
  FillWorksheet(p);
  interaction::RecalcAllShown(p.display, p.ws);
  float wind = 0;
  for (auto _ : state) {
    wind = wind == 0 ? 25.0f : 0.0f;
    for (int r = 1; r <= worksheet::kLegs; ++r)
      p.ws.Cell(kWindVel, r) = wind + static_cast<float>(r);
    interaction::RecalcAllShown(p.display, p.ws);
    benchmark::DoNotOptimize(p.ws.WorksheetGrid.data());
  }
}
BENCHMARK(BM_RecalcAllEverythingChanges)->Unit(benchmark::kMicrosecond);

// One edit of a leg's TAS as the main loop does it: erase, store, draw, the leg, the totals.
void BM_EditOneCell(benchmark::State& state) {
  testing::FontProgram t;
  Program& p = t.p;
  FillWorksheet(p);
  interaction::RecalcAllShown(p.display, p.ws);
  float tas = 120;
  for (auto _ : state) {
    tas = tas == 120 ? 135.0f : 120.0f;
    presentation::ScreenCells screen(p.display, p.ws);
    OpenForEdit(screen, p.ws, kTas, 5);
    StoreTyped(screen, p.ws, kTas, 5, tas);
    p.ws.TasEntered = 1;
    RecalcRow(screen, p.ws, 5);
    UpdateTotals(screen, p.ws, kFuel);
    UpdateTotals(screen, p.ws, kEte);
    benchmark::DoNotOptimize(p.ws.WorksheetGrid.data());
  }
}
BENCHMARK(BM_EditOneCell)->Unit(benchmark::kMicrosecond);

void BM_NumberText(benchmark::State& state) {
  float x = 1.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(worksheet::NumberText(x));
    x = x * 1.0001f + 0.37f;
    if (x > 1e7f) x = 1.0f;
  }
}
BENCHMARK(BM_NumberText);

}  // namespace
}  // namespace korvel
