// Screen images for tests: framebuffer to RGB, PNG files (libpng), and golden-image checks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/framebuffer.h"

namespace korvel::testing {

// An 8-bit RGB image, rows top first, 3 bytes a pixel.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
  friend bool operator==(const RgbImage&, const RgbImage&) = default;
};

// The screen through its palette, each 6-bit level widened by bit replication
// (platform::Level6To8: 63 -> 255, 42 -> 170, 21 -> 85), scaled up `scale` times in both
// directions (a real window at an integer scale shows exactly this). Scale below 1 acts as 1.
RgbImage ToRgbImage(const platform::Framebuffer& fb, int scale = 1);

// Writes `image` as an 8-bit RGB PNG. False (and `error` set) when it cannot.
bool WritePng(const std::filesystem::path& file, const RgbImage& image, std::string* error);
// Reads any PNG as 8-bit RGB (palette, grey and alpha are converted, alpha dropped).
std::optional<RgbImage> ReadPng(const std::filesystem::path& file, std::string* error);

// The first difference of two images, for messages: "" when they are equal.
std::string DescribeDifference(const RgbImage& expected, const RgbImage& actual);

// The reference image tests/golden/<name>.png.
std::filesystem::path GoldenPath(const std::string& name);

struct GoldenCheck {
  bool matches = false;
  std::string message;  // why not
};

// Compares the screen with tests/golden/<name>.png pixel for pixel. A missing reference is
// written from the screen and reported as a failure, so that a person looks at it before it
// is committed; on a difference the screen is written beside it as <name>.actual.png.
GoldenCheck CheckGolden(const platform::Framebuffer& fb, const std::string& name);

}  // namespace korvel::testing

// In a GoogleTest test: EXPECT that the screen matches the golden image `name`.
#define KORVEL_EXPECT_MATCHES_GOLDEN(fb, name)                            \
  do {                                                                    \
    const auto korvel_golden_ = ::korvel::testing::CheckGolden(fb, name); \
    EXPECT_TRUE(korvel_golden_.matches) << korvel_golden_.message;        \
  } while (false)
