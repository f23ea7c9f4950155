// The printed log: the screen as ESC/P bit-image bands, turned a quarter turn clockwise.
#include "files/print_log.h"

#include "files/worksheet_files.h"
#include "platform/mouse.h"
#include "platform/screen.h"

namespace korvel::files {
namespace {

constexpr std::uint8_t kEsc = 27;

// The attributes that the printer shows as dots; the others stay blank paper.
bool IsPrintedAttribute(int a) {
  return a == 4 || a == 8 || a == 10 || a == 12 || a == 14 || a == 15;
}

}  // namespace

std::int16_t PrintColumnByte(const platform::Machine& m, std::int16_t x, std::int16_t y) {
  int b = 0;
  for (int i = 0; i < 8; ++i) {
    // Pixel x is the top needle, bit 7; pixel x + 7 the bottom one, bit 0.
    // Read straight from the screen memory: a page is 307,200 of these.
    if (IsPrintedAttribute(m.fb.At(x + i, y))) b |= 1 << (7 - i);
  }
  return static_cast<std::int16_t>(b);
}

std::vector<std::uint8_t> BuildPrintJob(platform::Machine& m) {
  std::vector<std::uint8_t> job;
  job.reserve(3 + 80 * 486 + 3);
  // Line spacing 25/216 inch: a band of 8 dots is 24/216 high, so bands stay 1/216 apart.
  job.insert(job.end(), {kEsc, '3', 25});
  for (int x = 0; x < platform::kScreenWidth; x += 8) {
    job.insert(job.end(), {kEsc, 'K', 224, 1});  // 480 graphics columns at 60 dots per inch
    for (int y = platform::kScreenHeight - 1; y >= 0; --y) {
      job.push_back(static_cast<std::uint8_t>(
          PrintColumnByte(m, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y))));
    }
    job.insert(job.end(), {13, 10});
    // Kept on purpose: Escape stops only between bands, and the page is still ejected.
    if (platform::PollKey(m) == "\x1b") break;
  }
  // The page is ejected and the spacing reset even when Escape cut the copy short.
  job.insert(job.end(), {12, kEsc, '2'});
  return job;
}

void PrintLog(presentation::Display& p, platform::PrinterChannel& printer) {
  // One click, one print: the job starts once the button is let go, so holding it on the box
  // does not print again pass after pass. Keys that were waiting before the click are not
  // the pilot's answer to this print and must not cut it short; only an Escape pressed
  // while it runs stops it between bands.
  platform::WaitButtonsUp(p.mouse, p.machine.host);
  while (!platform::PollKey(p.machine).empty()) {
  }
  platform::MouseHide(p.mouse, p.machine.host);
  const std::vector<std::uint8_t> job = BuildPrintJob(p.machine);
  if (!printer.SendJob(job)) ShowFileMessage(p, "Not printed");
  platform::MouseShow(p.mouse, p.machine.host);
}

}  // namespace korvel::files
