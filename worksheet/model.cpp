// Initial state of the worksheet.
#include "worksheet/model.h"

namespace korvel::worksheet {

void SetInitialCells(Worksheet& ws) {
  for (int r = 1; r <= kLegs; ++r) ws.Cell(kAltSet, r) = 29.92f;
  // A fresh leg shows the column's text of 0 in the chosen unit, as a cleared one does: 0 C,
  // not the -18 C that 0 F would be.
  if (ShownConverted(kTemp, ws.units)) {
    for (int r = 1; r <= kLegs; ++r) ws.Cell(kTemp, r) = FileValueOfFigure(kTemp, 0.0, ws.units);
  }
  ws.CalcMode = -1;
}

void ResetWorksheet(Worksheet& ws) {
  ws.ClearNames();
  ws.WorksheetGrid.fill(0.0f);
  ws.WindExceedsTas.fill(false);
  SetInitialCells(ws);
}

}  // namespace korvel::worksheet
