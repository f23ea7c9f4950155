// A host without a display, input or real time, for the batch modes of the command line: the
// program draws into its framebuffer as usual, nobody looks at it, no key or button ever
// arrives, and the clock runs as fast as the program reads it.
#pragma once

#include "platform/host.h"
#include "platform/text_out.h"

namespace korvel::platform {

class HeadlessHost : public Host {
 public:
  // Lines of the text screen (fatal start-up messages) go to `textScreen`; the pointer rests
  // at framebuffer pixel (x, y).
  HeadlessHost(TextOut& textScreen, int x, int y);

  // The framebuffer stays in memory; there is always a "display".
  bool OpenDisplay(const Framebuffer& fb) override;
  void CloseDisplay() override;
  void TextScreenLine(std::string_view line) override;
  // Error lines go to the same stream as the text screen: the terminal's standard error.
  void ErrorLine(std::string_view line) override;
  bool PointerInstalled() override;
  PointerState Pointer() override;
  void SetPointerVisual(const PointerVisual& visual) override;
  std::string NextKey() override;
  // Noon, moved on by a millisecond at every reading, so every busy wait of the program
  // (the title's fade, a two-second message) ends after a few thousand readings.
  double SecondsSinceMidnight() override;

 private:
  TextOut& textScreen_;
  PointerState pointer_;
  double clock_ = 12 * 3600.0;
};

}  // namespace korvel::platform
