// The command line: a small table-driven parser of GNU-style options, the help and version
// texts, and the checks and directory change that come before the program runs.
#include "app/command_line.h"

#include <array>
#include <string_view>

#include "files/file_prompt.h"
#include "files/kneeboard.h"
#include "platform/file_store.h"

#ifndef KORVEL_VERSION
#define KORVEL_VERSION "1.0"
#endif

namespace korvel::app {
namespace {

enum class Option {
  kHelp,
  kVersion,
  kDirectory,
  kPrint,
  kCsv,
  kCheck,
  kKneeboard,
  kType,
  kOutput,
  kPrn,
  kPaper,
  kReserve
};

struct OptionEntry {
  std::string_view longName;
  char shortName;  // 0: long form only
  bool takesArgument;
  Option option;
};

constexpr std::array<OptionEntry, 12> kOptions = {{
    {"help", 'h', false, Option::kHelp},
    {"version", 'V', false, Option::kVersion},
    {"directory", 'C', true, Option::kDirectory},
    {"print", 0, true, Option::kPrint},
    {"csv", 0, true, Option::kCsv},
    {"check", 0, true, Option::kCheck},
    {"kneeboard", 0, true, Option::kKneeboard},
    {"type", 0, true, Option::kType},
    {"output", 'o', true, Option::kOutput},
    {"prn", 0, true, Option::kPrn},
    {"paper", 0, true, Option::kPaper},
    {"reserve", 0, true, Option::kReserve},
}};

constexpr std::string_view kTryHelp = "; try 'korvel --help'";

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// The spelling of an option in messages: its long form.
std::string Spelling(const OptionEntry& entry) { return "--" + std::string(entry.longName); }

std::string_view ModeOption(Mode mode) {
  switch (mode) {
    case Mode::kPrint:
      return "--print";
    case Mode::kCsv:
      return "--csv";
    case Mode::kCheck:
      return "--check";
    case Mode::kKneeboard:
      return "--kneeboard";
    case Mode::kWindow:
      break;
  }
  return "";
}

// Long option by its full name or a prefix that only one option has. Sets `error` when
// there is none or more than one.
const OptionEntry* FindLong(std::string_view name, std::string& error) {
  const OptionEntry* found = nullptr;
  std::string candidates;
  int matches = 0;
  for (const OptionEntry& entry : kOptions) {
    if (entry.longName == name) return &entry;
    if (!name.empty() && entry.longName.substr(0, name.size()) == name) {
      found = &entry;
      ++matches;
      candidates += " " + Quoted(Spelling(entry));
    }
  }
  if (matches == 1) return found;
  if (matches == 0) {
    error = "unknown option " + Quoted("--" + std::string(name));
  } else {
    error = "option " + Quoted("--" + std::string(name)) + " is ambiguous (" +
            candidates.substr(1) + ")";
  }
  return nullptr;
}

const OptionEntry* FindShort(char c) {
  for (const OptionEntry& entry : kOptions) {
    if (entry.shortName != 0 && entry.shortName == c) return &entry;
  }
  return nullptr;
}

// Records one option. False when the parse is to stop (help, version, an error).
bool Apply(CommandLine& cl, const OptionEntry& entry, const std::string& value) {
  switch (entry.option) {
    case Option::kHelp:
      cl.help = true;
      return false;
    case Option::kVersion:
      cl.version = true;
      return false;
    case Option::kDirectory:
      cl.directories.push_back(value);
      return true;
    case Option::kPrint:
    case Option::kCsv:
    case Option::kCheck:
    case Option::kKneeboard: {
      const Mode mode = entry.option == Option::kPrint       ? Mode::kPrint
                        : entry.option == Option::kCsv       ? Mode::kCsv
                        : entry.option == Option::kKneeboard ? Mode::kKneeboard
                                                             : Mode::kCheck;
      if (cl.mode != Mode::kWindow) {
        cl.error = cl.mode == mode
                       ? Spelling(entry) + " can be given only once"
                       : "only one of --print, --csv, --check and --kneeboard can be given";
        return false;
      }
      cl.mode = mode;
      cl.name = value;
      return true;
    }
    case Option::kType:
      if (value.size() != 1 || value[0] < '1' || value[0] > '4') {
        cl.error =
            "--type takes 1 (C152), 2 (C172), 3 (Arrow III) or 4 (Seminole), not " + Quoted(value);
        return false;
      }
      cl.aircraftType = static_cast<std::int16_t>(value[0] - '0');
      return true;
    case Option::kPaper:
      if (!files::PaperByName(value)) {
        cl.error = "--paper takes a5, a4 or letter, not " + Quoted(value);
        return false;
      }
      cl.paper = value;
      return true;
    case Option::kReserve: {
      // Whole minutes, as a pilot plans a reserve: 30 by day, 45 by night.
      int minutes = 0;
      bool digits = !value.empty() && value.size() <= 3;
      for (char c : value) {
        digits = digits && c >= '0' && c <= '9';
        if (digits) minutes = minutes * 10 + (c - '0');
      }
      if (!digits || minutes > files::kMaxReserveMinutes) {
        cl.error = "--reserve takes whole minutes from 0 to " +
                   std::to_string(files::kMaxReserveMinutes) + ", not " + Quoted(value);
        return false;
      }
      cl.reserveMinutes = minutes;
      return true;
    }
    case Option::kOutput:
    case Option::kPrn:
      if (value.empty()) {
        cl.error = Spelling(entry) + " needs a file name";
        return false;
      }
      (entry.option == Option::kOutput ? cl.pdfPath : cl.prnPath) = value;
      return true;
  }
  return true;
}

// Which of the options that belong to a mode were given.
struct ModeOptions {
  bool type = false;
  bool output = false;
  bool prn = false;
  bool kneeboard = false;  // --paper or --reserve
};

// The checks that need the whole line: operands, and options that belong to a mode.
void CheckCombination(CommandLine& cl, const std::vector<std::string>& operands,
                      const ModeOptions& given) {
  if (cl.mode == Mode::kWindow) {
    if (operands.size() > 1) {
      cl.error = "one worksheet name at most, not also " + Quoted(operands[1]);
    } else if (given.type) {
      cl.error = "--type belongs to --print, --csv, --check or --kneeboard";
    } else if (given.output || given.prn) {
      cl.error = "-o and --prn belong to --print";
    } else if (given.kneeboard) {
      cl.error = "--paper and --reserve belong to --kneeboard";
    } else if (!operands.empty()) {
      cl.name = operands[0];
    }
    return;
  }
  if (!operands.empty()) {
    cl.error = std::string(ModeOption(cl.mode)) + " takes its worksheet name, not also " +
               Quoted(operands[0]);
  } else if (cl.mode == Mode::kKneeboard) {
    if (given.prn) cl.error = "--prn belongs to --print";
    if (given.output) cl.kneeboardPath = cl.pdfPath;
  } else if ((given.output || given.prn) && cl.mode != Mode::kPrint) {
    cl.error = "-o and --prn belong to --print";
  } else if (given.kneeboard) {
    cl.error = "--paper and --reserve belong to --kneeboard";
  }
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string> args) {
  CommandLine cl;
  std::vector<std::string> operands;
  ModeOptions given;
  bool optionsEnded = false;
  // Applies `entry` with its argument, taking the next word when `attached` holds none.
  auto take = [&](const OptionEntry& entry, std::optional<std::string> attached,
                  std::size_t& i) -> bool {
    std::string value;
    if (entry.takesArgument) {
      if (attached) {
        value = *attached;
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        cl.error = "option " + Quoted(Spelling(entry)) + " needs an argument";
        return false;
      }
    } else if (attached) {
      cl.error = "option " + Quoted(Spelling(entry)) + " takes no argument";
      return false;
    }
    given.type = given.type || entry.option == Option::kType;
    given.output = given.output || entry.option == Option::kOutput;
    given.prn = given.prn || entry.option == Option::kPrn;
    given.kneeboard =
        given.kneeboard || entry.option == Option::kPaper || entry.option == Option::kReserve;
    return Apply(cl, entry, value);
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (optionsEnded || a.size() < 2 || a[0] != '-') {
      operands.push_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    if (a[1] == '-') {
      const std::string body = a.substr(2);
      const std::size_t eq = body.find('=');
      const OptionEntry* entry = FindLong(body.substr(0, eq), cl.error);
      if (entry == nullptr) return cl;
      std::optional<std::string> attached;
      if (eq != std::string::npos) attached = body.substr(eq + 1);
      if (!take(*entry, attached, i)) return cl;
      continue;
    }
    // A cluster of short options; one that takes an argument takes the rest of the word.
    for (std::size_t j = 1; j < a.size(); ++j) {
      const OptionEntry* entry = FindShort(a[j]);
      if (entry == nullptr) {
        cl.error = "unknown option " + Quoted(std::string("-") + a[j]);
        return cl;
      }
      std::optional<std::string> attached;
      if (entry->takesArgument && j + 1 < a.size()) attached = a.substr(j + 1);
      if (!take(*entry, attached, i)) return cl;
      if (entry->takesArgument) break;
    }
  }
  CheckCombination(cl, operands, given);
  return cl;
}

std::string HelpText() {
  return "Usage: korvel [-C DIR] [NAME]\n"
         "  or:  korvel [-C DIR] --print NAME [--type N] [-o FILE.pdf] [--prn FILE.prn]\n"
         "  or:  korvel [-C DIR] --csv NAME [--type N]\n"
         "  or:  korvel [-C DIR] --check NAME [--type N]\n"
         "  or:  korvel [-C DIR] --kneeboard NAME [--paper P] [--reserve MIN] [--type N]\n"
         "                       [-o FILE.pdf | -o -]\n"
         "Korvel, a navigation log for flights under visual flight rules. Without NAME it\n"
         "opens the worksheet window; with NAME it loads worksheet NAME after the introduction,\n"
         "as the Load box does. A worksheet NAME is the pair of files NAME.cp and NAME.nvg.\n"
         "\n"
         "  -C, --directory=DIR  work in DIR: worksheets, actyp.nav and prints are there\n"
         "      --print=NAME     print worksheet NAME without a window, as a click on Print\n"
         "                       does: the PDF to lpt1.pdf, or to the file of -o\n"
         "  -o, --output=FILE    the PDF of --print or --kneeboard goes to FILE\n"
         "      --prn=FILE       --print also writes the ESC/P printer stream to FILE\n"
         "      --csv=NAME       the log of worksheet NAME as CSV on standard output: a row\n"
         "                       for each leg, as the worksheet shows it, then the totals\n"
         "      --check=NAME     warnings about legs of worksheet NAME that cannot be flown\n"
         "                       or were very likely mistyped, one line each\n"
         "      --kneeboard=NAME the kneeboard log of NAME, a PDF page to fly with, to\n"
         "                       NAME-kneeboard.pdf or the file of -o (-o - for stdout)\n"
         "      --paper=P        kneeboard paper, landscape: a5 (default), a4 or letter\n"
         "      --reserve=MIN    kneeboard fuel reserve, minutes at the fuel flow (30)\n"
         "      --type=N         the aircraft type of the modes above, instead of the one\n"
         "                       in actyp.nav: 1 C152, 2 C172, 3 Arrow III, 4 Seminole\n"
         "  -h, --help           show this help and end\n"
         "  -V, --version        show the version and end\n"
         "\n"
         "NAME is 1 to 8 of A-Z, 0-9 and ! # $ ' ( ) -, without an extension; small letters\n"
         "are taken as capitals. None of these modes changes a worksheet or actyp.nav.\n"
         "\n"
         "Exit status: 0 done; 1 --check has warnings, or the window could not start;\n"
         "2 a usage error, a worksheet not found or damaged, or a file not written.\n";
}

std::string VersionText() {
  return "korvel " KORVEL_VERSION
         "\n"
         "A navigation log for VFR pilots.\n";
}

std::optional<int> PrepareCommandLine(CommandLine& command, std::ostream& out, std::ostream& err) {
  if (command.help) {
    out << HelpText();
    out.flush();
    return out ? kExitOk : kExitTrouble;
  }
  if (command.version) {
    out << VersionText();
    out.flush();
    return out ? kExitOk : kExitTrouble;
  }
  if (!command.error.empty()) {
    err << "korvel: " << command.error << kTryHelp << '\n';
    return kExitTrouble;
  }
  if (command.mode != Mode::kWindow || !command.name.empty()) {
    const auto name = files::ConfirmableFileName(command.name);
    if (!name) {
      err << "korvel: " << Quoted(command.name)
          << " is not a worksheet name: 1 to 8 of A-Z 0-9 ! # $ ' ( ) -, without .cp or "
             ".nvg\n";
      return kExitTrouble;
    }
    command.name = *name;
  }
  for (const std::string& dir : command.directories) {
    std::string reason;
    if (!platform::ChangeWorkingDirectory(dir, reason)) {
      err << "korvel: cannot work in directory " << Quoted(dir) << ": " << reason << '\n';
      return kExitTrouble;
    }
  }
  return std::nullopt;
}

}  // namespace korvel::app
