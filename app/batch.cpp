// The batch modes: for the print, start-up and the worksheet drawn into an unseen
// framebuffer, the worksheet loaded as the Load box loads it, then the print as a click on
// Print makes it; for the log as CSV or JSON, the warnings and the kneeboard log, the same
// worksheet figures without any drawing. The worksheets of one folder share one start.
#include "app/batch.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/log_csv.h"
#include "app/program.h"
#include "app/startup.h"
#include "files/file_prompt.h"
#include "files/kneeboard.h"
#include "files/print_log.h"
#include "files/worksheet_files.h"
#include "interaction/hit_test.h"
#include "interaction/main_loop.h"
#include "platform/background_work.h"
#include "platform/batch_files.h"
#include "platform/calendar.h"
#include "platform/cp437.h"
#include "platform/file_store.h"
#include "platform/headless/headless_host.h"
#include "platform/job_pdf.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "platform/text_out.h"
#include "presentation/plan_check.h"
#include "presentation/working_page.h"

namespace korvel::app {
namespace {

// The Print box: pointer cell (column 74, row 37), framebuffer pixel (588, 292) inside it.
// The pointer rests there, and the status area shows what the pointer on it shows.
constexpr std::int16_t kPrintBoxColumn = 74;
constexpr std::int16_t kPrintBoxRow = 37;
constexpr int kPrintBoxX = (kPrintBoxColumn - 1) * 8 + 4;
constexpr int kPrintBoxY = (kPrintBoxRow - 1) * 8 + 4;

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// A worksheet as the run's messages name it: with its folder when it has one.
std::string ShownName(const WorksheetName& sheet) {
  return sheet.directory.empty() ? sheet.name : sheet.directory + "/" + sheet.name;
}

// A batch output: standard output for "-", else the file at `path` (relative to the
// working directory, or to the worksheet's folder for the print files Korvel names itself),
// its folder flushed with the others at the end of the run (`later`).
bool WriteOutput(const platform::DirectoryFileStore& files, const std::string& path,
                 std::span<const std::uint8_t> data, platform::FolderSyncs& later,
                 platform::TextOut& out, platform::TextOut& err) {
  if (path == "-") {
    out.write(reinterpret_cast<const char*>(data.data()), data.size());
    out.flush();
    if (out) return true;
    err << "korvel: cannot write to standard output\n";
    return false;
  }
  std::string reason;
  if (platform::WriteOutputFile(files, path, data, reason, &later)) return true;
  err << "korvel: cannot write " << Quoted(path) << ": " << reason << "\n";
  return false;
}

// Several worksheets printed at once, each to NAME.pdf beside it: each page's PDF is made and
// written on a thread beside the program's while it draws the next worksheet (the PDF and
// the file's flush are most of a print's time). What each worksheet says on standard error
// and its status wait in its slot, and are told in the worksheets' order once all are done.
struct PrintSlot {
  platform::TextOut err;       // the program's thread: the load, the job
  platform::TextOut printErr;  // the print's task: the PDF, the file
  int status = 0;
  int printStatus = 0;
  platform::FolderSyncs later;  // the print's task
  std::exception_ptr failure;   // what the task threw, thrown again on the program's thread
};
struct PrintsBeside {
  platform::BackgroundWork& work;
  PrintSlot& slot;
};

// True when the run prints several worksheets to files of their own names, which the prints
// can then make side by side.
bool PrintsEachToItsOwnFile(const CommandLine& command) {
  return command.mode == Mode::kPrint && command.names.size() > 1 && !command.pdfGiven &&
         command.prnPath.empty();
}

// The page of a print job: to -o and --prn when given (relative to the working directory),
// else to lpt1.pdf beside the worksheet as the Print box writes it, or to NAME.pdf there
// when several worksheets are printed at once.
int DeliverPrint(const CommandLine& command, const WorksheetName& sheet,
                 std::span<const std::uint8_t> job, const platform::DirectoryFileStore& working,
                 const platform::DirectoryFileStore& files, platform::FolderSyncs& later,
                 platform::TextOut& out, platform::TextOut& err) {
  const std::vector<std::uint8_t> pdf = platform::RenderJobAsPdf(job);
  const platform::DirectoryFileStore& pdfFiles = command.pdfGiven ? working : files;
  const std::string pdfPath = command.pdfGiven           ? command.pdfPath
                              : command.names.size() > 1 ? sheet.name + ".pdf"
                                                         : "lpt1.pdf";
  if (command.prnPath.empty() || pdfPath == "-" || command.prnPath == "-") {
    const bool written =
        WriteOutput(pdfFiles, pdfPath, pdf, later, out, err) &&
        (command.prnPath.empty() || WriteOutput(working, command.prnPath, job, later, out, err));
    return written ? kExitOk : kExitTrouble;
  }
  // The page and its printer stream are one print, as they are for the Print box: both new
  // or both as they were.
  std::string failed, reason;
  if (!platform::WriteOutputPair(pdfFiles, pdfPath, pdf, working, command.prnPath, job, failed,
                                 reason)) {
    err << "korvel: cannot write " << Quoted(failed) << ": " << reason << "\n";
    return kExitTrouble;
  }
  return kExitOk;
}

// The print of one worksheet, as a click on Print makes it; delivered at once, or by a task
// of `beside` when given.
int Print(const CommandLine& command, const WorksheetName& sheet, Program& p,
          platform::MemoryPrinter& printer, const platform::DirectoryFileStore& working,
          const platform::DirectoryFileStore& files, platform::FolderSyncs& later,
          platform::TextOut& out, platform::TextOut& err, const PrintsBeside* beside) {
  interaction::ShowStatus(p.machine, p.ws, interaction::HoverLabel(kPrintBoxColumn, kPrintBoxRow));
  files::PrintLog(p.display, p.printer);
  if (printer.jobs.empty()) {
    err << "korvel: the print job was not made\n";
    return kExitTrouble;
  }
  if (beside == nullptr) {
    return DeliverPrint(command, sheet, printer.jobs.back(), working, files, later, out, err);
  }
  // The stores are only read for their folders.
  PrintSlot& slot = beside->slot;
  beside->work.Post(
      [&command, sheet, job = std::move(printer.jobs.back()), &working, &files, &slot] {
        try {
          platform::TextOut unused;  // files of their own names only, never standard output
          slot.printStatus =
              DeliverPrint(command, sheet, job, working, files, slot.later, unused, slot.printErr);
        } catch (...) {
          slot.failure = std::current_exception();
        }
      });
  return kExitOk;
}

// The kneeboard log of the loaded worksheet, to NAME-kneeboard.pdf beside it, or to the file
// of -o (relative to the working directory; "-" is standard output).
int Kneeboard(const CommandLine& command, const WorksheetName& sheet, Program& p,
              const platform::DirectoryFileStore& working,
              const platform::DirectoryFileStore& files, platform::FolderSyncs& later,
              platform::TextOut& out, platform::TextOut& err) {
  const int reserve = command.reserveMinutes.value_or(files::RememberedReserveMinutes(p.settings));
  const files::KneeboardContent content = files::ComposeKneeboard(
      p.ws, presentation::PlanWarnings(p.ws), reserve, platform::LocalDateText());
  std::string error;
  const std::vector<std::uint8_t> pdf = files::MakeKneeboardPdf(
      p.printer, content, files::PaperByName(command.paper).value_or(files::Paper::kA5), error);
  if (pdf.empty()) {
    // With several worksheets the others are made without a word, so the line names the one
    // whose log is missing.
    const std::string whose =
        command.names.size() > 1 ? "worksheet " + ShownName(sheet) + ": " : std::string();
    err << "korvel: " << whose << "the kneeboard log could not be made: " << error << "\n";
    return kExitTrouble;
  }
  const bool written =
      command.kneeboardPath.empty()
          ? WriteOutput(files, files::KneeboardFileName(p.ws), pdf, later, out, err)
          : WriteOutput(working, command.kneeboardPath, pdf, later, out, err);
  return written ? kExitOk : kExitTrouble;
}

int Finish(platform::TextOut& out, platform::TextOut& err, int status) {
  out.flush();
  if (!out) {
    err << "korvel: cannot write to standard output\n";
    return kExitTrouble;
  }
  return status;
}

// What the worksheets of one folder share: one start-up (the fonts and the title only for the
// print, the only mode that draws), and the worksheet as it left it, which each worksheet
// starts from as in a session of its own.
struct Start {
  std::unique_ptr<platform::DirectoryFileStore> own;  // null for the working folder
  std::unique_ptr<platform::HeadlessHost> host;
  std::unique_ptr<platform::MemoryPrinter> printer;
  std::unique_ptr<Program> program;
  worksheet::Worksheet fresh;
  int status = kExitOk;  // kExitTrouble when start-up failed: a font file missing or damaged
};

std::unique_ptr<Start> StartIn(const CommandLine& command, platform::DirectoryFileStore& working,
                               const std::string& directory, platform::TextOut& err) {
  auto s = std::make_unique<Start>();
  if (!directory.empty()) {
    // The worksheet's own folder is a folder Korvel works in, as the working one is.
    s->own = platform::FolderStore(working, directory);
    s->own->RecoverInterruptedSave();
  }
  platform::DirectoryFileStore& files = s->own ? *s->own : working;
  s->host = std::make_unique<platform::HeadlessHost>(err, kPrintBoxX, kPrintBoxY);
  s->printer = std::make_unique<platform::MemoryPrinter>();
  s->program = std::make_unique<Program>(*s->host, files, *s->printer);
  Program& p = *s->program;
  // The start looks for files that are often missing: in a large folder one listing may
  // answer them all for less than their spellings by case.
  files.LookAhead(FilesLookedForAtStart(command.mode == Mode::kPrint));
  if (command.mode == Mode::kPrint) {
    // The print draws on the whole screen, whose first clear reads every pixel: written once
    // now, its pages each cost the system one fault instead of a blank page read and then
    // copied at the first pixel drawn (150 faults rather than 75). The pixels stay 0.
    p.machine.fb.pixels.fill(0);
    try {
      // Start-up as in the window: the fonts, the aircraft type, the title band. The load
      // clears the text window and draws the worksheet, as after the introduction.
      StartUp(p);
    } catch (const platform::ProgramExit&) {
      // Its message is already on the text screen (err).
      s->status = kExitTrouble;
    }
  } else {
    StartUnseen(p);
  }
  files.EndLookAhead();
  if (command.aircraftType) p.ws.AircraftType = *command.aircraftType;
  p.ws.units = UnitsOfRun(command, p.ws.units);
  s->fresh = p.ws;
  return s;
}

// The working of one cell as lines of UTF-8 text: the page's heading, then its lines.
std::string ExplainText(const worksheet::Worksheet& ws, std::int16_t c, std::int16_t r) {
  const presentation::Working w = presentation::WorkCell(ws, c, r);
  std::string text = platform::Utf8FromCp437Text(w.title) + "\n";
  for (const std::string& line : w.lines) text += platform::Utf8FromCp437Text(line) + "\n";
  return text;
}

// One worksheet from its folder's start: the load as the Load box's (drawn only for the
// print), then the mode's output. `first` is true for the first worksheet of the run.
int RunOne(const CommandLine& command, const WorksheetName& sheet, Start& start,
           platform::DirectoryFileStore& working, platform::FolderSyncs& later,
           platform::TextOut& out, platform::TextOut& err, bool first,
           const PrintsBeside* beside = nullptr) {
  if (start.status != kExitOk) return start.status;
  Program& p = *start.program;
  platform::DirectoryFileStore& files = start.own ? *start.own : working;
  const std::string shownName = ShownName(sheet);
  p.ws = start.fresh;
  start.printer->jobs.clear();
  files::ConfirmFileName(p.ws, sheet.name);
  const files::LoadResult loaded =
      command.mode == Mode::kPrint ? files::LoadNamedWorksheet(p.display, p.files, p.ws, sheet.name)
                                   : files::ReadNamedWorksheet(files, p.ws, sheet.name);
  switch (loaded) {
    case files::LoadResult::kLoaded:
      break;
    case files::LoadResult::kNotFound:
      err << "korvel: worksheet " << shownName << ": Not Found (" << sheet.name << ".cp and "
          << sheet.name << ".nvg are both needed in " << files.Directory().string() << ")\n";
      return kExitTrouble;
    case files::LoadResult::kBadFile:
      err << "korvel: worksheet " << shownName << ": Bad file (" << sheet.name << ".cp or "
          << sheet.name << ".nvg cannot be read as a worksheet)\n";
      return kExitTrouble;
  }

  const bool several = command.names.size() > 1;
  switch (command.mode) {
    case Mode::kPrint:
      return Print(command, sheet, p, *start.printer, working, files, later, out, err, beside);
    case Mode::kCsv:
      if (first) out << LogCsvHeader(command.bom, p.ws.units);
      out << LogCsvRows(p.ws, shownName);
      return Finish(out, err, kExitOk);
    case Mode::kJson:
      out << LogJson(p.ws, shownName, presentation::PlanWarnings(p.ws)) << '\n';
      return Finish(out, err, kExitOk);
    case Mode::kCheck: {
      const std::vector<std::string> warnings = presentation::PlanWarnings(p.ws);
      // With several worksheets each line names its own, as grep names the file.
      for (const std::string& line : warnings) {
        out << (several ? shownName + ": " : std::string()) << line << '\n';
      }
      return Finish(out, err, warnings.empty() ? kExitOk : kExitWarnings);
    }
    case Mode::kKneeboard:
      return Kneeboard(command, sheet, p, working, files, later, out, err);
    case Mode::kExplain:
      out << ExplainText(p.ws, command.explainColumn, command.explainRow);
      return Finish(out, err, kExitOk);
    case Mode::kWindow:
      break;
  }
  return kExitTrouble;
}

}  // namespace

int RunBatch(const CommandLine& command, platform::DirectoryFileStore& files,
             platform::TextOut& out, platform::TextOut& err) {
  // Every worksheet is done even when one fails, and the run ends with the gravest status:
  // a worksheet not found (2) outweighs another's warnings (1).
  int status = kExitOk;
  bool first = true;
  std::map<std::string, std::unique_ptr<Start>> starts;
  platform::FolderSyncs later;
  const std::size_t threads =
      PrintsEachToItsOwnFile(command) ? platform::BackgroundWork::ThreadsFor(4) : 0;
  if (threads == 0) {
    for (const WorksheetName& sheet : command.worksheets) {
      std::unique_ptr<Start>& start = starts[sheet.directory];
      if (start == nullptr) start = StartIn(command, files, sheet.directory, err);
      status = std::max(status, RunOne(command, sheet, *start, files, later, out, err, first));
      first = false;
    }
  } else {
    std::deque<PrintSlot> slots;
    {
      platform::BackgroundWork work(threads, 2 * threads);
      for (const WorksheetName& sheet : command.worksheets) {
        PrintSlot& slot = slots.emplace_back();
        const PrintsBeside beside{work, slot};
        std::unique_ptr<Start>& start = starts[sheet.directory];
        if (start == nullptr) start = StartIn(command, files, sheet.directory, slot.err);
        slot.status = RunOne(command, sheet, *start, files, later, out, slot.err, first, &beside);
        first = false;
      }
    }  // every print's task done
    for (PrintSlot& slot : slots) {
      if (slot.failure) std::rethrow_exception(slot.failure);
      err << slot.err.str() << slot.printErr.str();
      status = std::max({status, slot.status, slot.printStatus});
      later.Take(slot.later);
    }
  }
  // The outputs are only done when their folders hold them for good. A print is the
  // exception: it can be made again at any time from its saved worksheet, so its file is
  // flushed before it takes its name (after a crash it is the old print or the new one,
  // whole) but its folder's new entry is left to the system to write back, which spares each
  // run a flush of the folder; a power cut just after it may bring the old print back.
  std::string failedDir, reason;
  if (command.mode != Mode::kPrint && !later.SyncAll(failedDir, reason)) {
    err << "korvel: cannot write " << Quoted(failedDir) << ": " << reason << "\n";
    status = std::max(status, kExitTrouble);
  }
  return status;
}

}  // namespace korvel::app
