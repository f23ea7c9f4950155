// Where one-line reports for the person at the terminal go: what failed, and the system's
// reason. The hosts are one (standard error, the browser's console); the file store reports
// through one; tests keep the lines.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::platform {

class ErrorLines {
 public:
  virtual ~ErrorLines() = default;
  virtual void ErrorLine(std::string_view line) = 0;
};

// One line to a terminal stream, flushed at once, so that it stands in order with what
// the program prints next and survives an abrupt end.
inline void PutLine(std::FILE* stream, std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

// A line as the terminal gets it: every diagnostic starts with the program's name, so that
// in a script's log it says where it came from.
inline std::string Diagnostic(std::string_view line) {
  constexpr std::string_view kName = "korvel: ";
  if (line.substr(0, kName.size()) == kName) return std::string(line);
  std::string out(kName);
  return out.append(line);
}

// Keeps the lines (tests, the save driver).
class MemoryErrorLines : public ErrorLines {
 public:
  void ErrorLine(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

}  // namespace korvel::platform
