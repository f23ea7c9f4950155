// Print jobs compared as the dots they put on paper, screen pixel by screen pixel, so a
// print of the window can be held against the golden job of the worksheet screen, which
// has no title band and no status texts, with only those places left out.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace korvel::testing {

// A screen rectangle, inclusive.
struct ScreenBox {
  int x1, y1, x2, y2;
};

// What a print of the window holds beyond the worksheet screen: the title band (rows
// 0..47) and the two status texts (the item under the pointer at text row 6, columns
// 70..80; the file name at text row 12, columns 71..78).
inline constexpr ScreenBox kTitleBand = {0, 0, 639, 47};
inline constexpr ScreenBox kStatusLabel = {552, 80, 639, 95};
inline constexpr ScreenBox kStatusFileName = {560, 176, 623, 191};

// The printed dots of a whole-screen job (80 framed bands of 480 columns) as 640 x 480
// flags, row by row; nullopt when the job is not framed that way.
std::optional<std::vector<std::uint8_t>> JobDots(std::span<const std::uint8_t> job);

// "" when the two jobs print the same dots outside `leftOut`; otherwise what differs
// (the count and the first screen pixel), or why a job cannot be read.
std::string DescribeDotDifference(std::span<const std::uint8_t> expected,
                                  std::span<const std::uint8_t> actual,
                                  std::span<const ScreenBox> leftOut);
// Printed dots inside `box`.
int DotsIn(std::span<const std::uint8_t> job, const ScreenBox& box);

}  // namespace korvel::testing
