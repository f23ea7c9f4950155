// The worksheet in memory: the grid of cells, the check point names and the program-wide
// settings that the calculations, display, editors, files and printed log share.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "worksheet/units.h"

namespace korvel::worksheet {

inline constexpr int kLegs = 11;         // legs 1..11, flown between check points 1..12
inline constexpr int kColumns = 23;      // column ids 0..22
inline constexpr int kRows = kLegs + 1;  // row 0 totals, rows 1..kLegs the legs
inline constexpr int kCells = kColumns * kRows;
inline constexpr int kNameLength = 50;
inline constexpr int kNames = kLegs + 1;  // a check point at each end of every leg

// Entered as an empty numeric field; shown as the column's text of 0.
inline constexpr float ClearMark = -99999.0f;

// Names of columns 1..22 in id order; LabelToCell looks a column up here.
// clang-format off
inline constexpr std::array<std::string_view, 22> kColumnNames = {
    "IND ALT", "WIND DIR", "WIND VEL", "TEMP",    "TAS",      "TC",       "WCA",      "TH",
    "MAG VAR", "MH",       "MAG DEV",  "HDG",     "LEG DIST", "DIST REM", "EST GS",   "ETE",
    "FUEL",    "FUEL REM", "PRES ALT", "DENS ALT", "CAS",     "ALT SET"};

// Column ids.
enum ColumnId : std::int16_t {
  kName = 0, kIndAlt = 1, kWindDir = 2, kWindVel = 3, kTemp = 4, kTas = 5, kTc = 6, kWca = 7,
  kTh = 8, kMagVar = 9, kMh = 10, kMagDev = 11, kHdg = 12, kLegDist = 13, kDistRem = 14,
  kEstGs = 15, kEte = 16, kFuel = 17, kFuelRem = 18, kPresAlt = 19, kDensAlt = 20, kCas = 21,
  kAltSet = 22
};
// clang-format on

// The four row-0 cells the worksheet shows: total distance, total time, fuel flow and fuel on
// board. The other row-0 cells hold no value that anything reads.
inline constexpr std::array<ColumnId, 4> kShownTotals = {kLegDist, kEte, kFuel, kFuelRem};

// Whether cell (c, r) appears on the screen: columns 1..22 of every leg, and kShownTotals.
constexpr bool IsShownCell(int c, int r) {
  if (c < kIndAlt || c > kAltSet || r < 0 || r >= kRows) return false;
  if (r > 0) return true;
  for (const ColumnId t : kShownTotals)
    if (t == c) return true;
  return false;
}

// The cells the wind triangle gives a leg: the ground speed, the correction angle and the
// three headings that follow from the true heading. A leg the wind will not let the aircraft
// fly shows none of them as a solution.
inline constexpr std::array<ColumnId, 5> kWindResults = {kEstGs, kWca, kTh, kMh, kHdg};
constexpr bool IsWindResult(int c) {
  for (const ColumnId w : kWindResults)
    if (w == c) return true;
  return false;
}

struct Worksheet {
  // WorksheetGrid: cell (c, r) is element 23 * r + c.
  std::array<float, kCells> WorksheetGrid{};
  // CheckpointNames 1..12, each exactly 50 characters (index 0 is name 1).
  std::array<std::array<char, kNameLength>, kNames> CheckpointNames{};
  std::int16_t CalcMode = 0;       // -1 on, 0 off
  std::int16_t AircraftType = 0;   // 1 C152, 2 C172, 3 Arrow III, 4 Seminole, 0 none
  std::int16_t TasEntered = 0;     // 1: TAS typed, CAS derived; 0: the reverse
  std::int16_t PropagateDown = 0;  // -1: last edit ended with Alt+A
  std::string CurrentFileName;
  // The units cells are shown and typed in; the cells themselves keep the files' units.
  Units units;
  // Leg r (1..11) cannot be flown: when it was last worked out, the wind triangle had no
  // solution (a cross wind at or above the TAS, or a head wind that leaves nothing along
  // the course), so its ground speed is 0 and it has no heading. Only the leg calculation
  // sets it; the files do not hold it (their layout stays), a loaded worksheet works it out
  // again, and with Calc off it stays as the cells do.
  std::array<bool, kRows> WindExceedsTas{};

  Worksheet() { ClearNames(); }

  float& Cell(int c, int r) { return WorksheetGrid[static_cast<std::size_t>(kColumns * r + c)]; }
  float Cell(int c, int r) const {
    return WorksheetGrid[static_cast<std::size_t>(kColumns * r + c)];
  }
  // Name k (1..12) as its 50 stored characters.
  std::string Name(int k) const {
    const auto& n = CheckpointNames[static_cast<std::size_t>(k - 1)];
    return std::string(n.begin(), n.end());
  }
  // Stores name k padded with blanks or cut to 50 characters.
  void SetName(int k, std::string_view text) {
    auto& n = CheckpointNames[static_cast<std::size_t>(k - 1)];
    for (std::size_t i = 0; i < n.size(); ++i) n[i] = i < text.size() ? text[i] : ' ';
  }
  bool CannotBeFlown(int r) const {
    return r >= 1 && r <= kLegs && WindExceedsTas[static_cast<std::size_t>(r)];
  }
  void ClearNames() {
    for (int k = 1; k <= kNames; ++k) SetName(k, "");
  }
};

// The standard altimeter setting every leg starts with, a temperature of 0 in the chosen
// unit (0 F, or 32 F when it is shown in Celsius), and CalcMode on.
void SetInitialCells(Worksheet& ws);
// A fresh worksheet, as the program starts with: blank names, every cell 0, then the initial
// cells, and no leg marked as one that cannot be flown. The aircraft type, the flags and the
// file name are left as they are.
void ResetWorksheet(Worksheet& ws);

}  // namespace korvel::worksheet
