// The printed log: the screen as ESC/P bit-image bands, turned a quarter turn clockwise.
#include "files/print_log.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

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
  if constexpr (std::endian::native == std::endian::little) {
    // A page is 307,200 pixels: the eight are tested side by side, one per byte of a word.
    // Printed are 8, 10, 12, 14 (bit 3 and not bit 0), 15 (all four bits) and 4 (bit 2
    // alone); an attribute above 15, which the screen never holds, goes to the table.
    std::uint64_t w = 0;
    std::memcpy(&w, pixels, 8);
    constexpr std::uint64_t kLow = 0x0101010101010101u;
    if ((w & ~(kLow * 0x0F)) == 0) {
      const std::uint64_t b0 = w & kLow, b1 = (w >> 1) & kLow, b2 = (w >> 2) & kLow,
                          b3 = (w >> 3) & kLow;
      const std::uint64_t printed =
          (b3 & ((b0 ^ kLow) | (b1 & b2))) | ((b3 ^ kLow) & b2 & (b1 ^ kLow) & (b0 ^ kLow));
      // Byte i's low bit to bit 7 - i of the top byte: every product bit lands apart.
      return static_cast<std::uint8_t>((printed * 0x8040201008040201u) >> 56);
    }
  }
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
  constexpr std::size_t kBands = platform::kScreenWidth / 8;
  // A band: 480 graphics columns at 60 dots per inch, then carriage return and line feed.
  constexpr std::array<std::uint8_t, 4> kBandStart = {kEsc, 'K', 224, 1};
  constexpr std::size_t kBandBytes = kBandStart.size() + platform::kScreenHeight + 2;
  // Line spacing 25/216 inch: a band of 8 dots is 24/216 high, so bands stay 1/216 apart.
  constexpr std::array<std::uint8_t, 3> kSpacing = {kEsc, '3', 25};
  std::vector<std::uint8_t> job;
  job.reserve(kSpacing.size() + kBands * kBandBytes + 3);  // and the eject at the end
  job.resize(kSpacing.size() + kBands * kBandBytes);
  std::copy(kSpacing.begin(), kSpacing.end(), job.begin());
  for (std::size_t band = 0; band < kBands; ++band) {
    std::uint8_t* at = &job[kSpacing.size() + band * kBandBytes];
    std::copy(kBandStart.begin(), kBandStart.end(), at);
    at[kBandBytes - 2] = 13;
    at[kBandBytes - 1] = 10;
  }
  // Each band's columns run up the screen, the bottom row first. They are read straight from
  // the screen memory row by row, in its own order (a page is 307,200 pixels), each row's
  // needles going to their place in every band.
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    const std::uint8_t* row = &m.fb.pixels[static_cast<std::size_t>(y) * platform::kScreenWidth];
    std::uint8_t* column = &job[kSpacing.size() + kBandStart.size() +
                                static_cast<std::size_t>(platform::kScreenHeight - 1 - y)];
    for (std::size_t band = 0; band < kBands; ++band) {
      column[band * kBandBytes] = NeedleByte(row + band * 8);
    }
  }
  std::size_t end = kSpacing.size();
  for (std::size_t band = 0; band < kBands; ++band) {
    end += kBandBytes;
    // Kept on purpose: Escape stops only between bands, and the page is still ejected.
    if (platform::PollKey(m) == "\x1b") break;
  }
  job.resize(end);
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
