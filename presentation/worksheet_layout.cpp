// The worksheet screen.
#include "presentation/worksheet_layout.h"

#include "app/program.h"

namespace korvel::presentation {

void DrawWorksheet(Program&) {}
void ShowAircraftType(Program&) {}

}  // namespace korvel::presentation
