// Proportional text on the graphics screen: the pen, face and size, colour, direction,
// drawing at the pen, centred, and as justified, word-wrapped paragraphs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace korvel::presentation {

// Enter's key, and the paragraph break of DrawWrappedText.
inline constexpr std::string_view CarriageReturn = "\r";

struct TextState {
  float PenX = 0;
  float PenY = 0;
  std::int16_t JustifyToggle = 0;
};

// What the presentation layer draws with: the platform, and the text pen over it.
struct Display : platform::Platform {
  using Platform::Platform;
  TextState text;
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
