// The host of the batch modes: an unseen framebuffer, no input, a clock that never waits.
#include "platform/headless/headless_host.h"

namespace korvel::platform {
namespace {

// Input and display calls give fixed answers, both kinds of text line share one stream, and time
// moves only when the clock is read.
constexpr double kSecondsPerReading = 0.001;
constexpr double kSecondsPerDay = 86400.0;

}  // namespace

HeadlessHost::HeadlessHost(TextOut& textScreen, int x, int y) : textScreen_(textScreen) {
  pointer_.x = x;
  pointer_.y = y;
}

bool HeadlessHost::OpenDisplay(const Framebuffer&) { return true; }

void HeadlessHost::CloseDisplay() {}

void HeadlessHost::TextScreenLine(std::string_view line) { textScreen_ << line << '\n'; }

void HeadlessHost::ErrorLine(std::string_view line) { textScreen_ << Diagnostic(line) << '\n'; }

bool HeadlessHost::PointerInstalled() { return true; }

PointerState HeadlessHost::Pointer() { return pointer_; }

void HeadlessHost::SetPointerVisual(const PointerVisual&) {}

// Empty means no key waits, so a loop that only a key can end would spin forever here.
std::string HeadlessHost::NextKey() { return {}; }

double HeadlessHost::SecondsSinceMidnight() {
  clock_ += kSecondsPerReading;
  // From noon, the wrap comes after about 43.2 million readings; one subtraction keeps the result
  // below 86400.
  if (clock_ >= kSecondsPerDay) clock_ -= kSecondsPerDay;
  return clock_;
}

}  // namespace korvel::platform
