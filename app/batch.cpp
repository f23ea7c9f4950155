// The batch modes: start-up and the worksheet drawn into an unseen framebuffer, the named
// worksheet loaded as the Load box loads it, then the print as a click on Print makes it,
// the log as CSV, or the warnings.
#include "app/batch.h"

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
#include "platform/calendar.h"
#include "platform/file_store.h"
#include "platform/headless/headless_host.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "presentation/plan_check.h"
#include "presentation/worksheet_layout.h"

namespace korvel::app {
namespace {

// The Print box: pointer cell (column 74, row 37), framebuffer pixel (588, 292) inside it.
// The pointer rests there, and the status area shows what the pointer on it shows.
constexpr std::int16_t kPrintBoxColumn = 74;
constexpr std::int16_t kPrintBoxRow = 37;
constexpr int kPrintBoxX = (kPrintBoxColumn - 1) * 8 + 4;
constexpr int kPrintBoxY = (kPrintBoxRow - 1) * 8 + 4;

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

bool WriteOutput(platform::DirectoryFileStore& files, const std::string& path,
                 std::span<const std::uint8_t> data) {
  return platform::WriteFileAt(files, path, data);
}

int Print(const CommandLine& command, Program& p, platform::MemoryPrinter& printer,
          platform::DirectoryFileStore& files, std::ostream& err) {
  interaction::ShowStatus(p, p.ws, interaction::HoverLabel(kPrintBoxColumn, kPrintBoxRow));
  files::PrintLog(p);
  if (printer.jobs.empty()) {
    err << "korvel: the print job was not made\n";
    return kExitTrouble;
  }
  const std::vector<std::uint8_t>& job = printer.jobs.back();
  const std::vector<std::uint8_t> pdf = platform::RenderJobAsPdf(job);
  if (pdf.empty()) {
    err << "korvel: the PDF of the print could not be made\n";
    return kExitTrouble;
  }
  if (!WriteOutput(files, command.pdfPath, pdf)) {
    err << "korvel: cannot write " << Quoted(command.pdfPath) << "\n";
    return kExitTrouble;
  }
  if (!command.prnPath.empty() && !WriteOutput(files, command.prnPath, job)) {
    err << "korvel: cannot write " << Quoted(command.prnPath) << "\n";
    return kExitTrouble;
  }
  return kExitOk;
}

int Finish(std::ostream& out, std::ostream& err, int status);

// The kneeboard log of the loaded worksheet, to NAME-kneeboard.pdf, the file of -o, or
// standard output for "-o -".
int Kneeboard(const CommandLine& command, Program& p, platform::DirectoryFileStore& files,
              std::ostream& out, std::ostream& err) {
  const int reserve = command.reserveMinutes.value_or(files::kDefaultReserveMinutes);
  const files::KneeboardContent content = files::ComposeKneeboard(
      p.ws, presentation::PlanWarnings(p.ws), reserve, platform::LocalDateText());
  std::string error;
  const std::vector<std::uint8_t> pdf = files::MakeKneeboardPdf(
      p.printer, content, files::PaperByName(command.paper).value_or(files::Paper::kA5), error);
  if (pdf.empty()) {
    err << "korvel: the kneeboard log could not be made: " << error << "\n";
    return kExitTrouble;
  }
  if (command.kneeboardPath == "-") {
    out.write(reinterpret_cast<const char*>(pdf.data()), static_cast<std::streamsize>(pdf.size()));
    return Finish(out, err, kExitOk);
  }
  const std::string path =
      command.kneeboardPath.empty() ? files::KneeboardFileName(p.ws) : command.kneeboardPath;
  if (!WriteOutput(files, path, pdf)) {
    err << "korvel: cannot write " << Quoted(path) << "\n";
    return kExitTrouble;
  }
  return kExitOk;
}

int Finish(std::ostream& out, std::ostream& err, int status) {
  out.flush();
  if (!out) {
    err << "korvel: cannot write to standard output\n";
    return kExitTrouble;
  }
  return status;
}

}  // namespace

int RunBatch(const CommandLine& command, platform::DirectoryFileStore& files, std::ostream& out,
             std::ostream& err) {
  platform::HeadlessHost host(err, kPrintBoxX, kPrintBoxY);
  platform::MemoryPrinter printer;
  auto program = std::make_unique<Program>(host, files, printer);
  Program& p = *program;
  try {
    // Start-up as in the window: the fonts, the aircraft type, the title band. The
    // introduction leaves the text window cleared; the worksheet is drawn as after it.
    StartUp(p);
    if (command.aircraftType) p.ws.AircraftType = *command.aircraftType;
    platform::ClearTextWindow(p);
    presentation::DrawWorksheet(p, p.ws);
    files::ConfirmFileName(p.ws, command.name);
    switch (files::LoadNamedWorksheet(p, p.ws, command.name)) {
      case files::LoadResult::kLoaded:
        break;
      case files::LoadResult::kNotFound:
        err << "korvel: worksheet " << command.name << ": Not Found (" << command.name << ".cp and "
            << command.name << ".nvg are both needed in " << files.Directory().string() << ")\n";
        return kExitTrouble;
      case files::LoadResult::kBadFile:
        err << "korvel: worksheet " << command.name << ": Bad file (" << command.name << ".cp or "
            << command.name << ".nvg cannot be read as a worksheet)\n";
        return kExitTrouble;
    }
  } catch (const platform::ProgramExit&) {
    // A font file missing or damaged: its message is already on the text screen (err).
    return kExitTrouble;
  }

  switch (command.mode) {
    case Mode::kPrint:
      return Print(command, p, printer, files, err);
    case Mode::kCsv:
      out << LogCsv(p.ws);
      return Finish(out, err, kExitOk);
    case Mode::kCheck: {
      const std::vector<std::string> warnings = presentation::PlanWarnings(p.ws);
      for (const std::string& line : warnings) out << line << '\n';
      return Finish(out, err, warnings.empty() ? kExitOk : kExitWarnings);
    }
    case Mode::kKneeboard:
      return Kneeboard(command, p, files, out, err);
    case Mode::kWindow:
      break;
  }
  return kExitTrouble;
}

}  // namespace korvel::app
