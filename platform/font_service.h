// The font service: registers bitmap fonts from .FON files, loads twelve of them, and draws
// or measures text in the current one at a pen, in a colour and a direction.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fon_file.h"
#include "platform/framebuffer.h"

namespace korvel::platform {

// Only start-up registers fonts from the store; drawing code never sees it.
class FileStore;

struct FontInfo {
  std::int16_t fontNumber = 0, ascent = 0, pointSize = 0, pixelWidth = 0, pixelHeight = 0,
               internalLeading = 0, averageWidth = 0, maxWidth = 0;
  std::string faceName;  // 66 characters
  std::string fileName;  // 32 characters
};

// A rectangle of screen pixels, edges inclusive.
struct FontClip {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct FontState {
  int maxRegistered = 0;
  int maxLoaded = 0;
  std::vector<FntFont> registered;
  std::vector<std::string> registeredFile;
  std::vector<int> loaded;  // loaded font k (1-based) -> index into registered
  int current = -1;         // index into registered; -1 none
  std::uint8_t colour = 15;
  int direction = 0;
  int charset = 0;
  std::optional<FontClip> clip;  // text sets no pixel outside it
  // Why the last FontRegister added nothing ("" when it added fonts).
  std::string registerFault;
};

void FontInit(FontState& fonts, std::int16_t maxRegistered, std::int16_t maxLoaded);
// Called at start-up with the name the look-up returned. Number of fonts added; 0 when none,
// and then registerFault says why.
std::int16_t FontRegister(FontState& fonts, FileStore& files, std::string_view fileName);
// "N1/N2/.../N12": loaded font k is registered font Nk; loaded font 1 is current after.
void FontLoadList(FontState& fonts, std::string_view list);
void FontSetCharset(FontState& fonts, std::int16_t charset);
void FontSelect(FontState& fonts, std::int16_t loadedNumber);
void FontSetColor(FontState& fonts, std::int16_t attribute);
void FontSetDirection(FontState& fonts, std::int16_t direction);
// Sets glyph pixels only, the first glyph's top left at (x, y); moves x (direction 0) or
// y (direction 1, upward) past the text; returns the width in pixels.
std::int16_t FontDrawText(const FontState& fonts, Framebuffer& fb, float& x, float& y,
                          std::string_view text);
// Later text sets only pixels inside the rectangle (edges inclusive); the pen still moves
// by the whole width. FontClearClip lets text draw anywhere on the screen again.
void FontSetClip(FontState& fonts, int left, int top, int right, int bottom);
void FontClearClip(FontState& fonts);
// Sum of the character advances in pixels.
std::int16_t FontTextWidth(const FontState& fonts, std::string_view text);
void FontGetInfo(const FontState& fonts, FontInfo& info);

// The Latin-1 code that draws code page 437 character `code` (128..255) under charset 0:
// its Latin-1 twin, "_" when it has none; codes below 128 are returned unchanged.
std::uint8_t Cp437ToLatin1(std::uint8_t code);

}  // namespace korvel::platform
