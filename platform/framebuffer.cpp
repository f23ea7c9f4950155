// The standard VGA palette and the conversion of the screen to true-colour pixels.
#include "platform/framebuffer.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace korvel::platform {

namespace {

// Cleared memory for the pixels: calloc takes a block this large straight from the system,
// whose fresh pages read as zero without being written.
std::uint8_t* ClearedPixels() {
  void* p = std::calloc(ScreenPixels::kCount, 1);
  if (p == nullptr) throw std::bad_alloc();
  return static_cast<std::uint8_t*>(p);
}

}  // namespace

ScreenPixels::ScreenPixels() : bytes_(ClearedPixels()) {}

ScreenPixels::ScreenPixels(const ScreenPixels& other) : bytes_(ClearedPixels()) {
  std::memcpy(data(), other.data(), kCount);
}

ScreenPixels& ScreenPixels::operator=(const ScreenPixels& other) {
  if (this != &other) std::memcpy(data(), other.data(), kCount);
  return *this;
}

void ScreenPixels::fill(std::uint8_t attribute) { std::memset(data(), attribute, kCount); }

bool operator==(const ScreenPixels& a, const ScreenPixels& b) {
  return std::memcmp(a.data(), b.data(), ScreenPixels::kCount) == 0;
}

void ScreenPixels::Release::operator()(std::uint8_t* p) const { std::free(p); }

// clang-format off
std::array<Rgb6, 16> DefaultVgaPalette() {
  return {{{0, 0, 0},   {0, 0, 42},  {0, 42, 0},  {0, 42, 42},  {42, 0, 0},  {42, 0, 42},
           {42, 21, 0}, {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
           {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}}};
}
// clang-format on

namespace {

// Each entry's colour on the worksheet and its night colour. The grounds: 0 the screen, 1 the
// check point column, 3 the computed columns, 7 the command boxes, 11 the cells (also the
// text of the pages and editors), 15 the headings (also the names in the column). The inks:
// 2 and 8 the labels and values, 4 the grid, 14 the captions and commands, 10 and 12 the
// title and prompts. 5, 6, 9 and 13 are not drawn; they still differ from the others.
struct NightEntry {
  Rgb6 day;
  Rgb6 night;
};
// clang-format off
constexpr std::array<NightEntry, 16> kNight{{
    {{20, 20, 20}, {2, 1, 0}},   {{0, 0, 42}, {7, 0, 0}},     {{0, 0, 0}, {63, 38, 0}},
    {{0, 42, 42}, {16, 6, 0}},   {{50, 0, 0}, {30, 0, 0}},    {{42, 0, 42}, {52, 4, 0}},
    {{42, 21, 0}, {32, 18, 0}},  {{0, 35, 25}, {18, 9, 0}},   {{0, 0, 0}, {63, 41, 0}},
    {{21, 21, 63}, {24, 14, 0}}, {{21, 63, 21}, {54, 48, 0}}, {{21, 63, 63}, {44, 8, 0}},
    {{63, 21, 21}, {63, 20, 0}}, {{63, 21, 63}, {57, 28, 0}}, {{63, 63, 0}, {63, 53, 0}},
    {{63, 63, 63}, {38, 17, 0}},
}};
// clang-format on

int Brightness(Rgb6 c) { return 30 * c.r + 59 * c.g + 11 * c.b; }

}  // namespace

std::array<Rgb6, 16> NightPalette(const std::array<Rgb6, 16>& day) {
  std::array<Rgb6, 16> night{};
  for (std::size_t i = 0; i < night.size(); ++i) {
    const NightEntry& e = kNight[i];
    const int full = Brightness(e.day);
    const int now = Brightness(day[i]);
    if (full == 0 || now >= full) {
      night[i] = e.night;
      continue;
    }
    const auto dim = [&](std::uint8_t level) {
      return static_cast<std::uint8_t>((level * now + full / 2) / full);
    };
    night[i] = {dim(e.night.r), dim(e.night.g), dim(e.night.b)};
  }
  return night;
}

void ConvertToXrgb8888(const Framebuffer& fb, std::span<std::uint32_t> out) {
  if (out.size() < fb.pixels.size()) return;
  std::array<std::uint32_t, 16> lut{};
  for (std::size_t i = 0; i < lut.size(); ++i) lut[i] = ToXrgb8888(fb.palette[i]);
  for (std::size_t i = 0; i < fb.pixels.size(); ++i) out[i] = lut[fb.pixels[i] & 0x0Fu];
}

}  // namespace korvel::platform
