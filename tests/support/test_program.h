// A fresh program over a scripted host, a temporary directory and an in-memory printer.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/program.h"
#include "tests/support/scripted_host.h"

namespace korvel::testing {

// Directory holding the generated font files (the build directory).
std::filesystem::path FontDirectory();
// Directory of the test sources (golden files and data live below it).
std::filesystem::path TestSourceDirectory();
// A new, empty directory under the system's temporary directory.
std::filesystem::path MakeTempDirectory(const std::string& tag);

// Runs `f` (the program, or a part of it) and returns the status it ended the program with;
// -1 when it just returned.
template <typename F>
int ExitStatusOf(F&& f) {
  try {
    f();
  } catch (const platform::ProgramExit& e) {
    return e.status;
  }
  return -1;
}

struct TestProgram {
  explicit TestProgram(const std::string& tag = "korvel");
  ~TestProgram();
  TestProgram(const TestProgram&) = delete;
  TestProgram& operator=(const TestProgram&) = delete;

  std::filesystem::path dir;
  ScriptedHost host;
  platform::DirectoryFileStore files;
  platform::MemoryPrinter printer;
  std::unique_ptr<Program> program;
  Program& p() { return *program; }
};

}  // namespace korvel::testing
