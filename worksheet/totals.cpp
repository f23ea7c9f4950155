// How values enter the grid (SetCell, the typed edit, a whole loaded grid), and the running
// totals and remainders.
#include "worksheet/totals.h"

#include <cfloat>
#include <cmath>

#include "worksheet/stored_form.h"

namespace korvel::worksheet {

namespace {

bool InGrid(std::int16_t c, std::int16_t r) {
  return c >= 0 && c < kColumns && r >= 0 && r < kRows;
}

// A cell never holds a NaN or an infinity: they have no text and no stored form.
float Finite(float v) {
  if (std::isnan(v)) return 0.0f;
  if (std::isinf(v)) return v > 0 ? FLT_MAX : -FLT_MAX;
  return v;
}

}  // namespace

void SetCell(CellChanges& changes, Worksheet& ws, std::int16_t c, std::int16_t r, float v) {
  // Callers form only ids 0..22 and rows 0..11; anything else has no cell to store into.
  if (!InGrid(c, r)) return;
  v = Finite(v);
  float& cell = ws.Cell(c, r);
  if (cell == v) return;
  changes.EraseCell(c, r, cell);
  cell = v;
  changes.DrawCell(c, r, v);
  // A shown cell holds what its text says (the name column has no stored form).
  if (c != kName) cell = StoredForm(c, r, v, ws.units);
}

float OpenForEdit(CellChanges& changes, Worksheet& ws, std::int16_t c, std::int16_t r) {
  if (c == kName || !InGrid(c, r)) return 0.0f;
  float& cell = ws.Cell(c, r);
  changes.EraseCell(c, r, cell);
  cell = StoredForm(c, r, cell, ws.units);
  return FigureToEdit(c, cell, ws.units);
}

void StoreTyped(CellChanges& changes, Worksheet& ws, std::int16_t c, std::int16_t r, float v) {
  if (c == kName || !InGrid(c, r)) return;
  // A figure typed in a converted unit is converted once, here, to the files' unit.
  v = FileValueTyped(c, Finite(v), ws.units);
  ws.Cell(c, r) = StoredForm(c, r, v, ws.units);
  // The text is made from the typed value; it is the text of its stored form.
  changes.DrawCell(c, r, v);
}

void ApplyStoredForms(Worksheet& ws) {
  for (std::int16_t r = 0; r < kRows; ++r) {
    for (std::int16_t c = kIndAlt; c < kColumns; ++c) {
      if (IsShownCell(c, r)) ws.Cell(c, r) = StoredForm(c, r, ws.Cell(c, r), ws.units);
    }
  }
}

void UpdateTotals(CellChanges& changes, Worksheet& ws, std::int16_t c, TotalsWorking* working) {
  TotalsWorking unused;
  TotalsWorking& w = working != nullptr ? *working : unused;
  w = TotalsWorking{};
  const auto sum = [&ws, &w](std::int16_t column) {
    float s = 0.0f;
    for (int k = 1; k <= kLegs; ++k) {
      w.term[static_cast<std::size_t>(k)] = ws.Cell(column, k);
      s = static_cast<float>(static_cast<double>(s) + ws.Cell(column, k));
      w.running[static_cast<std::size_t>(k)] = s;
    }
    w.sum = s;
    return s;
  };
  // A remainder counts down from `start`, one leg at a time, into `into`.
  const auto countDown = [&](std::int16_t column, std::int16_t into, float start) {
    w.start = start;
    float rem = start;
    for (std::int16_t k = 1; k <= kLegs; ++k) {
      w.term[static_cast<std::size_t>(k)] = ws.Cell(column, k);
      rem = static_cast<float>(static_cast<double>(rem) - ws.Cell(column, k));
      w.after[static_cast<std::size_t>(k)] = rem;
      if (ws.Cell(into, k) != rem) SetCell(changes, ws, into, k, rem);
    }
  };
  if (c == kLegDist) {
    const float s = sum(kLegDist);
    if (s != ws.Cell(kLegDist, 0)) SetCell(changes, ws, kLegDist, 0, s);
    // The remainders count down from the total as it is now stored (its displayed form).
    countDown(kLegDist, kDistRem, ws.Cell(kLegDist, 0));
  } else if (c == kEte) {
    const float s = sum(kEte);
    if (s != ws.Cell(kEte, 0)) SetCell(changes, ws, kEte, 0, s);
  } else if (c == kFuel) {
    countDown(kFuel, kFuelRem, ws.Cell(kFuelRem, 0));
  }
}

}  // namespace korvel::worksheet
