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
  kNone,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kHome,
  kUp,
  kPgUp,
  kLeft,
  kRight,
  kEnd,
  kDown,
  kPgDn,
  kIns,
  kDel,
  kEnter,
  kBackspace,
  kEscape,
  kTab,
  kShiftTab
};

// The code page 437 character of a Unicode code point; -1 when code page 437 has none that
// a keyboard can type (controls, and everything outside ASCII and Latin-1).
int Cp437FromCodePoint(std::uint32_t codePoint);
// Every character of a UTF-8 text that code page 437 holds, in order; the rest is dropped,
// and so are malformed sequences.
std::string Cp437FromUtf8(std::string_view utf8);
// PC scan code of a letter key ('a'..'z' or 'A'..'Z'); 0 for anything else.
int LetterScanCode(char letter);
// The key code of a key without a character: "\r", "\b", "\x1b", "\t", or "\0" + scan code
// (Shift+Tab is scan code 15, as on a PC).
std::string NamedKeyCode(NamedKey key);

// Where an input event stands among all input events of the window (keys and buttons), so
// that keys and button changes can be taken in the order they happened.
using InputOrder = std::uint64_t;
inline constexpr InputOrder kNoInputOrder = ~InputOrder{0};

// Turns key-down and text events into the program's keys, in the order they happened.
// A key held down repeats through repeated key-downs (named keys) or repeated text.
class KeyTranslator {
 public:
  // As many keys as a PC keyboard buffer holds; further keys are dropped until read.
  static constexpr std::size_t kCapacity = 15;

  // A key went down or repeated. `letter` is the letter of a letter key, else 0; `alt` is
  // true while an Alt key (not AltGr) is held.
  void KeyDown(NamedKey key, char letter, bool alt, InputOrder order = 0);
  // The keypad's decimal key went down: always ".", whatever the layout would type (a
  // comma on many) and whether Num Lock is on or not, since it is the number pad's point.
  // The text the layout sends for it is dropped.
  void KeypadDecimal(InputOrder order = 0);
  // Ctrl with a letter key: the control character of the letter, as a PC keyboard gives it
  // (Ctrl+S is character 19). Ctrl+Shift+Z gives Ctrl+Y's character 25, since both are the
  // usual redo. A letter that is not a..z (either case) gives nothing.
  void Control(char letter, bool shift, InputOrder order = 0);
  // Text typed (UTF-8), as the window system composed it.
  void Text(std::string_view utf8, InputOrder order = 0);
  // The next key, "" when none waits, or when the next one came at or after `before`.
  std::string Next(InputOrder before = kNoInputOrder);
  bool Empty() const { return keys_.empty(); }
  std::size_t Size() const { return keys_.size(); }

 private:
  struct Entry {
    std::string key;
    InputOrder order;
  };
  void Push(std::string key, InputOrder order);
  std::deque<Entry> keys_;
  bool dropText_ = false;  // the text of a key that already gave its code
};

// The keyboard as the program sees it: the 15-key buffer, and behind it the window system's
// own queue, which keeps the keys that arrive while the buffer is full (the program busy
// in a wait, or a burst faster than it reads) until there is room again. So typing at any
// human speed loses nothing, and the program still sees at most 15 keys at a time.
class Keyboard {
 public:
  // Keys the window system holds back beyond the buffer; a flood past that is dropped.
  static constexpr std::size_t kQueueLimit = 256;

  void KeyDown(NamedKey key, char letter, bool alt, InputOrder order);
  void KeypadDecimal(InputOrder order);
  void Control(char letter, bool shift, InputOrder order);
  void Text(std::string_view utf8, InputOrder order);
  // As KeyTranslator::Next; a key read makes room for the next one waiting.
  std::string Next(InputOrder before = kNoInputOrder);
  std::size_t Buffered() const { return buffer_.Size(); }

 private:
  struct Event {
    enum class Kind { kDown, kDecimal, kControl, kText } kind;
    NamedKey key;
    char letter;
    bool alt;  // Alt with a key-down; Shift with a control key
    std::string text;
    InputOrder order;
  };
  void Add(Event e);
  void Refill();
  KeyTranslator buffer_;
  std::deque<Event> queue_;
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
  void Button(bool rightButton, bool down, std::uint32_t ms, InputOrder order = 0);
  // Both buttons up (the window lost the pointer).
  void ReleaseAll(std::uint32_t ms, InputOrder order = 0);
  // The state for one poll at `nowMs`. Sets `fresh` when it differs from the previous poll.
  PointerState Poll(std::uint32_t nowMs, bool& fresh);
  const PointerState& Live() const { return live_; }
  // The order of the first button change that no poll has shown yet (and that is not so old
  // that it will be forgotten at `nowMs`); kNoInputOrder when there is none. Keys that came
  // after it wait until the program has seen it, so a key typed after the release of a
  // click is never taken for one typed while the button was held.
  InputOrder FirstUnseenChange(std::uint32_t nowMs) const;

 private:
  struct Change {
    PointerState state;
    std::uint32_t ms;
    InputOrder order;
  };
  PointerState live_;
  PointerState lastPolled_;
  std::deque<Change> changes_;
};

// The clock tick that ClockSeconds makes of a reading (local seconds since midnight).
double TickOf(double seconds);
// Milliseconds from `seconds` to just past the start of the next clock tick (at least 1): how
// long a host may block when the program waits for the clock.
int MsToNextTick(double seconds);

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
