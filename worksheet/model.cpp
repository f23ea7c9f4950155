// Initial state of the worksheet.
#include "worksheet/model.h"

namespace korvel::worksheet {

void SetInitialCells(Worksheet& ws) {
  for (int r = 1; r <= kLegs; ++r) ws.Cell(kAltSet, r) = 29.92f;
  ws.CalcMode = -1;
}

void ResetWorksheet(Worksheet& ws) {
  ws.ClearNames();
  ws.WorksheetGrid.fill(0.0f);
  SetInitialCells(ws);
}

}  // namespace korvel::worksheet
