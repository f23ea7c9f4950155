// The 640 x 480 screen of palette attributes and its 16-entry palette of 6-bit levels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace korvel::platform {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// One palette entry: red, green and blue levels 0..63, as a VGA DAC holds them.
struct Rgb6 {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb6&, const Rgb6&) = default;
};

// The standard VGA default palette of the 16-colour mode.
std::array<Rgb6, 16> DefaultVgaPalette();

// The palette shown in place of `day` at night: every colour dim, red to amber, without blue,
// so that the screen can be read in a dark cockpit without spoiling the eyes' adaptation to
// the dark. The large areas (the screen, the cells, the check point column) turn dark and
// the inks light, each pair of ink and ground the screens draw keeping a contrast of at least
// 3 to 1. Each entry has a night colour for the colour the worksheet gives it; an entry the
// program dims (the title's fade, the introduction's) is dimmed as far at night.
std::array<Rgb6, 16> NightPalette(const std::array<Rgb6, 16>& day);
// The pointer arrow's fill at night (its outline stays black), the amber of the values.
inline constexpr Rgb6 kNightArrow{63, 41, 0};

// The screen's attributes, row by row, all 0 at first. The memory comes from the system
// already cleared and is not cleared again, so a page of it costs something only once it is
// drawn on: a batch run that never draws never touches its 300 kB (clearing them cost a
// --csv run 0.12 ms of its 2). Copies copy the pixels.
class ScreenPixels {
 public:
  static constexpr std::size_t kCount = std::size_t{kScreenWidth} * kScreenHeight;

  ScreenPixels();
  ScreenPixels(const ScreenPixels& other);
  ScreenPixels& operator=(const ScreenPixels& other);
  ~ScreenPixels() = default;

  std::uint8_t* data() { return bytes_.get(); }
  const std::uint8_t* data() const { return bytes_.get(); }
  static constexpr std::size_t size() { return kCount; }
  std::uint8_t& operator[](std::size_t i) { return bytes_[i]; }
  const std::uint8_t& operator[](std::size_t i) const { return bytes_[i]; }
  std::uint8_t* begin() { return data(); }
  std::uint8_t* end() { return data() + kCount; }
  const std::uint8_t* begin() const { return data(); }
  const std::uint8_t* end() const { return data() + kCount; }
  void fill(std::uint8_t attribute);
  friend bool operator==(const ScreenPixels& a, const ScreenPixels& b);

 private:
  struct Release {
    void operator()(std::uint8_t* p) const;
  };
  std::unique_ptr<std::uint8_t[], Release> bytes_;
};

// The screen memory. Every write bumps `version`, so a host can tell when to present.
struct Framebuffer {
  ScreenPixels pixels;
  std::array<Rgb6, 16> palette = DefaultVgaPalette();
  std::uint64_t version = 0;

  // Attribute at (x, y); 0 outside the screen.
  std::uint8_t At(int x, int y) const {
    if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return 0;
    return pixels[static_cast<std::size_t>(y * kScreenWidth + x)];
  }
  // Sets (x, y) to attribute a (0..15); writes outside the screen are dropped.
  // Returns true when the pixel changed.
  bool Set(int x, int y, std::uint8_t a) {
    if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return false;
    auto& px = pixels[static_cast<std::size_t>(y * kScreenWidth + x)];
    if (px == a) return false;
    px = a;
    ++version;
    return true;
  }
};

// 8-bit level of a 6-bit DAC level by bit replication (0 -> 0, 21 -> 85, 42 -> 170,
// 63 -> 255), as a VGA's digital-to-analogue converter spreads its range.
constexpr std::uint8_t Level6To8(std::uint8_t level) {
  const unsigned l = level & 0x3Fu;
  return static_cast<std::uint8_t>((l << 2) | (l >> 4));
}

// The palette entry as a 32-bit 0x00RRGGBB value.
constexpr std::uint32_t ToXrgb8888(Rgb6 c) {
  return (std::uint32_t{Level6To8(c.r)} << 16) | (std::uint32_t{Level6To8(c.g)} << 8) |
         std::uint32_t{Level6To8(c.b)};
}

// Converts the whole screen to 0x00RRGGBB pixels, row by row (what a present uploads).
// `out` must hold kScreenWidth * kScreenHeight values; a shorter span is left untouched.
void ConvertToXrgb8888(const Framebuffer& fb, std::span<std::uint32_t> out);

}  // namespace korvel::platform
