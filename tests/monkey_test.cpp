// A monkey run: the whole program under random pointer moves, clicks, holds and keys.
// Afterwards every value is finite and in the form its cell shows, and the screen holds
// only palette attributes. Run in the sanitizer build, any undefined behaviour fails it too.
// The events are shared among parts with seeds of their own, which CTest runs side by side.
// Part 0 prints through the real file printer (the prn and the PDF); drawing a PDF for every
// random Print is most of a run's time, so the other parts print to memory.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/startup.h"
#include "presentation/cell_display.h"
#include "tests/support/test_program.h"
#include "worksheet/model.h"
#include "worksheet/units.h"

namespace korvel {
namespace {

using testing::ScriptedHost;

// Events per run of the program; a run also ends early when the monkey quits.
constexpr std::size_t kEventsPerRun = 4000;
// Parts of the whole count; part 0 is the one with the file printer.
constexpr int kMonkeyParts = 8;
constexpr std::uint32_t kMonkeySeed = 20261222;

std::size_t MonkeyEventCount() {
  if (const char* s = std::getenv("KORVEL_MONKEY_EVENTS")) return std::strtoull(s, nullptr, 10);
  return 100000;
}

// The share of part `part` in `total` events: the parts together take exactly `total`.
std::size_t PartEventCount(std::size_t total, int part) {
  const auto parts = static_cast<std::size_t>(kMonkeyParts);
  return total / parts + (static_cast<std::size_t>(part) < total % parts ? 1 : 0);
}

// Passes every job on to the printer it stands for, counting them.
class CountingPrinter : public platform::PrinterChannel {
 public:
  explicit CountingPrinter(platform::PrinterChannel& inner) : inner_(inner) {}
  bool SendJob(std::span<const std::uint8_t> job) override {
    ++jobs;
    return inner_.SendJob(job);
  }
  std::unique_ptr<platform::VectorPage> NewVectorPage(const platform::PageInfo& info,
                                                      std::string& error) override {
    ++pages;
    return inner_.NewVectorPage(info, error);
  }
  int jobs = 0;
  int pages = 0;

 private:
  platform::PrinterChannel& inner_;
};

std::string RandomKey(std::mt19937& rng) {
  static const char* const kText[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".",
                                      "-", "/", "a", "Z", " ", "!", "(", "_", "~", "{"};
  static const unsigned char kScan[] = {30, 31, 59, 60, 68, 71, 72, 73, 75, 77, 79, 80, 81, 82, 83};
  switch (rng() % 10) {
    case 0:
      return "\r";
    case 1:
      return "\b";
    case 2:
      return "\x1b";
    case 3:
      return std::string("\0", 1) + static_cast<char>(kScan[rng() % sizeof kScan]);
    case 4:
      return std::string(1, static_cast<char>(1 + rng() % 255));
    case 5:
      return "\t";
    default:
      return kText[rng() % (sizeof kText / sizeof kText[0])];
  }
}

// Pointer targets: anywhere, or on the parts of the screen that do something.
void RandomPointer(std::mt19937& rng, int& x, int& y) {
  switch (rng() % 4) {
    case 0:  // a leg cell or a name
      x = 8 + static_cast<int>(rng() % 545);
      y = 90 + static_cast<int>(rng() % 380);
      break;
    case 1:  // a command box (Save .. Type; Quit is reached by the last case)
      x = 570 + static_cast<int>(rng() % 48);
      y = 200 + 40 * static_cast<int>(rng() % 6) + static_cast<int>(rng() % 30);
      break;
    default:
      x = static_cast<int>(rng() % 660) - 10;
      y = static_cast<int>(rng() % 500) - 10;
  }
}

// Schedules `events` random events; returns how many scheduled steps each one took.
std::vector<std::size_t> ScheduleMonkey(ScriptedHost& host, std::mt19937& rng, std::size_t events) {
  std::uniform_real_distribution<double> gap(0.0, 0.25);
  std::vector<std::size_t> steps;
  host.Wait(1.5);
  for (std::size_t i = 0; i < events; ++i) {
    const std::size_t before = host.PendingEvents();
    host.Wait(gap(rng));
    int x = 0, y = 0;
    switch (rng() % 8) {
      case 0:
      case 1:
        RandomPointer(rng, x, y);
        host.Move(x, y);
        break;
      case 2:
        RandomPointer(rng, x, y);
        host.Click(x, y, gap(rng));
        break;
      case 3:  // both buttons, sometimes held long
        RandomPointer(rng, x, y);
        host.ClickBoth(x, y, rng() % 5 == 0 ? 2.5 : gap(rng));
        break;
      case 4:  // a long hold of one button
        host.Buttons(rng() % 2 == 0, rng() % 2 == 1).Wait(1.0 + gap(rng) * 8).Buttons(false, false);
        break;
      default:
        host.Key(RandomKey(rng));
    }
    steps.push_back(host.PendingEvents() - before);
  }
  return steps;
}

class Monkey : public ::testing::TestWithParam<int> {};

TEST_P(Monkey, RandomUseLeavesAFiniteWorksheetAndAValidScreen) {
  // Given this part's share of the random events, in several runs of the program when the
  // monkey quits
  const int part = GetParam();
  std::mt19937 rng(kMonkeySeed + static_cast<std::uint32_t>(part));
  const std::size_t total = PartEventCount(MonkeyEventCount(), part);
  std::size_t done = 0;
  int runs = 0;
  int editedCells = 0;  // cells that hold something other than a fresh worksheet's value
  int jobs = 0;
  while (done < total) {
    testing::TestProgram t("korvel-monkey");
    platform::FilePrinter filePrinter(t.files);
    CountingPrinter printer(part == 0 ? static_cast<platform::PrinterChannel&>(filePrinter)
                                      : static_cast<platform::PrinterChannel&>(t.printer));
    Program p(t.host, t.files, printer);
    t.host.idleLimit = 30;
    const std::size_t batch = std::min(kEventsPerRun, total - done);
    const std::vector<std::size_t> steps = ScheduleMonkey(t.host, rng, batch);
    const std::size_t scheduled = t.host.PendingEvents();

    // When the program runs until it ends or the script runs out
    const int status = testing::ExitStatusOf([&] { app::RunKorvel(p); });
    ++runs;
    ASSERT_TRUE(status == 0 || status == ScriptedHost::kScriptExhausted) << "exit " << status;
    // Count the events whose every step reached the program.
    std::size_t consumed = scheduled - t.host.PendingEvents();
    std::size_t events = 0;
    for (std::size_t s : steps) {
      if (consumed < s) break;
      consumed -= s;
      ++events;
    }
    // A run that took no event at all means the program is not reading its input.
    ASSERT_GT(events, 0u) << "run " << runs << " ended before the first event";
    done += events;

    // Then every value is finite, and every shown cell holds the form it shows
    for (int r = 0; r < worksheet::kRows; ++r) {
      for (int c = 0; c < worksheet::kColumns; ++c) {
        const float v = p.ws.Cell(c, r);
        ASSERT_TRUE(std::isfinite(v)) << "cell " << c << "," << r;
        const float fresh = (c == worksheet::kAltSet && r >= 1) ? 29.92f : 0.0f;
        if (v != fresh) ++editedCells;
        if (!worksheet::IsShownCell(c, r) || v == worksheet::ClearMark) continue;
        // A value takes its stored form in the unit shown when it entered the grid; a click
        // on a unit heading since then changes the unit, not the value.
        const auto c16 = static_cast<std::int16_t>(c);
        const auto holdsFormIn = [&](const worksheet::Units& units) {
          return presentation::ComputeCellForm(c16, static_cast<std::int16_t>(r), v, units)
                     .stored == v;
        };
        const worksheet::Units other =
            worksheet::Switched(p.ws.units, worksheet::ChoiceOfColumn(c16));
        EXPECT_TRUE(holdsFormIn(p.ws.units) || holdsFormIn(other)) << "cell " << c << "," << r;
      }
    }
    // And the screen holds palette attributes only
    for (std::uint8_t a : p.machine.fb.pixels) ASSERT_LE(a, 15);
    jobs += printer.jobs;
  }
  EXPECT_GE(done, total);
  // The random input did reach the worksheet: a run that never edits proves little.
  if (total > 0) {
    EXPECT_GT(editedCells, 0);
  }
  // The file printer's part did print (a Print comes about once in a hundred events).
  if (part == 0 && total >= 1000) {
    EXPECT_GT(jobs, 0);
  }
  RecordProperty("runs", runs);
  RecordProperty("events", static_cast<int>(done));
  RecordProperty("print_jobs", jobs);
}

INSTANTIATE_TEST_SUITE_P(Parts, Monkey, ::testing::Range(0, kMonkeyParts),
                         [](const ::testing::TestParamInfo<int>& part) {
                           return "part" + std::to_string(part.param) +
                                  (part.param == 0 ? "_file_printer" : "_memory_printer");
                         });

}  // namespace
}  // namespace korvel
