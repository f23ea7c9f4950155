// Stored forms: every one is a whole number or a multiple of 0.1 or 0.01, computed in double
// and rounded to a single once.
#include "worksheet/stored_form.h"

#include <cmath>
#include <string>
#include <string_view>

#include "worksheet/model.h"
#include "worksheet/number_format.h"

namespace korvel::worksheet {

namespace {

float Rem(double whole, std::int32_t n) { return static_cast<float>(WholeRem(whole, n)); }
double Floor(float v) { return std::floor(static_cast<double>(v)); }
double FloorAbs(float v) { return std::floor(std::fabs(static_cast<double>(v))); }
float Heading(float v) {
  float h = Rem(Floor(v), 360);
  if (h < 0) h = static_cast<float>(static_cast<double>(h) + 360.0);
  return h;
}

// The value read back from its 7-digit text; ClearMark reads as the empty text, 0.
float ThroughText(float cell) {
  const std::string s = cell == ClearMark ? std::string() : TrimBlanks(NumberText(cell));
  return ToSingle(NumberValue(s));
}

}  // namespace

float StoredForm(std::int16_t c, std::int16_t r, float cell, const Units& units) {
  if (!ShownConverted(c, units)) return StoredForm(c, r, cell);
  if (cell == ClearMark) return FileValueOfFigure(c, 0.0, units);
  const float v = ThroughText(cell);
  const std::optional<double> figure = ConvertedFigure(c, v, units);
  return figure ? FileValueOfFigure(c, *figure, units) : v;
}

float StoredForm(std::int16_t c, std::int16_t r, float cell) {
  if (c < kIndAlt || c > kAltSet) return 0;
  // The value passes through its 7-digit text first.
  const float v = ThroughText(cell);
  switch (c) {
    case kIndAlt:
      // Whole feet within the five digits the box holds. An altitude keeps its value when
      // its cell is erased for an edit: 20000 ft stays 20000 ft, whatever the aircraft.
      return Rem(FloorAbs(v), 100000);
    case kWindDir:
      return Rem(FloorAbs(v), 360);
    case kWindVel:
      return Rem(FloorAbs(v), 1000);
    // Kept on purpose: floor(v), so -0.5 F is kept as -1 F.
    case kTemp:
      return ToSingle(Floor(v));
    case kTas:
    case kCas:
      return std::fabs(Rem(std::floor(static_cast<double>(v) + 0.5), 1000));
    case kTc:
      return std::fabs(Rem(Floor(v), 360));
    case kWca:
    case kMagVar:
    case kMagDev:
      return Rem(Floor(v), 180);
    case kTh:
    case kMh:
    case kHdg:
      return Heading(v);
    case kLegDist:
      return r == 0 ? std::fabs(Rem(Floor(v), 11000)) : std::fabs(Rem(Floor(v), 1000));
    case kDistRem:
      return std::fabs(Rem(Floor(v), 10000));
    case kEstGs:
      return Rem(Floor(v), 1000);
    case kEte:
      return std::fabs(v);
    // Kept on purpose: 12.35 reads back from its 7-digit text as 12.3500004 and becomes 12.4.
    case kFuel: {
      const double t = std::fabs(WholeRem(std::floor(10.0 * static_cast<double>(v) + 0.5), 10000));
      return static_cast<float>(t / 10.0);
    }
    case kFuelRem: {
      const double t = WholeRem(std::floor(10.0 * static_cast<double>(v) + 0.5), 10000);
      return static_cast<float>(t / 10.0);
    }
    case kPresAlt:
    case kDensAlt: {
      // Whole feet with their sign: below the standard datum (a cold day, a high altimeter
      // setting) an altitude is negative, and 683 ft for -683 ft would read as a warm day.
      const float feet = Rem(std::trunc(static_cast<double>(v)), 100000);
      return feet == 0 ? 0.0f : feet;  // no negative zero
    }
    // Kept on purpose: modulo 99.00 inches (and altitudes modulo 100,000 ft above).
    case kAltSet: {
      const double t = WholeRem(std::floor(100.0 * static_cast<double>(v) + 0.5), 9900);
      return static_cast<float>(t / 100.0);
    }
    default:
      return 0;
  }
}

}  // namespace korvel::worksheet
