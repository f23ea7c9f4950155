// Proportional text on the graphics screen: the pen, face and size, colour, direction,
// drawing at the pen, centred, and as justified, word-wrapped paragraphs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvel {
struct Program;
}

namespace korvel::presentation {

// Enter's key, and the paragraph break of DrawWrappedText.
inline constexpr std::string_view CarriageReturn = "\r";

struct TextState {
  float PenX = 0;
  float PenY = 0;
  std::int16_t JustifyToggle = 0;
};

void SetPen(Program& p, std::int16_t x, std::int16_t y);
void SetTextColor(Program& p, std::int16_t attribute);
void SetTextDirection(Program& p, std::int16_t direction);
// face 1 sans-serif, 2 serif; size 8, 10, 12, 14, 18 or 24. Anything else changes nothing.
void SelectFace(Program& p, std::int16_t face, std::int16_t size);
void DrawTextAtPen(Program& p, std::string_view text);
// Centred on x = 320 at PenY; returns the starting x.
std::int16_t DrawCentredText(Program& p, std::string_view text);
void DrawWrappedText(Program& p, std::string_view text);

}  // namespace korvel::presentation
