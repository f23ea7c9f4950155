// The printed log: the screen as ESC/P bit-image bands, turned a quarter turn clockwise.
#include "files/print_log.h"

#include <array>

#include "files/worksheet_files.h"
#include "platform/mouse.h"
#include "platform/screen.h"

namespace korvel::files {
namespace {

constexpr std::uint8_t kEsc = 27;

// The attributes that the printer shows as dots; the others stay blank paper.
constexpr std::array<bool, 256> kPrinted = [] {
  std::array<bool, 256> printed{};
  for (int a : {4, 8, 10, 12, 14, 15}) printed[static_cast<std::size_t>(a)] = true;
  return printed;
}();

// The needles of the eight pixels from `pixels` on, the first the top needle (bit 7).
std::uint8_t NeedleByte(const std::uint8_t* pixels) {
  unsigned b = 0;
  for (int i = 0; i < 8; ++i) b = (b << 1) | (kPrinted[pixels[i]] ? 1u : 0u);
  return static_cast<std::uint8_t>(b);
}

}  // namespace

std::int16_t PrintColumnByte(const platform::Machine& m, std::int16_t x, std::int16_t y) {
  // Pixel x is the top needle, bit 7; pixel x + 7 the bottom one, bit 0; off the screen is
  // blank paper.
  std::array<std::uint8_t, 8> pixels{};
  for (int i = 0; i < 8; ++i) pixels[static_cast<std::size_t>(i)] = m.fb.At(x + i, y);
  return NeedleByte(pixels.data());
}

std::vector<std::uint8_t> BuildPrintJob(platform::Machine& m) {
  std::vector<std::uint8_t> job;
  job.reserve(3 + 80 * 486 + 3);
  // Line spacing 25/216 inch: a band of 8 dots is 24/216 high, so bands stay 1/216 apart.
  job.insert(job.end(), {kEsc, '3', 25});
  for (int x = 0; x < platform::kScreenWidth; x += 8) {
    job.insert(job.end(), {kEsc, 'K', 224, 1});  // 480 graphics columns at 60 dots per inch
    // Read straight from the screen memory: a page is 307,200 pixels.
    for (int y = platform::kScreenHeight - 1; y >= 0; --y) {
      job.push_back(NeedleByte(&m.fb.pixels[static_cast<std::size_t>(y) * platform::kScreenWidth +
                                            static_cast<std::size_t>(x)]));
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
