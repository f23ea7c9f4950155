// The unit choices: converted figures and the file values behind them, the editor's rules
// per unit, and the units' symbols and names.
#include "worksheet/units.h"

#include <cmath>

#include "worksheet/model.h"
#include "worksheet/number_format.h"

namespace korvel::worksheet {

namespace {

// Figures tested against a range may differ from its ends by the error of a single; every
// figure typed in a converted unit has one decimal at most.
constexpr double kRangeSlack = 1e-3;

// The lowest temperature there is: absolute zero, in degrees Celsius.
constexpr double kAbsoluteZeroC = -273.15;
// From here on a whole number of degrees no longer has a 7-digit text.
constexpr double kWidestTemperatureC = 1e7;
// A converted fuel figure has a field of five characters: 999.9 at most, in tenths.
constexpr double kWidestFuelTenths = 9999;
// A pressure in whole hectopascals has four digits at most.
constexpr double kWidestHpa = 9999;

// The editor's ranges in the converted units: a QNH the earth's surface can have, any
// temperature above absolute zero, fuel figures that fit their field.
constexpr double kLowestQnh = 850;
constexpr double kHighestQnh = 1100;
constexpr double kLowestTypedCelsius = -273;
constexpr double kHighestTypedCelsius = 999;
constexpr double kHighestTypedLitres = 999.9;

char Lower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

bool Unlimited(const EntryRule& rule) { return rule.lowest <= -1e299 && rule.highest >= 1e299; }

bool Overlaps(double lo, double hi, const EntryRule& rule) {
  return hi >= rule.lowest - kRangeSlack && lo <= rule.highest + kRangeSlack;
}

}  // namespace

UnitChoice ChoiceOfColumn(std::int16_t c) {
  switch (c) {
    case kAltSet:
      return UnitChoice::kPressure;
    case kTemp:
      return UnitChoice::kTemperature;
    case kFuel:
    case kFuelRem:
      return UnitChoice::kFuel;
    default:
      return UnitChoice::kNone;
  }
}

Units Switched(Units units, UnitChoice choice) {
  switch (choice) {
    case UnitChoice::kPressure:
      units.pressure =
          units.pressure == PressureUnit::kInHg ? PressureUnit::kHpa : PressureUnit::kInHg;
      break;
    case UnitChoice::kTemperature:
      units.temperature = units.temperature == TemperatureUnit::kFahrenheit
                              ? TemperatureUnit::kCelsius
                              : TemperatureUnit::kFahrenheit;
      break;
    case UnitChoice::kFuel:
      units.fuel = units.fuel == FuelUnit::kUsGallons ? FuelUnit::kLitres : FuelUnit::kUsGallons;
      break;
    case UnitChoice::kNone:
      break;
  }
  return units;
}

bool ShownConverted(std::int16_t c, const Units& units) {
  switch (ChoiceOfColumn(c)) {
    case UnitChoice::kPressure:
      return units.pressure == PressureUnit::kHpa;
    case UnitChoice::kTemperature:
      return units.temperature == TemperatureUnit::kCelsius;
    case UnitChoice::kFuel:
      return units.fuel == FuelUnit::kLitres;
    case UnitChoice::kNone:
      break;
  }
  return false;
}

std::optional<double> ConvertedFigure(std::int16_t c, float fileValue, const Units& units) {
  if (!ShownConverted(c, units)) return std::nullopt;
  const double v = fileValue;
  switch (ChoiceOfColumn(c)) {
    case UnitChoice::kPressure: {
      const double hPa = HpaFromInHg(v);
      const double whole = std::floor(hPa + 0.5);
      if (!(hPa >= 0) || whole > kWidestHpa) return std::nullopt;
      return whole;
    }
    case UnitChoice::kTemperature: {
      const double celsius = CelsiusFromFahrenheit(v);
      if (!(celsius >= kAbsoluteZeroC) || celsius >= kWidestTemperatureC) return std::nullopt;
      return std::floor(celsius + 0.5);
    }
    case UnitChoice::kFuel: {
      double tenths = std::floor(10.0 * LitresFromUsGallons(v) + 0.5);
      // The leg fuel and the fuel flow have no sign, in litres as in gallons.
      if (c == kFuel) tenths = std::fabs(tenths);
      if (!(std::fabs(tenths) <= kWidestFuelTenths)) return std::nullopt;
      return tenths / 10.0;
    }
    case UnitChoice::kNone:
      break;
  }
  return std::nullopt;
}

float FileValueOfFigure(std::int16_t c, double figure, const Units& units) {
  if (!ShownConverted(c, units)) return ToSingle(figure);
  switch (ChoiceOfColumn(c)) {
    case UnitChoice::kPressure:
      return ToSingle(InHgFromHpa(figure));
    case UnitChoice::kTemperature:
      return ToSingle(FahrenheitFromCelsius(figure));
    case UnitChoice::kFuel:
      return ToSingle(UsGallonsFromLitres(figure));
    case UnitChoice::kNone:
      break;
  }
  return ToSingle(figure);
}

float FigureToEdit(std::int16_t c, float cell, const Units& units) {
  if (!ShownConverted(c, units)) return cell;
  return ToSingle(ConvertedFigure(c, cell, units).value_or(0.0));
}

float FileValueTyped(std::int16_t c, float typed, const Units& units) {
  if (typed == ClearMark) return ClearMark;
  return FileValueOfFigure(c, typed, units);
}

EntryRule EntryRuleFor(std::int16_t c, std::int16_t r, const Units& units) {
  if (!ShownConverted(c, units)) return EntryRule{};
  switch (ChoiceOfColumn(c)) {
    case UnitChoice::kPressure:
      return EntryRule{false, 4, 0, kLowestQnh, kHighestQnh};
    case UnitChoice::kTemperature:
      return EntryRule{true, 3, 0, kLowestTypedCelsius, kHighestTypedCelsius};
    case UnitChoice::kFuel:
      // Only the leg fuel, the fuel flow and the fuel on board are typed.
      if (c == kFuel || r == 0) return EntryRule{false, 3, 1, 0, kHighestTypedLitres};
      break;
    case UnitChoice::kNone:
      break;
  }
  return EntryRule{};
}

bool EntryCanBecome(const EntryRule& rule, std::string_view text) {
  // The files' own units keep the editor's own rules, whatever the text holds.
  if (Unlimited(rule)) return true;
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) {
    if (!rule.minus) return false;
    ++i;
  }
  double whole = 0;
  int wholeDigits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    whole = whole * 10 + (text[i] - '0');
    ++wholeDigits;
  }
  if (wholeDigits > rule.wholeDigits) return false;
  const bool point = i < text.size() && text[i] == '.';
  double fraction = 0;
  int decimals = 0;
  if (point) {
    if (rule.decimals == 0) return false;
    double scale = 0.1;
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      fraction += scale * (text[i] - '0');
      scale /= 10;
      ++decimals;
    }
    if (decimals > rule.decimals) return false;
  }
  if (i != text.size()) return false;

  // The magnitudes that typing more can reach, as intervals: with the point typed, the
  // further decimals; without it, j more whole digits and then any decimals.
  const double finest = rule.decimals > 0 ? std::pow(10.0, -rule.decimals) : 1.0;
  const double anyDecimals = rule.decimals > 0 ? 1.0 - finest : 0.0;
  auto reaches = [&](double lo, double hi) {
    return negative ? Overlaps(-hi, -lo, rule) : Overlaps(lo, hi, rule);
  };
  if (point) {
    const double low = whole + fraction;
    const double high = decimals < rule.decimals ? low + std::pow(10.0, -decimals) - finest : low;
    return reaches(low, high);
  }
  double scale = 1;
  for (int j = 0; j <= rule.wholeDigits - wholeDigits; ++j, scale *= 10) {
    const double low = whole * scale;
    if (reaches(low, low + scale - 1 + anyDecimals)) return true;
  }
  return false;
}

bool EntryMayEnd(const EntryRule& rule, std::string_view text) {
  if (text.empty() || Unlimited(rule)) return true;
  if (!EntryCanBecome(rule, text)) return false;
  const double figure = ToSingle(NumberValue(text));
  return figure >= rule.lowest - kRangeSlack && figure <= rule.highest + kRangeSlack;
}

std::string_view UnitSymbol(std::int16_t c, std::int16_t r, const Units& units) {
  const bool converted = ShownConverted(c, units);
  switch (ChoiceOfColumn(c)) {
    case UnitChoice::kPressure:
      return converted ? "hPa" : "inHg";
    case UnitChoice::kTemperature:
      return converted ? "\xF8"
                         "C"
                       : "\xF8"
                         "F";
    case UnitChoice::kFuel:
      if (c == kFuel && r == 0) return converted ? "L/h" : "gal/h";
      return converted ? "L" : "gal";
    case UnitChoice::kNone:
      break;
  }
  return "";
}

std::string_view PressureUnitWords(const Units& units) {
  return units.pressure == PressureUnit::kHpa ? "hectopascals" : "inches of mercury";
}

std::optional<Units> UnitsPreset(std::string_view name) {
  if (SameName(name, "us")) return kUsUnits;
  if (SameName(name, "metric")) return kMetricUnits;
  return std::nullopt;
}

std::optional<PressureUnit> PressureUnitNamed(std::string_view name) {
  for (PressureUnit unit : {PressureUnit::kInHg, PressureUnit::kHpa}) {
    if (SameName(name, NameOf(unit))) return unit;
  }
  return std::nullopt;
}

std::optional<TemperatureUnit> TemperatureUnitNamed(std::string_view name) {
  for (TemperatureUnit unit : {TemperatureUnit::kFahrenheit, TemperatureUnit::kCelsius}) {
    if (SameName(name, NameOf(unit))) return unit;
  }
  return std::nullopt;
}

std::optional<FuelUnit> FuelUnitNamed(std::string_view name) {
  for (FuelUnit unit : {FuelUnit::kUsGallons, FuelUnit::kLitres}) {
    if (SameName(name, NameOf(unit))) return unit;
  }
  return std::nullopt;
}

std::string_view NameOf(PressureUnit unit) { return unit == PressureUnit::kHpa ? "hpa" : "inhg"; }
std::string_view NameOf(TemperatureUnit unit) {
  return unit == TemperatureUnit::kCelsius ? "c" : "f";
}
std::string_view NameOf(FuelUnit unit) { return unit == FuelUnit::kLitres ? "l" : "gal"; }

}  // namespace korvel::worksheet
