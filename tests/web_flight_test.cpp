// The flight of the browser test (tests/web/flight.txt), played by the desktop program under
// the scripted host: the worksheet pair it saves and the job it prints are the references
// that the browser edition's own run of the same flight is held to, byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "tests/files_test_support.h"

namespace korvel {
namespace {

// One run of the program: the steps up to a "reload", or after the last one.
using FlightRun = std::vector<std::string>;

std::vector<FlightRun> ReadFlight(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<FlightRun> runs(1);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line == "reload") {
      runs.emplace_back();
    } else {
      runs.back().push_back(line);
    }
  }
  return runs;
}

// Schedules the steps on the host; false (with the step) when a step is not understood.
bool Schedule(testing::ScriptedHost& host, const FlightRun& run, std::string& bad) {
  for (const std::string& step : run) {
    std::istringstream words(step);
    std::string verb;
    words >> verb;
    const std::string rest = step.size() > verb.size() + 1 ? step.substr(verb.size() + 1) : "";
    int x = 0;
    int y = 0;
    double seconds = 0;
    if (verb == "expect") {
      continue;  // the browser test's checks of its page
    } else if (verb == "click" && (words >> x >> y)) {
      host.Click(x, y);
    } else if (verb == "move" && (words >> x >> y)) {
      host.Move(x, y).Wait(0.02);
    } else if (verb == "type" && !rest.empty()) {
      host.Type(rest, 0.03);
    } else if (verb == "key" && rest == "enter") {
      host.Key("\r").Wait(0.03);
    } else if (verb == "key" && rest == "escape") {
      host.Key("\x1b").Wait(0.03);
    } else if (verb == "key" && rest == "backspace") {
      host.Key("\b").Wait(0.03);
    } else if (verb == "key" && rest == "alt+a") {
      host.Key(std::string("\0\x1e", 2)).Wait(0.03);  // Alt+A: character 0, scan code 30
    } else if (verb == "wait" && (words >> seconds) && seconds >= 0) {
      host.Wait(seconds);
    } else {
      bad = step;
      return false;
    }
  }
  return true;
}

// Compares `actual` with the reference file; a missing reference is written and the check
// fails, so that a person looks at it before it is committed.
void ExpectReference(const std::string& name, const testing::Bytes& actual) {
  const auto file = testing::TestSourceDirectory() / "golden" / name;
  if (!std::filesystem::exists(file)) {
    testing::WriteBytes(file, actual);
    ADD_FAILURE() << "no reference; wrote " << file;
    return;
  }
  EXPECT_EQ(actual, testing::ReadBytes(file)) << name << " differs from its reference";
}

TEST(WebFlight, DesktopRunGivesThePairAndThePrintTheBrowserIsHeldTo) {
  // Given the browser test's flight, in its two runs over the same files,
  const auto runs = ReadFlight(testing::TestSourceDirectory() / "web" / "flight.txt");
  ASSERT_EQ(runs.size(), 2u);
  const auto dir = testing::MakeTempDirectory("web-flight");
  std::vector<std::vector<std::uint8_t>> jobs;
  for (const FlightRun& run : runs) {
    testing::ScriptedHost host;
    host.idleLimit = 5;
    platform::DirectoryFileStore files(dir, testing::FontDirectory());
    platform::MemoryPrinter printer;
    auto program = std::make_unique<Program>(host, files, printer);
    std::string bad;
    ASSERT_TRUE(Schedule(host, run, bad)) << "step not understood: " << bad;
    // When the desktop program plays it to the end of the script,
    const int status = testing::ExitStatusOf([&] { app::RunKorvel(*program); });
    ASSERT_EQ(status, testing::ScriptedHost::kScriptExhausted);
    for (auto& job : printer.jobs) jobs.push_back(std::move(job));
  }
  // Then the first run saved WEBTRIP and the second printed once, each as its reference.
  ASSERT_TRUE(std::filesystem::exists(dir / "WEBTRIP.cp"));
  ASSERT_TRUE(std::filesystem::exists(dir / "WEBTRIP.nvg"));
  ExpectReference("web_flight.cp", testing::ReadBytes(dir / "WEBTRIP.cp"));
  ExpectReference("web_flight.nvg", testing::ReadBytes(dir / "WEBTRIP.nvg"));
  ASSERT_EQ(jobs.size(), 1u);
  ExpectReference("web_flight.prn", jobs[0]);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace korvel
