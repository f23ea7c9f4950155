// The machine under the program: display, keyboard, clock and pointer, as one small interface.
// Each host implements it: the desktop window (platform/sdl/), the browser page
// (platform/web/), the batch modes' headless host (platform/headless/) and the tests' scripted
// host; nothing else in the program knows where pixels go or where keys and time come from.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/error_lines.h"
#include "platform/framebuffer.h"

namespace korvel::platform {

// Raw pointer state as the host sees it: framebuffer pixels and the two buttons.
struct PointerState {
  int x = 320;
  int y = 240;
  bool left = false;
  bool right = false;
};

// What the pointer should look like; the host draws the arrow itself when presenting.
struct PointerVisual {
  bool visible = false;
  int x = 0;
  int y = 0;
};

// What a host last put on its display, so that it presents again only when the screen or the
// arrow has changed since.
struct PresentedFrame {
  std::uint64_t version = 0;
  std::array<Rgb6, 16> palette{};
  PointerVisual visual;

  bool ScreenDiffers(const Framebuffer& fb) const {
    return fb.version != version || fb.palette != palette;
  }
  bool ArrowDiffers(const PointerVisual& now) const {
    if (now.visible != visual.visible) return true;
    return now.visible && (now.x != visual.x || now.y != visual.y);
  }
  void ScreenShown(const Framebuffer& fb) {
    version = fb.version;
    palette = fb.palette;
  }
};

// The kind of field an editor takes keys into, so that a host with an on-screen keyboard can
// offer the right one: digits and a point for a number, letters for a name.
enum class FieldKind { kNone, kNumber, kText };

// A field being edited: its kind and where it is on the screen (framebuffer pixels).
struct FieldBox {
  FieldKind kind = FieldKind::kNone;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class Host : public ErrorLines {
 public:
  // Opens the 640 x 480 display and shows `fb` from now on. False when there is no real
  // display (no window system, or only an off-screen driver). Called by SetGraphicsMode.
  virtual bool OpenDisplay(const Framebuffer& fb) = 0;
  // Leaves the graphics display for the text screen (fatal messages). Called by SetTextMode.
  virtual void CloseDisplay() = 0;
  // One finished line of the text screen; goes to the terminal. Called by PrintText.
  virtual void TextScreenLine(std::string_view line) = 0;
  // ErrorLine (from ErrorLines): one line for standard error, what failed and the system's
  // reason, for the person at the terminal (the text screen's message says what failed in
  // the program's own words).

  // True when a pointing device is there (the mouse driver answers its reset).
  virtual bool PointerInstalled() = 0;
  // Current pointer position and buttons, after handling pending events. Called by the
  // emulated mouse driver on every status poll.
  virtual PointerState Pointer() = 0;
  // Where and whether the arrow is drawn; called by the emulated driver when it changes.
  virtual void SetPointerVisual(const PointerVisual& visual) = 0;

  // Next key: "" when none waits, one character, or character 0 plus a PC scan code.
  // Characters are code page 437. Called by PollKey.
  virtual std::string NextKey() = 0;

  // Local seconds since midnight, full resolution. Called by ClockSeconds.
  virtual double SecondsSinceMidnight() = 0;

  // Optional features, asked of every host by the entry point; a host without them ignores
  // the call.
  // Asked when the pilot is about to leave (the browser page): true when the worksheet holds
  // changes that were not saved, so the pilot is asked before they are lost.
  virtual void SetUnsavedProbe(std::function<bool()> probe) { static_cast<void>(probe); }
  // The program has ended with `status` (the browser page tells its reader).
  virtual void Ended(int status) { static_cast<void>(status); }
  // Asked at the end of a tap on the screen (the browser page): the field that the tap at
  // framebuffer pixel (x, y) will open, so that an on-screen keyboard comes up within the tap
  // (a phone or tablet shows it only then).
  virtual void SetFieldProbe(std::function<FieldKind(int x, int y)> probe) {
    static_cast<void>(probe);
  }
  // An editor has opened `field` (kind kNone: the editor has closed). Called by the editors
  // through EditingField; a host without an on-screen keyboard has nothing to do.
  virtual void EditField(const FieldBox& field) { static_cast<void>(field); }
  // The screen is shown with the night palette (NightPalette of the framebuffer's) from the
  // next present on, or with its own again. The framebuffer itself never changes for it.
  virtual void SetNightPalette(bool night) { static_cast<void>(night); }
};

// The field of an editor while it runs: the host hears of it when the editor opens it and
// when it ends, however it ends.
class EditingField {
 public:
  EditingField(Host& host, const FieldBox& field) : host_(host) { host_.EditField(field); }
  ~EditingField() { host_.EditField(FieldBox{}); }
  EditingField(const EditingField&) = delete;
  EditingField& operator=(const EditingField&) = delete;

 private:
  Host& host_;
};

// Thrown to end the program at once (fatal start-up message, window closed, farewell done).
// The entry point catches it and exits with `status`.
struct ProgramExit {
  int status = 0;
};

}  // namespace korvel::platform
