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
// Printed dots inside `box`; -1 when the job cannot be read.
int DotsIn(std::span<const std::uint8_t> job, const ScreenBox& box);

// The boxes of leg 3's TAS (lower half of the airspeed column) and ground speed (upper half
// of its column), between the leg's lines at y = 32 * 3 + 74 and + 105.
inline constexpr ScreenBox kLeg3Tas = {261, 187, 289, 200};
inline constexpr ScreenBox kLeg3GroundSpeed = {441, 171, 469, 185};

// "" when `job`, a print of the sample worksheet (tests/batch_data/SAMPLE) loaded in a fresh
// session with the C172 and the pointer on the Print box, holds the golden job's dots
// (tests/golden/worksheet_filled.prn, the same worksheet as typed) everywhere but in the
// title band, the status texts and leg 3's TAS and ground speed, and has ink in the title
// band and both status texts. Which airspeed was typed is not saved, so a fresh load works
// leg 3's TAS out again from its CAS (111 kt where 112 was typed), and its ground speed with
// it. The batch test and the real-window test both judge their print with this.
std::string CheckSampleLoadedPrint(std::span<const std::uint8_t> golden,
                                   std::span<const std::uint8_t> job);

}  // namespace korvel::testing
