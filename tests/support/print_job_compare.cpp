// Print jobs read back into screen dots and compared.
#include "tests/support/print_job_compare.h"

namespace korvel::testing {
namespace {

// Decodes a printer job into one flag per screen pixel, undoing the quarter turn of the print, and
// compares jobs in that form. The checks go through JobDots, which refuses a job whose size or
// band framing is off; that refusal becomes a message in DescribeDotDifference and -1 in DotsIn.
// CheckSampleLoadedPrint combines the two: equality outside the excused boxes, then enough ink
// inside three of them.
constexpr int kWidth = 640, kHeight = 480, kBands = 80;
constexpr std::size_t kBandBytes = 4 + 480 + 2;
// 3 + 80 * 486 + 3 = 38886 bytes.
constexpr std::size_t kJobBytes = 3 + kBands * kBandBytes + 3;

bool Inside(const ScreenBox& b, int x, int y) {
  return x >= b.x1 && x <= b.x2 && y >= b.y1 && y <= b.y2;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> JobDots(std::span<const std::uint8_t> job) {
  // The exact size is tested first, so the indexes used below lie inside the job.
  if (job.size() != kJobBytes || job[0] != 27 || job[1] != '3' || job[2] != 25) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> dots(static_cast<std::size_t>(kWidth * kHeight), 0);
  for (int b = 0; b < kBands; ++b) {
    const std::size_t at = 3 + static_cast<std::size_t>(b) * kBandBytes;
    // The column count is stored low byte first: 224 + 1 * 256 = 480. The band's CR LF follows at
    // 4 + 480 = 484.
    if (job[at] != 27 || job[at + 1] != 'K' || job[at + 2] != 224 || job[at + 3] != 1 ||
        job[at + 484] != 13 || job[at + 485] != 10) {
      return std::nullopt;
    }
    // Column j of the band is screen row 479 - j; bit 7 is the band's left pixel.
    for (int j = 0; j < 480; ++j) {
      const std::uint8_t byte = job[at + 4 + static_cast<std::size_t>(j)];
      for (int i = 0; i < 8; ++i) {
        if (byte & (0x80 >> i)) {
          // In band 2, column 0, a byte 0x40 has i = 1 and sets x = 17, y = 479.
          dots[static_cast<std::size_t>((479 - j) * kWidth + 8 * b + i)] = 1;
        }
      }
    }
  }
  return dots;
}

std::string DescribeDotDifference(std::span<const std::uint8_t> expected,
                                  std::span<const std::uint8_t> actual,
                                  std::span<const ScreenBox> leftOut) {
  const auto e = JobDots(expected);
  const auto a = JobDots(actual);
  if (!e) return "the expected job is not a framed whole-screen print";
  if (!a) return "the job is not a framed whole-screen print";
  int count = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      bool skipped = false;
      for (const ScreenBox& box : leftOut) skipped = skipped || Inside(box, x, y);
      const std::size_t i = static_cast<std::size_t>(y * kWidth + x);
      if (skipped || (*e)[i] == (*a)[i]) continue;
      if (count++ == 0) {
        firstX = x;
        firstY = y;
      }
    }
  }
  if (count == 0) return "";
  return std::to_string(count) + " dots differ; first at screen pixel (" + std::to_string(firstX) +
         ", " + std::to_string(firstY) + ")";
}

int DotsIn(std::span<const std::uint8_t> job, const ScreenBox& box) {
  const auto dots = JobDots(job);
  if (!dots) return -1;
  int n = 0;
  for (int y = box.y1; y <= box.y2; ++y) {
    // Flags are 0 or 1, so the sum is the count. Nothing clips the box: it must lie within 640 x
    // 480.
    for (int x = box.x1; x <= box.x2; ++x) n += (*dots)[static_cast<std::size_t>(y * kWidth + x)];
  }
  return n;
}

std::string CheckSampleLoadedPrint(std::span<const std::uint8_t> golden,
                                   std::span<const std::uint8_t> job) {
  const ScreenBox leftOut[] = {kTitleBand, kStatusLabel, kStatusFileName, kLeg3Tas,
                               kLeg3GroundSpeed};
  // Passing this also proves that the job can be read, so DotsIn cannot return -1 below.
  std::string problem = DescribeDotDifference(golden, job, leftOut);
  if (!problem.empty()) return problem;
  if (DotsIn(job, kTitleBand) < 1000) return "no title band in the print";
  if (DotsIn(job, kStatusLabel) < 20) return "no status label in the print";
  if (DotsIn(job, kStatusFileName) < 20) return "no file name in the print";
  return "";
}

}  // namespace korvel::testing
