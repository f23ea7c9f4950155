// Proportional text on the graphics screen: the pen, face and size, colour, direction,
// drawing at the pen, centred, and as justified, word-wrapped paragraphs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/font_service.h"
#include "platform/machine.h"
#include "platform/mouse.h"

namespace korvel::presentation {

// Enter's key, and the paragraph break of DrawWrappedText.
inline constexpr std::string_view CarriageReturn = "\r";

struct TextState {
  float PenX = 0;
  float PenY = 0;
  std::int16_t JustifyToggle = 0;
};

// What the presentation layer draws with: the screen, the pointer (hidden while a part is
// drawn), the fonts, and the text pen over them. The parts live in the program's state; a
// Display names the ones drawing may touch, so no drawing code reaches the file store or the
// printer.
struct Display {
  platform::Machine& machine;
  platform::MouseState& mouse;
  platform::FontState& fonts;
  TextState& text;
};

void SetPen(Display& p, std::int16_t x, std::int16_t y);
void SetTextColor(Display& p, std::int16_t attribute);
void SetTextDirection(Display& p, std::int16_t direction);
// face 1 sans-serif, 2 serif; size 8, 10, 12, 14, 18 or 24. Anything else changes nothing.
void SelectFace(Display& p, std::int16_t face, std::int16_t size);
void DrawTextAtPen(Display& p, std::string_view text);
// Centred on x = 320 at PenY; returns the starting x.
std::int16_t DrawCentredText(Display& p, std::string_view text);
void DrawWrappedText(Display& p, std::string_view text);

}  // namespace korvel::presentation
