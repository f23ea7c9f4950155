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

// When a host may block. The program polls without pause wherever it waits for input or for
// the clock; a poll never waits while input is arriving or the program is drawing, and only a
// run of polls that find nothing new (the program is really idle) blocks, as does a run of
// clock reads within one tick (a wait on the clock).
class IdleWatch {
 public:
  // Pointer polls in a row that found nothing new before the host blocks. Checks that only
  // let input settle, or set the pointer's range, poll once or twice and never wait.
  static constexpr int kPointerPolls = 3;
  // Key polls in a row before the host blocks; loops that poll only the keyboard do it a fixed
  // number of times (between the bands of a print), so this is only a guard.
  static constexpr int kKeyPolls = 1000;
  // Clock reads of the same tick in a row before the host sleeps until the next tick; the
  // editor reads the clock twice in one pass.
  static constexpr int kClockReads = 3;

  // A pointer poll (a key poll) that found nothing new, with the screen as it is now: true
  // when the host should block, the run having reached its length without the program
  // drawing meanwhile.
  bool PointerIdle(const Framebuffer* fb) { return Count(pointerPolls_, kPointerPolls, fb); }
  bool KeyIdle(const Framebuffer* fb) { return Count(keyPolls_, kKeyPolls, fb); }
  // Input was taken, or the program drew: idle runs start again.
  void Progress(const Framebuffer* fb);
  // A key came from the window system. It may have been taken in by a poll of another kind
  // (a pointer poll reads every queued event), which must not then block: the key would sit
  // unread until some other event woke the host. The runs start again, so the key poll that
  // follows reads it.
  void KeyArrived() { Progress(nullptr); }
  // A poll for input, which ends a run of clock reads.
  void InputPolled() { sameTickReads_ = 0; }
  // A clock read of local `seconds`: true when it is a wait on the clock and the host should
  // sleep until the next tick (or input comes).
  bool ClockWaits(double seconds);
  // After such a sleep: the clock as it reads now, the first read of its tick (a wait of one
  // tick that follows at once then sleeps through one tick, not two).
  void ClockRead(double seconds) {
    lastTick_ = TickOf(seconds);
    sameTickReads_ = 1;
  }

 private:
  bool Count(int& run, int limit, const Framebuffer* fb);
  int pointerPolls_ = 0;
  int keyPolls_ = 0;
  int sameTickReads_ = 0;
  double lastTick_ = -1;
  std::uint64_t version_ = 0;
  std::array<Rgb6, 16> palette_{};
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
