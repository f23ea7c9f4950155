// Display, keyboard and clock services: lines, boxes, fills, the pen-path language, pixel
// reads, the palette, code page 437 text cells in a text window, key polling and the clock.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>

namespace korvel::platform {
struct Machine;
}

namespace korvel::platform {

// Text-cell and drawing state kept by the screen services.
struct ScreenState {
  bool graphicsMode = false;  // true once SetGraphicsMode succeeded
  int windowTop = 1;          // text window rows, 1-based, inclusive
  int windowBottom = 30;
  int cursorRow = 1;  // text cursor, 1-based
  int cursorColumn = 1;
  bool cursorVisible = false;
  std::uint8_t printColor = 15;  // foreground of text cells
  std::uint8_t pathColor = 15;   // DrawPath "C" attribute; stays between strings
  int pathX = 0;                 // DrawPath pen
  int pathY = 0;
  std::string textLine;  // the text screen's unfinished line
  // Keys given back by the program (UnreadKeys), read before the host's.
  std::deque<std::string> unreadKeys;
  // The screen is shown with the night palette (F2 switches it).
  bool nightPalette = false;
};

// One PC clock tick in seconds: the clock runs at 1193180 / 65536 ticks per second.
inline constexpr double kClockTickSeconds = 65536.0 / 1193180.0;

// Called by CheckDevices: opens the 640 x 480, 16-colour display. False without a display.
bool SetGraphicsMode(Machine& p);
// Called before fatal messages: text output goes to the terminal from now on.
void SetTextMode(Machine& p);
// colour = red + 256 * green + 65536 * blue, each 0..63.
void SetPalette(Machine& p, std::int16_t attribute, std::int32_t colour);
void DrawLine(Machine& p, int x1, int y1, int x2, int y2, int attribute);
void FillBox(Machine& p, int x1, int y1, int x2, int y2, int attribute);
// Attribute 0..15 of the pixel; 0 outside the screen.
int ReadPixel(const Machine& p, int x, int y);
void FloodFill(Machine& p, int x, int y, int fillAttribute, int borderAttribute);
void DrawPath(Machine& p, std::string_view commands);
// Text rows top..bottom (1-based) form the text window.
void SetTextWindow(Machine& p, int top, int bottom);
void ClearTextWindow(Machine& p);
void ClearScreen(Machine& p);
void LocateCursor(Machine& p, int row, int column, bool cursorOn = true);
void SetPrintColor(Machine& p, int attribute);
void PrintText(Machine& p, std::string_view text, bool lineEnd);
// Never waits: "" when no key, one character, or character 0 and the scan code. F2 never
// reaches the caller: it switches between the normal and the night palette, wherever the
// pilot is (worksheet, editor, page or prompt).
std::string PollKey(Machine& p);
// Shows the screen with the night palette or the normal one; the framebuffer is unchanged.
void SetNightPalette(Machine& p, bool night);
// Puts `keys` back in front of the keyboard, in order, for the next PollKey calls. The main
// loop gives back the keys that mean nothing at the worksheet, so that they reach whatever
// reads the keyboard next (an editor's start, the farewell), as they did before the loop
// read any key. As many as the keyboard buffer holds (15) are kept.
void UnreadKeys(Machine& p, std::span<const std::string> keys);
// Local seconds since midnight in whole clock ticks, single precision.
float ClockSeconds(Machine& p);

// Returns once the clock has moved on by more than `seconds` (elapsed time, across midnight).
void WaitSeconds(Machine& p, float seconds);

// SetPalette with the three levels apart; levels above 63 are taken as 63.
void SetPaletteRGB(Machine& p, std::int16_t attribute, std::int16_t red, std::int16_t green,
                   std::int16_t blue);

}  // namespace korvel::platform
