// The window host's input and geometry rules without SDL: keys to code page 437 and PC scan
// codes, button changes kept for the program's polls, and the letterboxed integer scale.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/framebuffer.h"
#include "platform/host.h"

namespace korvel::platform {

// Keys without a character, as the host recognises them.
enum class NamedKey {
  kNone, kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kHome, kUp, kPgUp, kLeft, kRight,
  kEnd, kDown, kPgDn, kIns, kDel, kEnter, kBackspace, kEscape, kTab
};

// The code page 437 character of a Unicode code point; -1 when code page 437 has none that
// a keyboard can type (controls, and everything outside ASCII and Latin-1).
int Cp437FromCodePoint(std::uint32_t codePoint);
// Every character of a UTF-8 text that code page 437 holds, in order; the rest is dropped,
// and so are malformed sequences.
std::string Cp437FromUtf8(std::string_view utf8);
// PC scan code of a letter key ('a'..'z' or 'A'..'Z'); 0 for anything else.
int LetterScanCode(char letter);
// The key code of a key without a character: "\r", "\b", "\x1b", "\t", or "\0" + scan code.
std::string NamedKeyCode(NamedKey key);

// Turns key-down and text events into the program's keys, in the order they happened.
// A key held down repeats through repeated key-downs (named keys) or repeated text.
class KeyTranslator {
 public:
  // As many keys as a PC keyboard buffer holds; further keys are dropped until read.
  static constexpr std::size_t kCapacity = 15;

  // A key went down or repeated. `letter` is the letter of a letter key, else 0; `alt` is
  // true while an Alt key (not AltGr) is held.
  void KeyDown(NamedKey key, char letter, bool alt);
  // Text typed (UTF-8), as the window system composed it.
  void Text(std::string_view utf8);
  // The next key, "" when none waits.
  std::string Next();
  bool Empty() const { return keys_.empty(); }

 private:
  void Push(std::string key);
  std::deque<std::string> keys_;
  bool dropText_ = false;  // the text of an Alt+letter that already gave its scan code
};

// Pointer position and buttons between the program's polls. Each button change is shown to
// exactly one poll, in order, with the position it happened at, so a press and release read
// in one batch of events (or both buttons pressed together) are not lost. Changes that
// nobody polled for a while are dropped, as a PC mouse driver never queued them.
class PointerTracker {
 public:
  static constexpr std::uint32_t kStaleMs = 250;
  static constexpr std::size_t kCapacity = 64;

  // Framebuffer pixel of the pointer; clamped to the screen.
  void Move(int x, int y);
  // A button went down or up at `ms` (any monotonic millisecond clock).
  void Button(bool rightButton, bool down, std::uint32_t ms);
  // Both buttons up (the window lost the pointer).
  void ReleaseAll(std::uint32_t ms);
  // The state for one poll at `nowMs`. Sets `fresh` when it differs from the previous poll.
  PointerState Poll(std::uint32_t nowMs, bool& fresh);
  const PointerState& Live() const { return live_; }

 private:
  struct Change {
    PointerState state;
    std::uint32_t ms;
  };
  PointerState live_;
  PointerState lastPolled_;
  std::deque<Change> changes_;
};

// Where the 640 x 480 picture sits in an output of w x h pixels: the largest whole scale
// that fits (at least 1), centred, the rest black.
struct Viewport {
  int scale = 1;
  int x = 0;
  int y = 0;
};
Viewport FitViewport(int outputWidth, int outputHeight);
// The framebuffer pixel under output pixel (x, y), clamped to the screen.
void OutputToFramebuffer(const Viewport& v, int x, int y, int& fbX, int& fbY);
// The largest whole scale at which a 640 x 480 window fits a desktop area; at least 1.
int WindowScaleFor(int desktopWidth, int desktopHeight);

// The pointer arrow, drawn by the host over the picture: 'X' outline, 'o' fill, '.' clear;
// the hot spot is the top-left pixel.
inline constexpr int kArrowWidth = 11;
inline constexpr int kArrowHeight = 17;
extern const std::array<std::string_view, kArrowHeight> kArrow;

}  // namespace korvel::platform
