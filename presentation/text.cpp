// Graphic text helpers.
#include "presentation/text.h"

#include "app/program.h"

namespace korvel::presentation {

void SetPen(Program& p, std::int16_t x, std::int16_t y) { p.text.PenX = x; p.text.PenY = y; }
void SetTextColor(Program&, std::int16_t) {}
void SetTextDirection(Program&, std::int16_t) {}
void SelectFace(Program&, std::int16_t, std::int16_t) {}
void DrawTextAtPen(Program&, std::string_view) {}
std::int16_t DrawCentredText(Program&, std::string_view) { return 0; }
void DrawWrappedText(Program&, std::string_view) {}

}  // namespace korvel::presentation
