// The command line: the options, their parse, --help and --version, and what must be settled
// before the program starts (the directory to work in, the worksheet names).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_out.h"
#include "worksheet/units.h"

namespace korvel::app {

// Exit statuses of the whole program. Each has one line of meaning in ExitStatuses(), which
// --help prints and the manual and the README repeat.
inline constexpr int kExitOk = 0;
// The plan check found something to warn about; the only meaning of 1, so a script can tell
// a plan with warnings from a run that failed.
inline constexpr int kExitWarnings = 1;
// A usage error, a worksheet not found or damaged, a file that could not be written, or the
// window could not start (no display, no mouse, a font file missing).
inline constexpr int kExitTrouble = 2;
// An internal failure: out of memory, or an error the program has no answer for.
inline constexpr int kExitInternal = 3;

struct ExitStatusInfo {
  int status;
  std::string_view meaning;  // one line, as --help, the manual and the README give it
};
std::span<const ExitStatusInfo> ExitStatuses();

// An option as --help, the manual and the README show it.
struct OptionInfo {
  std::string_view longName;
  char shortName;             // 0: long form only
  std::string_view argument;  // the argument's name in the help ("DIR"); empty: none
  std::string_view help;      // the --help text; '\n' breaks its lines
};
std::vector<OptionInfo> Options();

enum class Mode { kWindow, kPrint, kCsv, kCheck, kJson, kKneeboard, kExplain };

// A worksheet of the command line, resolved: a path such as trips/TRIP1.cp becomes the
// folder trips and the name TRIP1.
struct WorksheetName {
  std::string directory;  // relative to the working directory; empty: the working directory
  std::string name;       // as the file name prompt takes it (upper case)
};

struct CommandLine {
  bool help = false;                     // --help was reached: show the help and end
  bool version = false;                  // --version was reached
  std::string error;                     // a usage error, as one line without the program's name
  std::vector<std::string> directories;  // -C, in order (each relative to the one before)
  bool ownFolder = false;                // --own-folder: the entry point puts that first
  Mode mode = Mode::kWindow;
  std::string name;                          // the window's worksheet, or the first one given
  std::vector<std::string> names;            // every worksheet given, in order
  std::vector<WorksheetName> worksheets;     // `names` resolved by PrepareCommandLine
  std::optional<std::int16_t> aircraftType;  // --type 1..4
  std::string pdfPath = "lpt1.pdf";          // -o; "-" is standard output
  bool pdfGiven = false;                     // -o was given (else lpt1.pdf beside the worksheet)
  std::string prnPath;                       // --prn; empty: no printer stream
  bool bom = false;                          // --bom: the CSV starts with the byte-order mark
  std::string kneeboardPath;                 // -o of --kneeboard; "-": standard output;
                                             // empty: NAME-kneeboard.pdf
  std::string paper = "a5";                  // --paper of --kneeboard
  std::optional<int> reserveMinutes;         // --reserve of --kneeboard
  // --units, and the single choices that override it, for this run only.
  std::optional<worksheet::Units> units;
  std::optional<worksheet::PressureUnit> pressure;
  std::optional<worksheet::TemperatureUnit> temperature;
  std::optional<worksheet::FuelUnit> fuel;
  std::int16_t explainRow = 0;     // --explain: the leg (0 for the totals)
  std::int16_t explainColumn = 0;  // --explain: the column id
};

// The units of a batch run: the remembered ones, then --units, then the single choices.
worksheet::Units UnitsOfRun(const CommandLine& command, const worksheet::Units& remembered);

// Parses the arguments after the program's name, GNU style: long options (unique prefixes,
// "--opt=value" or "--opt value"), short ones ("-C DIR", "-CDIR", clusters), "--" ends the
// options, operands may stand anywhere. Parsing stops at --help, --version or the first error.
CommandLine ParseCommandLine(std::span<const std::string> args);

std::string HelpText();
std::string VersionText();

// Acts on what must happen before any run: the help or the version on `out`, a usage error
// as one line on `err`, the worksheet names checked as the file name prompt would take them
// (a path to either file of a pair names that pair), the print files checked so that they
// can never replace a worksheet, actyp.nav, a font file or each other, the -C directories
// entered. The exit status when the program is to end here; nullopt when it goes on.
std::optional<int> PrepareCommandLine(CommandLine& command, platform::TextOut& out,
                                      platform::TextOut& err);

}  // namespace korvel::app
