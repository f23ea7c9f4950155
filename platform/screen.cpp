// Display, keyboard and clock services over the in-memory framebuffer.
#include "platform/screen.h"

#include "app/program.h"

namespace korvel::platform {

bool SetGraphicsMode(Program& p) { return p.screen.graphicsMode = p.host.OpenDisplay(p.fb); }
void SetTextMode(Program& p) { p.screen.graphicsMode = false; p.host.CloseDisplay(); }
void SetPalette(Program&, std::int16_t, std::int32_t) {}
void DrawLine(Program&, int, int, int, int, int) {}
void DrawBox(Program&, int, int, int, int, int) {}
void FillBox(Program&, int, int, int, int, int) {}
int ReadPixel(Program& p, int x, int y) { return p.fb.At(x, y); }
void FloodFill(Program&, int, int, int, int) {}
void DrawPath(Program&, std::string_view) {}
void SetTextWindow(Program&, int, int) {}
void ClearTextWindow(Program&) {}
void ClearScreen(Program&) {}
void LocateCursor(Program&, int, int, bool) {}
void SetPrintColor(Program&, int) {}
void PrintText(Program&, std::string_view, bool) {}
std::string PollKey(Program& p) { return p.host.NextKey(); }
float ClockSeconds(Program& p) { return static_cast<float>(p.host.SecondsSinceMidnight()); }

}  // namespace korvel::platform
