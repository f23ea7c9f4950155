// The program runs start to finish under the scripted host.
#include <gtest/gtest.h>

#include "app/startup.h"
#include "tests/support/test_program.h"

namespace korvel {
namespace {

TEST(Smoke, FreshProgramHasStandardAltimeterAfterInitialCells) {
  testing::TestProgram t;
  worksheet::SetInitialCells(t.p().ws);
  EXPECT_FLOAT_EQ(t.p().ws.Cell(worksheet::kAltSet, 1), 29.92f);
  EXPECT_EQ(t.p().ws.Cell(worksheet::kAltSet, 0), 0.0f);
  EXPECT_EQ(t.p().ws.Name(1), std::string(50, ' '));
}

}  // namespace
}  // namespace korvel
