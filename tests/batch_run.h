// A run of the command line's batch part in the test process, in a temporary directory of
// its own, without any display: the batch tests and the kneeboard log's tests share it.
#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/batch.h"
#include "app/command_line.h"
#include "files/worksheet_files.h"
#include "platform/file_store.h"
#include "tests/files_test_support.h"
#include "tests/support/test_program.h"
#include "worksheet/model.h"

namespace korvel::testing {

// The worksheets of the batch tests (tests/batch_data).
inline std::filesystem::path BatchDataDirectory() { return TestSourceDirectory() / "batch_data"; }

// A run of the command line's batch part in its own directory.
struct BatchRun {
  std::filesystem::path dir = MakeTempDirectory("batch");
  platform::DirectoryFileStore files{dir, FontDirectory()};
  platform::TextOut out, err;
  int status = -1;

  ~BatchRun() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // The sample worksheet as SAMPLE.cp / SAMPLE.nvg, and an aircraft-type file.
  BatchRun& WithSample(std::string_view typeLine = " 2 \r\n") {
    for (const char* f : {"SAMPLE.cp", "SAMPLE.nvg"}) {
      std::filesystem::copy_file(BatchDataDirectory() / f, dir / f);
    }
    if (!typeLine.empty()) {
      WriteBytes(dir / "actyp.nav", Bytes(typeLine.begin(), typeLine.end()));
    }
    return *this;
  }
  // `ws` saved as worksheet `name`, as the Save box writes it.
  BatchRun& WithWorksheet(const std::string& name, const worksheet::Worksheet& ws,
                          std::string_view typeLine = " 2 \r\n") {
    WriteBytes(dir / (name + ".cp"), files::EncodeMemoryImage(files::NameData(ws)));
    WriteBytes(dir / (name + ".nvg"), files::EncodeMemoryImage(files::GridData(ws)));
    WriteBytes(dir / "actyp.nav", Bytes(typeLine.begin(), typeLine.end()));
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

}  // namespace korvel::testing
