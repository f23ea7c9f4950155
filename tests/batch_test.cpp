// The batch modes run in the test process over a temporary directory, without any display:
// the print against the golden job, the CSV log, the warnings, and the failures.
#include "app/batch.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/command_line.h"
#include "files/worksheet_files.h"
#include "platform/printer.h"
#include "tests/files_test_support.h"
#include "tests/screen_setup.h"
#include "tests/support/print_job_compare.h"
#include "tests/support/test_program.h"

namespace korvel {
namespace {

using testing::Bytes;

std::filesystem::path DataDirectory() { return testing::TestSourceDirectory() / "batch_data"; }

// A run of the command line's batch part in its own directory.
struct BatchRun {
  std::filesystem::path dir = testing::MakeTempDirectory("batch");
  platform::DirectoryFileStore files{dir, testing::FontDirectory()};
  std::ostringstream out, err;
  int status = -1;

  ~BatchRun() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // The sample worksheet as SAMPLE.cp / SAMPLE.nvg, and an aircraft-type file.
  BatchRun& WithSample(std::string_view typeLine = " 2 \r\n") {
    for (const char* f : {"SAMPLE.cp", "SAMPLE.nvg"}) {
      std::filesystem::copy_file(DataDirectory() / f, dir / f);
    }
    if (!typeLine.empty()) {
      testing::WriteBytes(dir / "actyp.nav", Bytes(typeLine.begin(), typeLine.end()));
    }
    return *this;
  }
  BatchRun& Run(std::vector<std::string> args) {
    app::CommandLine command = app::ParseCommandLine(args);
    if (auto early = app::PrepareCommandLine(command, out, err)) {
      status = *early;
      return *this;
    }
    status = app::RunBatch(command, files, out, err);
    return *this;
  }
};

// The sample worksheet of the golden screen: names, the four legs and fuel of
// FillSampleWorksheet, as the Save box writes it.
TEST(BatchFixture, SampleFilesHoldTheGoldenWorksheet) {
  testing::TestProgram t("batch-fixture");
  ASSERT_TRUE(testing::PrepareWorksheetScreen(t.p()));
  testing::FillSampleWorksheet(t.p());
  const Bytes cp = files::EncodeMemoryImage(files::NameData(t.p().ws));
  const Bytes nvg = files::EncodeMemoryImage(files::GridData(t.p().ws));
  if (!std::filesystem::exists(DataDirectory() / "SAMPLE.cp")) {
    testing::WriteBytes(DataDirectory() / "SAMPLE.cp", cp);
    testing::WriteBytes(DataDirectory() / "SAMPLE.nvg", nvg);
    FAIL() << "no sample worksheet; wrote it to " << DataDirectory();
  }
  EXPECT_EQ(testing::ReadBytes(DataDirectory() / "SAMPLE.cp"), cp);
  EXPECT_EQ(testing::ReadBytes(DataDirectory() / "SAMPLE.nvg"), nvg);
}

TEST(BatchPrint, SampleIsTheGoldenJobWithTitleAndStatus) {
  // Given the sample worksheet and the C172 in actyp.nav,
  BatchRun run;
  run.WithSample().Run({"--print", "sample", "-o", "log.pdf", "--prn", "log.prn"});
  // When it is printed without a window,
  ASSERT_EQ(run.status, 0) << run.err.str();
  EXPECT_EQ(run.err.str(), "");
  const Bytes job = testing::ReadBytes(run.dir / "log.prn");
  // Then it is the golden job of the same worksheet typed in, with the title band and the
  // status texts that the window shows at a click on Print ("Print" and the file name),
  // apart from leg 3's TAS, which a fresh load works out again from the CAS,
  const Bytes golden = testing::ReadBytes(testing::TestSourceDirectory() / "golden" /
                                          "worksheet_filled.prn");
  EXPECT_EQ(testing::CheckSampleLoadedPrint(golden, job), "");
  // And the PDF is that job's page, the bytes the window's printer writes.
  EXPECT_EQ(testing::ReadBytes(run.dir / "log.pdf"), platform::RenderJobAsPdf(job));
  // And the worksheet, the type file and the directory are as they were.
  EXPECT_EQ(testing::ReadBytes(run.dir / "SAMPLE.nvg"),
            testing::ReadBytes(DataDirectory() / "SAMPLE.nvg"));
  EXPECT_FALSE(std::filesystem::exists(run.dir / "lpt1.prn"));
}

}  // namespace
}  // namespace korvel
