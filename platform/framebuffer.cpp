// The standard VGA palette.
#include "platform/framebuffer.h"

namespace korvel::platform {

std::array<Rgb6, 16> DefaultVgaPalette() {
  return {{{0, 0, 0},   {0, 0, 42},  {0, 42, 0},  {0, 42, 42},  {42, 0, 0},  {42, 0, 42},
           {42, 21, 0}, {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
           {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}}};
}

}  // namespace korvel::platform
