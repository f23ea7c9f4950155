// The number of the aircraft-type file's first line, at the edges of what a double holds:
// the reading must give the same value on every C++ library the program is built with.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "files/worksheet_files.h"

namespace korvel {
namespace {

TEST(AircraftTypeLineValue, ReadsTheLongestNumberAtTheFront) {
  struct Case {
    const char* line;
    double value;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {" 3 \r\n", 3},
      {"  -3.5x", -3.5},
      {".5", 0.5},
      {"7.", 7},
      {".", 0},
      {"+", 0},
      {"2.5D1", 25},
      {"2.5e", 2.5},
      {"2.5e+", 2.5},
      {"1e999", inf},
      {"-1e999", -inf},
      {"1e-999", 0},
      {"4.9e-324", 4.9e-324},
      {"0.1", 0.1},
      {"\t12\r\n", 12},
  };
  for (const Case& c : cases) {
    const std::string line(c.line);
    const std::vector<std::uint8_t> file(line.begin(), line.end());
    // Given a first line, When its value is read, Then it is the number at its front.
    const double v = files::AircraftTypeLineValue(file);
    EXPECT_EQ(v, c.value) << '"' << c.line << '"';
    EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << '"' << c.line << '"';
  }
}

}  // namespace
}  // namespace korvel
