// Prints the navigation arithmetic of a grid of legs as the bits of each single: airspeed
// conversion both ways, the wind triangle, the density factor and the climb tables. The
// desktop build and the browser build of this table must print the same lines, so that the
// browser edition computes digit for digit what the desktop does (its maths library is
// another one).
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "worksheet/calculations.h"
#include "worksheet/climb.h"

namespace {

std::uint32_t Bits(float v) {
  std::uint32_t b = 0;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

}  // namespace

int main() {
  using namespace korvel::worksheet;
  for (float speed = 40; speed <= 260; speed += 11) {
    for (float pa = -2000; pa <= 24000; pa += 1300) {
      for (float t = -50; t <= 50; t += 6.5f) {
        float cas = 0;
        float tas = 0;
        CasFromTas(speed, pa, t, cas);
        TasFromCas(speed, pa, t, tas);
        std::printf("air %08" PRIx32 " %08" PRIx32 "\n", Bits(cas), Bits(tas));
      }
    }
  }
  for (float wd = 0; wd < 360; wd += 23) {
    for (float wv = 0; wv <= 80; wv += 7) {
      for (float tc = 0; tc < 360; tc += 17) {
        for (float tas = 50; tas <= 250; tas += 50) {
          float gs = 0;
          float th = 0;
          float wca = 0;
          WindTriangle(wd, wv, tc, tas, gs, th, wca);
          std::printf("wind %08" PRIx32 " %08" PRIx32 " %08" PRIx32 "\n", Bits(gs), Bits(th),
                      Bits(wca));
        }
      }
    }
  }
  for (float pa = -3000; pa <= 40000; pa += 700) {
    for (float t = -60; t <= 60; t += 3.5f) {
      float factor = 0;
      const bool ok = DensityFactor(pa, t, factor);
      std::printf("density %d %08" PRIx32 "\n", ok ? 1 : 0, Bits(factor));
    }
  }
  for (float type = 1; type <= 4; type += 1) {
    for (float field = 0; field <= 8000; field += 900) {
      for (float cruise = 1000; cruise <= 16000; cruise += 1100) {
        for (float t = -20; t <= 40; t += 9) {
          float speed = 0;
          float time = 0;
          float fuel = 0;
          float distance = 0;
          ClimbPerformance(type, field, cruise, t, speed, time, fuel, distance);
          std::printf("climb %08" PRIx32 " %08" PRIx32 " %08" PRIx32 " %08" PRIx32 "\n",
                      Bits(speed), Bits(time), Bits(fuel), Bits(distance));
        }
      }
    }
  }
  return 0;
}
