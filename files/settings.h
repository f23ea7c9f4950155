// The choices Korvel remembers between runs besides the aircraft type (units, night palette,
// fuel reserve, ...): lines "key=value" in "korvel.cfg" in the worksheet folder.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_store.h"
#include "worksheet/units.h"

namespace korvel::files {

inline constexpr std::string_view kSettingsFileName = "korvel.cfg";
// The front of the file that is read: far more than the few short lines it holds.
inline constexpr std::size_t kSettingsReadBytes = 4096;

// The remembered choices as key and value texts. Each feature owns its key and reads its value
// with the typed getters, so a value it does not understand reads as "not set" and it keeps its
// default. Keys the running program does not know (written by a newer one) are kept as they
// are when the file is written again.
class Settings {
 public:
  // Keys are lower-case letters, digits, '.', '_' and '-'; values printable ASCII without
  // line breaks. Set refuses (false) anything else, so the file always parses back.
  [[nodiscard]] bool Set(std::string_view key, std::string_view value);
  void Erase(std::string_view key);
  std::optional<std::string_view> Get(std::string_view key) const;
  // The value as a whole number in [min, max]; nullopt when unset, not a number or outside.
  std::optional<long> GetInt(std::string_view key, long min, long max) const;
  // The index of the value in `choices`; nullopt when unset or not one of them.
  std::optional<std::size_t> GetChoice(std::string_view key,
                                       std::span<const std::string_view> choices) const;
  const std::vector<std::pair<std::string, std::string>>& Entries() const { return entries_; }
  bool operator==(const Settings&) const = default;

 private:
  std::vector<std::pair<std::string, std::string>> entries_;  // in file order, keys unique
};

bool IsSettingsKey(std::string_view key);
bool IsSettingsValue(std::string_view value);
// The file's content: one "key=value" line each, LF. Lines that are not of that form
// (damaged, hand-edited wrongly) are dropped; a repeated key keeps its last value.
Settings ParseSettings(std::span<const std::uint8_t> file);
std::vector<std::uint8_t> FormatSettings(const Settings& settings);

// Start-up: the remembered choices; empty (every feature at its default) when there is no
// file or it cannot be read.
Settings ReadSettingsFile(platform::FileStore& files);
// After a choice changed: replaces "korvel.cfg" as a whole. False when it could not be
// written (the old file is then untouched); the store has reported why.
[[nodiscard]] bool WriteSettingsFile(platform::FileStore& files, const Settings& settings);

// The unit choices, under "units.pressure" (inhg, hpa), "units.temperature" (f, c) and
// "units.fuel" (gal, l). A choice unset or not understood is the files' own unit.
worksheet::Units SettingsUnits(const Settings& settings);
void SetSettingsUnits(Settings& settings, const worksheet::Units& units);

// The screen's palette, under "screen.palette" (normal, night): true for the night palette.
// Unset or not understood is the normal one.
bool SettingsNightPalette(const Settings& settings);
void SetSettingsNightPalette(Settings& settings, bool night);

}  // namespace korvel::files
