// The print job byte for byte: framing, the column bytes, the printed attributes, Escape
// between bands, and PrintLog's delivery and failure message.
#include "files/print_log.h"

#include <gtest/gtest.h>

#include "presentation/worksheet_layout.h"
#include "tests/files_test_support.h"
#include "tests/screen_setup.h"
#include "tests/support/golden.h"

namespace korvel {
namespace {

using testing::Bytes;

constexpr std::size_t kBand = 4 + 480 + 2;
constexpr std::size_t kFullJob = 3 + 80 * kBand + 3;

void Fill(Program& p, std::uint8_t attribute) { p.machine.fb.pixels.fill(attribute); }

// Checks the framing of a job of `bands` bands and returns band b's 480 column bytes.
Bytes ColumnBytes(const Bytes& job, std::size_t b) {
  const auto start = job.begin() + 3 + static_cast<std::ptrdiff_t>(b * kBand) + 4;
  return Bytes(start, start + 480);
}

void ExpectFraming(const Bytes& job, std::size_t bands) {
  ASSERT_EQ(job.size(), 3 + bands * kBand + 3);
  EXPECT_EQ(Bytes(job.begin(), job.begin() + 3), (Bytes{27, 51, 25}));
  for (std::size_t b = 0; b < bands; ++b) {
    const std::size_t at = 3 + b * kBand;
    EXPECT_EQ(Bytes(job.begin() + static_cast<std::ptrdiff_t>(at),
                    job.begin() + static_cast<std::ptrdiff_t>(at + 4)),
              (Bytes{27, 75, 224, 1}))
        << "band " << b;
    EXPECT_EQ(job[at + 484], 13) << "band " << b;
    EXPECT_EQ(job[at + 485], 10) << "band " << b;
  }
  EXPECT_EQ(Bytes(job.end() - 3, job.end()), (Bytes{12, 27, 50}));
}

TEST(PrintJob, BlankScreenGivesEightyBandsOfZeroColumns) {
  // Given a screen of attribute 0, When the job is built,
  testing::TestProgram t;
  const Bytes job = files::BuildPrintJob(t.p().machine);
  // Then it is 3 + 80 x 486 + 3 bytes, framed, with 480 zero bytes in every band.
  EXPECT_EQ(job.size(), kFullJob);
  ExpectFraming(job, 80);
  for (std::size_t b = 0; b < 80; ++b) EXPECT_EQ(ColumnBytes(job, b), Bytes(480, 0)) << b;
}

TEST(PrintJob, OnePixelIsOneNeedleOfOneColumn) {
  struct Case {
    int x, y;
    std::size_t band, column;
    std::uint8_t byte;
  };
  const Case cases[] = {
      {3, 0, 0, 479, 16},      // top row is the last column; pixel 3 of a band is bit 4
      {0, 479, 0, 0, 128},     // bottom row is the first column; the band's left pixel bit 7
      {639, 200, 79, 279, 1},  // the right pixel of the last band is bit 0
  };
  for (const Case& c : cases) {
    // Given one white pixel, When the job is built, Then exactly one byte is set.
    testing::TestProgram t;
    t.p().machine.fb.Set(c.x, c.y, 15);
    const Bytes job = files::BuildPrintJob(t.p().machine);
    ExpectFraming(job, 80);
    for (std::size_t b = 0; b < 80; ++b) {
      Bytes expected(480, 0);
      if (b == c.band) expected[c.column] = c.byte;
      EXPECT_EQ(ColumnBytes(job, b), expected) << "pixel " << c.x << "," << c.y << " band " << b;
    }
    EXPECT_EQ(files::PrintColumnByte(t.p().machine, static_cast<std::int16_t>(c.x & ~7),
                                     static_cast<std::int16_t>(c.y)),
              c.byte);
  }
}

TEST(PrintJob, OnlyTheDarkAttributesPrint) {
  for (int a = 0; a < 16; ++a) {
    // Given a screen of one attribute, When the job is built,
    testing::TestProgram t;
    Fill(t.p(), static_cast<std::uint8_t>(a));
    const Bytes job = files::BuildPrintJob(t.p().machine);
    // Then every column is all needles for 4, 8, 10, 12, 14, 15 and none for the others
    // (11 and 13 among them).
    const bool printed = a == 4 || a == 8 || a == 10 || a == 12 || a == 14 || a == 15;
    for (std::size_t b = 0; b < 80; b += 13) {
      EXPECT_EQ(ColumnBytes(job, b), Bytes(480, printed ? 255 : 0)) << "attribute " << a;
    }
  }
}

TEST(PrintJob, EscapeEndsTheBandsAndStillEjectsThePage) {
  // Given an "a" and then an Escape that the keyboard holds when band 3's and band 10's
  // polls come (each host call takes 1 ms, and the job polls once after each band),
  testing::TestProgram t;
  Fill(t.p(), 15);
  t.host.Wait(0.0035).Key("a").Wait(0.007).Key("\x1b");
  // When the job is built,
  const Bytes job = files::BuildPrintJob(t.p().machine);
  // Then the "a" is passed over, and the job ends after band 10's CR LF with 12, 27, 50.
  ExpectFraming(job, 11);
  EXPECT_EQ(ColumnBytes(job, 10), Bytes(480, 255));
}

TEST(PrintJob, FilledWorksheetMatchesItsGoldenJob) {
  // Given the filled worksheet of the reference screen image on the screen,
  testing::TestProgram t("print-golden");
  ASSERT_TRUE(testing::PrepareWorksheetScreen(t.p()));
  testing::FillSampleWorksheet(t.p());
  platform::ClearTextWindow(t.p().machine);
  presentation::DrawWorksheet(t.p().display, t.p().ws);
  KORVEL_EXPECT_MATCHES_GOLDEN(t.p().machine.fb, "worksheet_filled");
  // When it is printed,
  const Bytes job = files::BuildPrintJob(t.p().machine);
  // Then the job is the reference job, byte for byte. (A missing reference is written from
  // this job and the test fails, so that a person looks at its PDF before committing it.)
  ExpectFraming(job, 80);
  const auto golden = testing::TestSourceDirectory() / "golden" / "worksheet_filled.prn";
  if (!std::filesystem::exists(golden)) {
    testing::WriteBytes(golden, job);
    FAIL() << "no reference job; wrote " << golden;
  }
  EXPECT_EQ(job, testing::ReadBytes(golden));
}

TEST(PrintLog, SendsTheJobAndLeavesTheScreen) {
  // Given a screen with a pattern,
  testing::MessageProgram t;
  for (int i = 0; i < platform::kScreenWidth * platform::kScreenHeight; ++i) {
    t.p.machine.fb.pixels[static_cast<std::size_t>(i)] =
        static_cast<std::uint8_t>((i * 7 + i / 640) % 16);
  }
  const auto before = t.p.machine.fb.pixels;
  // When the Print box runs,
  files::PrintLog(t.p.display, t.p.printer);
  // Then the printer got the one job of this screen and the screen is as it was.
  ASSERT_EQ(t.printer.jobs.size(), 1u);
  EXPECT_EQ(t.printer.jobs[0], files::BuildPrintJob(t.p.machine));
  EXPECT_EQ(t.p.machine.fb.pixels, before);
  EXPECT_EQ(t.host.bestCount, 0u);
}

TEST(PrintLog, KeysWaitingBeforeItDoNotStopItButAnEscapeDuringItDoes) {
  // Given an Escape already waiting when the Print box runs, and one pressed while it prints
  // (each host call takes 1 ms: one to see the buttons up, one to take the waiting keys,
  // then one after each band)
  testing::MessageProgram t;
  Fill(t.p, 15);
  t.host.Key("\x1b").Key("a").Wait(0.0125).Key("\x1b");
  // When the Print box runs
  files::PrintLog(t.p.display, t.p.printer);
  // Then the waiting keys did not end it, and the Escape pressed during it ended it after
  // the band it was pressed in, the page still ejected
  ASSERT_EQ(t.printer.jobs.size(), 1u);
  const Bytes& job = t.printer.jobs[0];
  ASSERT_GT(job.size(), 3 + 5 * kBand + 3);
  ASSERT_LT(job.size(), kFullJob);
  ExpectFraming(job, (job.size() - 6) / kBand);
}

TEST(PrintLog, FailedDeliveryShowsNotPrinted) {
  // Given a printer that cannot take the job, When the Print box runs,
  testing::MessageProgram t;
  t.printer.fail = true;
  files::PrintLog(t.p.display, t.p.printer);
  // Then "Not printed" shows at the message place and goes again.
  testing::ExpectMessageShown(t, "Not printed");
}

}  // namespace
}  // namespace korvel
