// The remembered choices: parsing and writing "korvel.cfg".
#include "files/settings.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace korvel::files {

namespace {

// Upper-case letters, blanks and '=' are not in the set, so the first '=' of a formatted line is
// where its key ends.
bool IsKeyChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
}

}  // namespace

bool IsSettingsKey(std::string_view key) {
  // A key has 1 to 64 characters; the empty check is needed because all_of is true for an empty
  // range.
  return !key.empty() && key.size() <= 64 && std::all_of(key.begin(), key.end(), IsKeyChar);
}

bool IsSettingsValue(std::string_view value) {
  // An empty value passes, and so does one holding '='. Bytes above 127 fail whether char is
  // signed (below ' ') or unsigned (above '~').
  return value.size() <= 256 &&
         std::all_of(value.begin(), value.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

bool Settings::Set(std::string_view key, std::string_view value) {
  if (!IsSettingsKey(key) || !IsSettingsValue(value)) return false;
  // A known key is overwritten where it stands, which keeps keys unique and the order of the file;
  // when parsing, this also makes the last of repeated lines win.
  for (auto& [k, v] : entries_) {
    if (k == key) {
      v = value;
      return true;
    }
  }
  entries_.emplace_back(key, value);
  return true;
}

void Settings::Erase(std::string_view key) {
  std::erase_if(entries_, [key](const auto& e) { return e.first == key; });
}

// The view points into the stored string, so it must not be kept across a later Set or Erase.
std::optional<std::string_view> Settings::Get(std::string_view key) const {
  for (const auto& [k, v] : entries_) {
    if (k == key) return std::string_view(v);
  }
  return std::nullopt;
}

std::optional<long> Settings::GetInt(std::string_view key, long min, long max) const {
  const auto text = Get(key);
  if (!text || text->empty()) return std::nullopt;
  long value = 0;
  const char* end = text->data() + text->size();
  const auto [ptr, ec] = std::from_chars(text->data(), end, value);
  // from_chars takes no leading blank or '+', and reports a number too large for long through ec.
  // The test of ptr refuses trailing text: "30x" stops at 'x', before end.
  if (ec != std::errc() || ptr != end || value < min || value > max) return std::nullopt;
  return value;
}

std::optional<std::size_t> Settings::GetChoice(std::string_view key,
                                               std::span<const std::string_view> choices) const {
  const auto text = Get(key);
  if (!text) return std::nullopt;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (choices[i] == *text) return i;
  }
  return std::nullopt;
}

Settings ParseSettings(std::span<const std::uint8_t> file) {
  Settings settings;
  std::string_view rest(reinterpret_cast<const char*>(file.data()), file.size());
  while (!rest.empty()) {
    const std::size_t eol = rest.find('\n');
    // A last line without its line feed may have been cut by the bounded read: only a
    // complete line counts.
    if (eol == std::string_view::npos) break;
    std::string_view line = rest.substr(0, eol);
    rest.remove_prefix(eol + 1);
    // The carriage return of a CR LF file has to go first, or IsSettingsValue would refuse the
    // value and the line would be lost.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Split at the first '=': "a=b=c" gives key "a" and value "b=c", while "=b" has an empty key,
    // which Set refuses.
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    // Set refuses a malformed key or value, which drops the line.
    (void)settings.Set(line.substr(0, eq), line.substr(eq + 1));
  }
  return settings;
}

std::vector<std::uint8_t> FormatSettings(const Settings& settings) {
  std::vector<std::uint8_t> out;
  for (const auto& [k, v] : settings.Entries()) {
    out.insert(out.end(), k.begin(), k.end());
    out.push_back('=');
    out.insert(out.end(), v.begin(), v.end());
    // The last line needs its line feed too, since ParseSettings ignores a line without one.
    out.push_back('\n');
  }
  return out;
}

Settings ReadSettingsFile(platform::FileStore& files) {
  const auto name = files.Find(kSettingsFileName);
  if (!name) return {};
  const auto data = files.ReadPrefix(*name, kSettingsReadBytes);
  if (!data) return {};
  return ParseSettings(*data);
}

bool WriteSettingsFile(platform::FileStore& files, const Settings& settings) {
  return files.WriteReplace(kSettingsFileName, FormatSettings(settings));
}

namespace {

constexpr std::string_view kPressureKey = "units.pressure";
constexpr std::string_view kTemperatureKey = "units.temperature";
constexpr std::string_view kFuelKey = "units.fuel";
constexpr std::string_view kPaletteKey = "screen.palette";
// The order is relied on: index 1 is the night palette for both the reader and the writer below.
constexpr std::array<std::string_view, 2> kPalettes = {"normal", "night"};

}  // namespace

worksheet::Units SettingsUnits(const Settings& settings) {
  worksheet::Units units;
  const auto value = [&settings](std::string_view key) {
    return settings.Get(key).value_or(std::string_view());
  };
  // Each unit falls back by itself to what a new Units holds, so one unknown name does not disturb
  // the other two.
  units.pressure = worksheet::PressureUnitNamed(value(kPressureKey)).value_or(units.pressure);
  units.temperature =
      worksheet::TemperatureUnitNamed(value(kTemperatureKey)).value_or(units.temperature);
  units.fuel = worksheet::FuelUnitNamed(value(kFuelKey)).value_or(units.fuel);
  return units;
}

void SetSettingsUnits(Settings& settings, const worksheet::Units& units) {
  // The names are keys' values the file always takes.
  (void)settings.Set(kPressureKey, worksheet::NameOf(units.pressure));
  (void)settings.Set(kTemperatureKey, worksheet::NameOf(units.temperature));
  (void)settings.Set(kFuelKey, worksheet::NameOf(units.fuel));
}

bool SettingsNightPalette(const Settings& settings) {
  // An empty optional never equals 1, so an unset or unknown palette gives false without a check
  // of its own.
  return settings.GetChoice(kPaletteKey, kPalettes) == std::size_t{1};
}

// Changes only the settings in memory; WriteSettingsFile has to follow for the choice to reach the
// file.
void SetSettingsNightPalette(Settings& settings, bool night) {
  (void)settings.Set(kPaletteKey, kPalettes[night ? 1 : 0]);
}

}  // namespace korvel::files
