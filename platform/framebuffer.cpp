// The standard VGA palette and the conversion of the screen to true-colour pixels.
#include "platform/framebuffer.h"

namespace korvel::platform {

// clang-format off
std::array<Rgb6, 16> DefaultVgaPalette() {
  return {{{0, 0, 0},   {0, 0, 42},  {0, 42, 0},  {0, 42, 42},  {42, 0, 0},  {42, 0, 42},
           {42, 21, 0}, {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
           {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}}};
}
// clang-format on

void ConvertToXrgb8888(const Framebuffer& fb, std::span<std::uint32_t> out) {
  if (out.size() < fb.pixels.size()) return;
  std::array<std::uint32_t, 16> lut{};
  for (std::size_t i = 0; i < lut.size(); ++i) lut[i] = ToXrgb8888(fb.palette[i]);
  for (std::size_t i = 0; i < fb.pixels.size(); ++i) out[i] = lut[fb.pixels[i] & 0x0Fu];
}

}  // namespace korvel::platform
