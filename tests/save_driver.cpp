// A small program for the process-level file tests: it saves a worksheet through the Save
// command (or prints) in a directory given on the command line, so a script can kill it at
// any moment, run it under a file-size limit or on a read-only directory, and then check
// with Load what the directory holds.
//
//   korvel_save_driver seed DIR    save worksheet A as TRIP1
//   korvel_save_driver save DIR    save worksheet B as TRIP1 once; 0 saved, 3 not saved
//   korvel_save_driver loop DIR    save B, A, B, A, ... until killed
//   korvel_save_driver print DIR   print a worksheet screen; 0 printed, 3 not printed
//   korvel_save_driver check DIR   load TRIP1: prints "A" or "B" (exit 0) when Load gives
//                                  exactly one of them and the files are its bytes; else
//                                  what it found: "none", "bad" or "mixed" (exit 1)
//   korvel_save_driver start DIR   a start-up only (what it puts right goes to stderr)
//   korvel_save_driver savea DIR   save worksheet A as TRIP1 once; 0 saved, 3 not saved
//   korvel_save_driver stop DIR    save B as TRIP1, stopping itself (SIGSTOP) between the
//                                  two renames; 0 saved, 3 not saved once continued
//   korvel_save_driver race DIR NAME ROUNDS [shared]
//                                  ROUNDS times: a start-up, then a Save of A or B as NAME;
//                                  after each "File saved" the pair on disk must be the one
//                                  saved, unless NAME is shared with another racer. Prints
//                                  the counts; 1 when any pair was wrong.
// Report lines of the file store go to standard error.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/program.h"
#include "files/print_log.h"
#include "files/worksheet_files.h"
#include "platform/file_store.h"
#include "platform/printer.h"
#include "tests/support/scripted_host.h"
#include "worksheet/model.h"

namespace {

using namespace korvel;

constexpr int kNotDone = 3;

// Two worksheets that differ in both files.
worksheet::Worksheet MakeWorksheet(bool second) {
  worksheet::Worksheet ws;
  ws.SetName(1, second ? "/KSQL" : "/KPAO");
  ws.SetName(2, second ? "HALF MOON BAY" : "LEXINGTON RES");
  ws.SetName(12, second ? "KMRY" : "KWVI");
  ws.Cell(worksheet::kFuel, 0) = second ? 9.5f : 8.4f;
  ws.Cell(worksheet::kIndAlt, 1) = second ? 5500.0f : 4500.0f;
  ws.Cell(worksheet::kTas, 2) = second ? 110.0f : 120.0f;
  ws.Cell(worksheet::kLegDist, 3) = second ? 21.0f : 12.0f;
  return ws;
}

// One Save of `ws` as `name` through the prompt; true when no file failure was reported.
bool Save(platform::DirectoryFileStore& files, const worksheet::Worksheet& ws,
          const std::string& name = "TRIP1") {
  platform::MemoryErrorLines diagnostics;
  files.SetErrorLines(&diagnostics);
  testing::ScriptedHost host;
  platform::MemoryPrinter printer;
  Program p(host, files, printer);
  p.ws = ws;
  host.Type(name).Key("\r");
  files::SaveWorksheet(p.display, p.files, p.ws);
  files.SetErrorLines(nullptr);
  for (const auto& line : diagnostics.lines) std::fprintf(stderr, "%s\n", line.c_str());
  return diagnostics.lines.empty();
}

// What Load makes of the TRIP1 pair in `dir`, from a fresh program.
worksheet::Worksheet Loaded(const std::filesystem::path& dir, bool& reported) {
  platform::MemoryErrorLines diagnostics;
  platform::DirectoryFileStore files(dir, "", &diagnostics);
  files.RecoverInterruptedSave();
  // What start-up undid is said, but it is no failure of Load.
  for (const auto& line : diagnostics.lines) std::fprintf(stderr, "%s\n", line.c_str());
  diagnostics.lines.clear();
  testing::ScriptedHost host;
  platform::MemoryPrinter printer;
  Program p(host, files, printer);
  p.ws.SetName(5, "NOT LOADED");  // a Load that changes nothing keeps this
  host.Type("TRIP1").Key("\r");
  files::LoadWorksheet(p.display, p.files, p.ws);
  reported = !diagnostics.lines.empty();
  for (const auto& line : diagnostics.lines) std::fprintf(stderr, "%s\n", line.c_str());
  return p.ws;
}

bool FileIs(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::vector<std::uint8_t> got(bytes.size() + 1);
  const std::size_t n = std::fread(got.data(), 1, got.size(), f);
  std::fclose(f);
  return n == bytes.size() && std::equal(bytes.begin(), bytes.end(), got.begin());
}

bool SameWorksheet(const worksheet::Worksheet& a, const worksheet::Worksheet& b) {
  return a.CheckpointNames == b.CheckpointNames &&
         std::memcmp(a.WorksheetGrid.data(), b.WorksheetGrid.data(),
                     sizeof(float) * a.WorksheetGrid.size()) == 0;
}

int Check(const std::filesystem::path& dir) {
  // The directory after a store was made over it (which undoes an interrupted save).
  bool reported = false;
  const worksheet::Worksheet got = Loaded(dir, reported);
  const auto a = MakeWorksheet(false), b = MakeWorksheet(true);
  for (const auto& [letter, ws] : {std::pair{"A", &a}, std::pair{"B", &b}}) {
    // What Load gives for a directory holding exactly this pair.
    const auto reference = dir.parent_path() / (dir.filename().string() + ".reference");
    std::filesystem::remove_all(reference);
    std::filesystem::create_directory(reference);
    const auto cp = files::EncodeMemoryImage(files::NameData(*ws));
    const auto nvg = files::EncodeMemoryImage(files::GridData(*ws));
    for (const auto& [name, bytes] : {std::pair{"TRIP1.cp", &cp}, std::pair{"TRIP1.nvg", &nvg}}) {
      std::FILE* f = std::fopen((reference / name).c_str(), "wb");
      if (!f) return 2;
      std::fwrite(bytes->data(), 1, bytes->size(), f);
      std::fclose(f);
    }
    bool referenceReported = false;
    const worksheet::Worksheet expected = Loaded(reference, referenceReported);
    std::filesystem::remove_all(reference);
    if (!reported && SameWorksheet(got, expected) && FileIs(dir / "TRIP1.cp", cp) &&
        FileIs(dir / "TRIP1.nvg", nvg)) {
      std::printf("%s\n", letter);
      return 0;
    }
  }
  const bool none =
      !std::filesystem::exists(dir / "TRIP1.cp") && !std::filesystem::exists(dir / "TRIP1.nvg");
  std::printf(none ? "none\n" : reported ? "bad\n" : "mixed\n");
  return 1;
}

// A store that stops its own process halfway through a pair save, until it is continued.
class StoppingStore : public platform::DirectoryFileStore {
 public:
  using DirectoryFileStore::DirectoryFileStore;

 protected:
  void PairHalfReplaced() override { std::raise(SIGSTOP); }
};

bool PairIs(const std::filesystem::path& dir, const std::string& name,
            const worksheet::Worksheet& ws) {
  return FileIs(dir / (name + ".cp"), files::EncodeMemoryImage(files::NameData(ws))) &&
         FileIs(dir / (name + ".nvg"), files::EncodeMemoryImage(files::GridData(ws)));
}

int Race(const std::filesystem::path& dir, const std::string& name, int rounds, bool shared) {
  const auto a = MakeWorksheet(false), b = MakeWorksheet(true);
  int saved = 0, notSaved = 0, wrong = 0;
  for (int i = 0; i < rounds; ++i) {
    platform::MemoryErrorLines quiet;
    platform::DirectoryFileStore files(dir, "", &quiet);
    files.RecoverInterruptedSave();
    const auto& ws = i % 2 == 0 ? a : b;
    if (!Save(files, ws, name)) {
      ++notSaved;
    } else {
      ++saved;
      if (!shared && !PairIs(dir, name, ws)) ++wrong;
    }
  }
  std::printf("saved %d not-saved %d wrong %d\n", saved, notSaved, wrong);
  return wrong == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "race" && (argc == 5 || argc == 6)) {
    return Race(argv[2], argv[3], std::atoi(argv[4]), argc == 6);
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s seed|save|savea|stop|start|loop|print|check DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[2];
  if (mode == "check") return Check(dir);
  if (mode == "stop") {
    StoppingStore files(dir, "");
    files.RecoverInterruptedSave();
    return Save(files, MakeWorksheet(true)) ? 0 : kNotDone;
  }
  platform::DirectoryFileStore files(dir, "");
  files.RecoverInterruptedSave();
  if (mode == "seed") return Save(files, MakeWorksheet(false)) ? 0 : kNotDone;
  if (mode == "start") return 0;
  if (mode == "save") return Save(files, MakeWorksheet(true)) ? 0 : kNotDone;
  if (mode == "savea") return Save(files, MakeWorksheet(false)) ? 0 : kNotDone;
  if (mode == "loop") {
    for (bool second = true;; second = !second) Save(files, MakeWorksheet(second));
  }
  if (mode == "print") {
    platform::MemoryErrorLines diagnostics;
    files.SetErrorLines(&diagnostics);
    testing::ScriptedHost host;
    platform::FilePrinter printer(files);
    Program p(host, files, printer);
    for (std::size_t i = 0; i < p.machine.fb.pixels.size(); ++i) {
      p.machine.fb.pixels[i] = static_cast<std::uint8_t>((i * 7 + i / 640) % 16);
    }
    files::PrintLog(p.display, p.printer);
    for (const auto& line : diagnostics.lines) std::fprintf(stderr, "%s\n", line.c_str());
    return diagnostics.lines.empty() ? 0 : kNotDone;
  }
  std::fprintf(stderr, "unknown mode %s\n", argv[1]);
  return 2;
}
