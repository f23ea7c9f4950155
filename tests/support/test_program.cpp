// Test program set-up.
#include "tests/support/test_program.h"

#include <atomic>
#include <random>

namespace korvel::testing {

// Gives tests their folders and ties a program to a temporary one, which TestProgram makes on
// construction and deletes with its contents at the end.
std::filesystem::path FontDirectory() { return KORVEL_TEST_FONT_DIR; }
std::filesystem::path TestSourceDirectory() { return KORVEL_TEST_SOURCE_DIR; }

std::filesystem::path MakeTempDirectory(const std::string& tag) {
  static std::atomic<unsigned> counter{0};
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto dir = base / (tag + "-" + std::to_string(rd()) + "-" + std::to_string(counter++));
    // False means the name already exists, so the loop draws another.
    if (std::filesystem::create_directory(dir)) return dir;
  }
}

TestProgram::TestProgram(const std::string& tag)
    : dir(MakeTempDirectory(tag)), files(dir, FontDirectory()) {
  program = std::make_unique<Program>(host, files, printer);
}

TestProgram::~TestProgram() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace korvel::testing
