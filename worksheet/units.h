// The units the pilot reads and types pressures, temperatures and fuel in. The worksheet
// files and all the arithmetic keep inches of mercury, degrees Fahrenheit and US gallons;
// a chosen unit changes only the figure a cell shows and what its editor takes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvel::worksheet {

enum class PressureUnit : std::uint8_t { kInHg, kHpa };
enum class TemperatureUnit : std::uint8_t { kFahrenheit, kCelsius };
enum class FuelUnit : std::uint8_t { kUsGallons, kLitres };  // the fuel flow follows: GPH, L/h

// The three independent choices. The default is the files' own units.
struct Units {
  PressureUnit pressure = PressureUnit::kInHg;
  TemperatureUnit temperature = TemperatureUnit::kFahrenheit;
  FuelUnit fuel = FuelUnit::kUsGallons;
  bool operator==(const Units&) const = default;
};

inline constexpr Units kUsUnits{};
inline constexpr Units kMetricUnits{PressureUnit::kHpa, TemperatureUnit::kCelsius,
                                    FuelUnit::kLitres};

// Which of the three choices a column follows; kNone for every column without a unit choice.
enum class UnitChoice : std::uint8_t { kNone, kPressure, kTemperature, kFuel };
UnitChoice ChoiceOfColumn(std::int16_t c);
// `units` with the unit of `choice` switched to the other one.
Units Switched(Units units, UnitChoice choice);
// Column c is shown in a unit other than the one the files keep.
bool ShownConverted(std::int16_t c, const Units& units);

// Conversions. 1 inHg is 33.8638866667 hPa (the mercury column at 0 degrees C and standard
// gravity); 1 US gallon is exactly 3.785411784 litres.
inline constexpr double kHpaPerInHg = 33.8638866667;
inline constexpr double kLitresPerUsGallon = 3.785411784;
inline double HpaFromInHg(double inHg) { return inHg * kHpaPerInHg; }
inline double InHgFromHpa(double hPa) { return hPa / kHpaPerInHg; }
inline double CelsiusFromFahrenheit(double f) { return (f - 32.0) * 5.0 / 9.0; }
inline double FahrenheitFromCelsius(double c) { return c * 9.0 / 5.0 + 32.0; }
inline double LitresFromUsGallons(double gal) { return gal * kLitresPerUsGallon; }
inline double UsGallonsFromLitres(double litres) { return litres / kLitresPerUsGallon; }

// The figure a cell of column c shows for the file-unit value `fileValue` when the column is shown
// converted: whole hectopascals, whole degrees Celsius, litres in tenths (the leg fuel and the
// fuel flow without their sign, as in gallons). nullopt when the value has no sensible figure
// in that unit (a pressure below nothing, a temperature below absolute zero, a fuel figure
// wider than its field); the cell then shows its out-of-range form.
std::optional<double> ConvertedFigure(std::int16_t c, float fileValue, const Units& units);
// The file-unit value a figure in the column's shown unit stands for, rounded to a single.
// ConvertedFigure of it gives the figure back for every figure the editor takes: the error of
// the conversion and of the single is below a thousandth of the figure's last digit.
float FileValueOfFigure(std::int16_t c, double figure, const Units& units);

// The figure the editor of a cell of column c opens with: the cell's value, or its figure in
// the shown unit (0, an empty field, when it has none).
float FigureToEdit(std::int16_t c, float cell, const Units& units);
// The file-unit value of what the editor returned: a figure in the shown unit converted once,
// ClearMark kept as it is (its stored form is the shown unit's 0).
float FileValueTyped(std::int16_t c, float typed, const Units& units);

// What the editor of cell (c, r) may take. The files' units keep the editor's own rules
// (8 characters, a leading minus, one decimal point, no range); a converted unit takes only
// the figures its column can hold, whole hectopascals 850..1100, whole degrees Celsius from
// absolute zero up, litres with one decimal.
struct EntryRule {
  bool minus = true;    // a leading minus sign may be typed
  int wholeDigits = 8;  // most digits before the decimal point
  int decimals = 8;     // most digits after it; 0: no decimal point
  double lowest = -1e300;
  double highest = 1e300;
  bool operator==(const EntryRule&) const = default;
};
EntryRule EntryRuleFor(std::int16_t c, std::int16_t r, const Units& units);
// `text` (sign, digits, point) can still become a figure the rule takes by typing more; a
// key whose text fails this is ignored, like any key the editor does not take.
bool EntryCanBecome(const EntryRule& rule, std::string_view text);
// The edit may end with `text`: it is empty (the cell is cleared), or the rule takes it and
// its figure lies in the rule's range. Otherwise the ending key is ignored and the pilot types on.
bool EntryMayEnd(const EntryRule& rule, std::string_view text);

// The unit a cell's value is in, in code page 437: "inHg" or "hPa", "\xF8" "F" or "\xF8" "C",
// "gal" or "L" for fuel and fuel remaining, "gal/h" or "L/h" for the fuel flow (17, 0). ""
// for a column without a unit choice.
std::string_view UnitSymbol(std::int16_t c, std::int16_t r, const Units& units);
// The unit in words for messages: "inches of mercury", "hectopascals".
std::string_view PressureUnitWords(const Units& units);

// The choices by name, as the command line and the settings file write them: a preset "us"
// or "metric", or a single choice "inhg" / "hpa", "f" / "c", "gal" / "l". Case is ignored.
std::optional<Units> UnitsPreset(std::string_view name);
std::optional<PressureUnit> PressureUnitNamed(std::string_view name);
std::optional<TemperatureUnit> TemperatureUnitNamed(std::string_view name);
std::optional<FuelUnit> FuelUnitNamed(std::string_view name);
std::string_view NameOf(PressureUnit unit);
std::string_view NameOf(TemperatureUnit unit);
std::string_view NameOf(FuelUnit unit);

}  // namespace korvel::worksheet
