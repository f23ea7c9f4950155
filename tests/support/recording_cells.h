// The worksheet's cell changes written down instead of drawn: arithmetic tests need no screen.
#pragma once

#include <cstdint>
#include <vector>

#include "worksheet/totals.h"

namespace korvel::testing {

struct RecordingCells final : worksheet::CellChanges {
  struct Change {
    bool erase = false;  // true: the old text erased; false: the new text drawn
    std::int16_t c = 0, r = 0;
    float value = 0;
    friend bool operator==(const Change&, const Change&) = default;
  };
  std::vector<Change> changes;

  void EraseCell(std::int16_t c, std::int16_t r, float old) override {
    changes.push_back({true, c, r, old});
  }
  void DrawCell(std::int16_t c, std::int16_t r, float value) override {
    changes.push_back({false, c, r, value});
  }
};

}  // namespace korvel::testing
