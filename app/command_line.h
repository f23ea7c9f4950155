// The command line: the options, their parse, --help and --version, and what must be settled
// before the program starts (the directory to work in, the worksheet name).
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace korvel::app {

// Exit statuses of the whole program.
inline constexpr int kExitOk = 0;
// --check found something to warn about; the window could not start (no mouse, no display,
// a font file missing).
inline constexpr int kExitWarnings = 1;
// A usage error, a worksheet not found or damaged, a file that could not be written.
inline constexpr int kExitTrouble = 2;

enum class Mode { kWindow, kPrint, kCsv, kCheck, kKneeboard };

struct CommandLine {
  bool help = false;                     // --help was reached: show the help and end
  bool version = false;                  // --version was reached
  std::string error;                     // a usage error, as one line without the program's name
  std::vector<std::string> directories;  // -C, in order (each relative to the one before)
  Mode mode = Mode::kWindow;
  std::string name;                          // the worksheet, as given
  std::optional<std::int16_t> aircraftType;  // --type 1..4
  std::string pdfPath = "lpt1.pdf";          // -o; the file a click on Print writes
  std::string prnPath;                       // --prn; empty: no printer stream
  std::string kneeboardPath;                 // -o of --kneeboard; "-": standard output;
                                             // empty: NAME-kneeboard.pdf
  std::string paper = "a5";                  // --paper of --kneeboard
  std::optional<int> reserveMinutes;         // --reserve of --kneeboard
};

// Parses the arguments after the program's name, GNU style: long options (unique prefixes,
// "--opt=value" or "--opt value"), short ones ("-C DIR", "-CDIR", clusters), "--" ends the
// options, operands may stand anywhere. Parsing stops at --help, --version or the first error.
CommandLine ParseCommandLine(std::span<const std::string> args);

std::string HelpText();
std::string VersionText();

// Acts on what must happen before any run: the help or the version on `out`, a usage error
// as one line on `err`, the worksheet name checked as the file name prompt would take it
// (and replaced by that form, upper case), the -C directories entered. The exit status when
// the program is to end here; nullopt when it goes on.
std::optional<int> PrepareCommandLine(CommandLine& command, std::ostream& out, std::ostream& err);

}  // namespace korvel::app
