// Where one-line reports for the person at the terminal go: what failed, and the system's
// reason. The hosts are one (standard error, the browser's console); the file store reports
// through one; tests keep the lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvel::platform {

class ErrorLines {
 public:
  virtual ~ErrorLines() = default;
  virtual void ErrorLine(std::string_view line) = 0;
};

// Keeps the lines (tests, the save driver).
class MemoryErrorLines : public ErrorLines {
 public:
  void ErrorLine(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

}  // namespace korvel::platform
