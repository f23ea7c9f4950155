// The command line: a small table-driven parser of GNU-style options, the help and version
// texts made from the same table, and the checks and directory change that come before the
// program runs.
#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "files/file_prompt.h"
#include "files/kneeboard.h"
#include "platform/file_store.h"
#include "presentation/working_page.h"
#include "worksheet/model.h"

#ifndef KORVEL_VERSION
// Used only when the build defines no version of its own. VersionText joins it to the literals
// beside it, so a value given by the build must be a quoted string too.
#define KORVEL_VERSION "1.0"
#endif

namespace korvel::app {
namespace {

// Each value has one row in kOptions and one case in Apply. A new option needs all three, and the
// array's size raised with it.
enum class Option {
  kHelp,
  kVersion,
  kDirectory,
  kPrint,
  kCsv,
  kCheck,
  kJson,
  kKneeboard,
  kType,
  kOutput,
  kPrn,
  kBom,
  kPaper,
  kReserve,
  kOwnFolder,
  kUnits,
  kPressure,
  kTemperature,
  kFuel,
  kExplain
};

// One row for each option: the parse, --help, and (through Options()) the test that holds
// the manual and the README to this table all read it. `help` is at most 56 columns a line,
// so that --help stays within 79.
struct OptionEntry {
  std::string_view longName;
  char shortName;  // 0: long form only
  // True makes the parser use the rest of the word, or the whole next word, as the value.
  // `argument` is only what the help shows, so the two must be set together.
  bool takesArgument;
  Option option;
  std::string_view argument;  // its name in the help
  // HelpOptionLines breaks the text at each '\n' and indents what follows, so a row holds no
  // padding of its own.
  std::string_view help;
};

// The order of the rows is the order of --help, of Options() and of the candidates in an "is
// ambiguous" message. What an option means does not depend on it.
constexpr std::array<OptionEntry, 20> kOptions = {{
    {"directory", 'C', true, Option::kDirectory, "DIR",
     "work in DIR: worksheets, actyp.nav and prints are there"},
    {"own-folder", 0, false, Option::kOwnFolder, "",
     "work in Korvel's own folder, Korvel in the documents\n"
     "folder or ~/Korvel, made when missing (the menu's way)"},
    {"print", 0, true, Option::kPrint, "NAME",
     "print worksheet NAME without a window, as a click on\n"
     "Print does: the PDF to lpt1.pdf beside the worksheet,\n"
     "or to the file of -o"},
    {"output", 'o', true, Option::kOutput, "FILE",
     "the PDF of --print or --kneeboard goes to FILE\n"
     "('-': standard output)"},
    {"prn", 0, true, Option::kPrn, "FILE", "--print also writes the ESC/P printer stream to FILE"},
    {"csv", 0, true, Option::kCsv, "NAME",
     "the log of worksheet NAME as CSV on standard output:\n"
     "a row for each leg, then the totals; units in the header"},
    {"bom", 0, false, Option::kBom, "",
     "--csv starts with a UTF-8 byte-order mark, for\n"
     "spreadsheet programs that need one"},
    {"check", 0, true, Option::kCheck, "NAME",
     "warnings about legs of worksheet NAME that cannot be\n"
     "flown or were very likely mistyped, one line each"},
    {"json", 0, true, Option::kJson, "NAME",
     "worksheet NAME as one JSON object on standard output:\n"
     "inputs, computed values, totals, warnings and units"},
    {"kneeboard", 0, true, Option::kKneeboard, "NAME",
     "the kneeboard log of NAME, a PDF page to fly with, to\n"
     "NAME-kneeboard.pdf or the file of -o (-o - for stdout)"},
    {"explain", 0, true, Option::kExplain, "NAME",
     "how a value of worksheet NAME was worked out, in words\n"
     "and figures: the two operands after it are the leg\n"
     "(1-11, 0 for the totals) and the column (GS, TH, ...)"},
    {"paper", 0, true, Option::kPaper, "P",
     "kneeboard paper, landscape: a5 (default), a4 or letter"},
    {"reserve", 0, true, Option::kReserve, "MIN",
     "kneeboard fuel reserve in minutes, for this run only"},
    {"type", 0, true, Option::kType, "N",
     "the aircraft type of the modes above instead of the one\n"
     "in actyp.nav: 1 C152, 2 C172, 3 Arrow III, 4 Seminole"},
    {"units", 0, true, Option::kUnits, "U",
     "the units of the modes above instead of the remembered\n"
     "ones: us (inHg, F, US gal) or metric (hPa, C, litres)"},
    {"pressure", 0, true, Option::kPressure, "P",
     "the altimeter setting in inhg or hpa, over --units"},
    {"temperature", 0, true, Option::kTemperature, "T", "the temperature in f or c, over --units"},
    {"fuel", 0, true, Option::kFuel, "F", "the fuel and the fuel flow in gal or l, over --units"},
    {"help", 'h', false, Option::kHelp, "", "show this help and end"},
    {"version", 'V', false, Option::kVersion, "", "show the version and licence and end"},
}};

// HelpText prints these rows. RunBatch keeps the largest status of its worksheets, so a graver
// outcome must have the larger number.
constexpr std::array<ExitStatusInfo, 4> kExitStatuses = {{
    {kExitOk, "done"},
    {kExitWarnings, "the plan check found warnings"},
    {kExitTrouble,
     "a usage error, a worksheet not found or damaged, a file not written, or the window "
     "could not start"},
    {kExitInternal, "an internal failure, such as running out of memory"},
}};

// Added to the errors of the parse alone. A refused worksheet name, output file or directory is
// told without it, since the options themselves were understood.
constexpr std::string_view kTryHelp = "; try 'korvel --help'";
constexpr std::string_view kBugAddress = "developers@korvel.invalid";

std::string Quoted(std::string_view s) {
  std::string out = "'";
  out += s;
  return out += '\'';
}

// The spelling of an option in messages: its long form.
std::string Spelling(const OptionEntry& entry) { return "--" + std::string(entry.longName); }

// Long option by its full name or a prefix that only one option has. Sets `error` when
// there is none or more than one.
const OptionEntry* FindLong(std::string_view name, std::string& error) {
  // The whole table is read even after a prefix has matched, to learn whether a second row matches
  // too. `--k` finds only kneeboard, while `--pr` fits print, prn and pressure and is refused with
  // all three named.
  const OptionEntry* found = nullptr;
  std::string candidates;
  int matches = 0;
  for (const OptionEntry& entry : kOptions) {
    // A full name wins at once, whatever was counted before it, so an option whose name begins
    // another's could still be given.
    if (entry.longName == name) return &entry;
    // An empty prefix would match every row. Without this test `--=x` would be called ambiguous
    // among all the options instead of unknown.
    if (!name.empty() && entry.longName.substr(0, name.size()) == name) {
      found = &entry;
      ++matches;
      // Each candidate brings a blank before it, and the message drops the first one with
      // substr(1).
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
    // Rows with a long form only hold 0 here, which must not count as a character to match.
    if (entry.shortName != 0 && entry.shortName == c) return &entry;
  }
  return nullptr;
}

// kWindow is the answer for an option that chooses no mode. Apply asks only for the six that do,
// so there it can use kWindow to mean that no mode has been given yet.
Mode ModeOf(Option option) {
  switch (option) {
    case Option::kPrint:
      return Mode::kPrint;
    case Option::kCsv:
      return Mode::kCsv;
    case Option::kCheck:
      return Mode::kCheck;
    case Option::kJson:
      return Mode::kJson;
    case Option::kKneeboard:
      return Mode::kKneeboard;
    case Option::kExplain:
      return Mode::kExplain;
    default:
      return Mode::kWindow;
  }
}

// Records one option. False when the parse is to stop (help, version, an error).
bool Apply(CommandLine& cl, const OptionEntry& entry, const std::string& value) {
  switch (entry.option) {
    // Help and version end the parse at once: what follows them on the line is not read, and
    // CheckCombination is not run. `--help --bogus` shows the help, but `--bogus --help` has
    // already stopped with an error.
    case Option::kHelp:
      cl.help = true;
      return false;
    case Option::kVersion:
      cl.version = true;
      return false;
    case Option::kDirectory:
      // Kept in the order given, because PrepareCommandLine enters them one after another: `-C a
      // -C b` ends in a/b.
      cl.directories.push_back(value);
      return true;
    case Option::kPrint:
    case Option::kCsv:
    case Option::kCheck:
    case Option::kJson:
    case Option::kKneeboard:
    case Option::kExplain: {
      const Mode mode = ModeOf(entry.option);
      // A second mode is an error even when it is the same one. Further worksheets are plain
      // operands, as in `--csv TRIP1 TRIP2`.
      if (cl.mode != Mode::kWindow) {
        cl.error = cl.mode == mode ? Spelling(entry) + " can be given only once"
                                   : "only one of --print, --csv, --check, --json, --kneeboard "
                                     "and --explain can be given";
        return false;
      }
      cl.mode = mode;
      // The option's own argument is the first worksheet. CheckCombination adds the operands
      // behind it, even those written before the option.
      cl.name = value;
      cl.names.push_back(value);
      return true;
    }
    case Option::kType:
      // The length is tested first, so value[0] exists and "12" is not taken as 1. The digit then
      // becomes its number: '3' - '0' is 3.
      if (value.size() != 1 || value[0] < '1' || value[0] > '4') {
        cl.error =
            "--type takes 1 (C152), 2 (C172), 3 (Arrow III) or 4 (Seminole), not " + Quoted(value);
        return false;
      }
      cl.aircraftType = static_cast<std::int16_t>(value[0] - '0');
      return true;
    case Option::kOutput:
    case Option::kPrn:
      // An empty path elsewhere means that the option was not given: DeliverPrint and
      // OutputProblem test prnPath that way. An empty name is therefore refused here, while "-"
      // passes as standard output.
      if (value.empty()) {
        cl.error = Spelling(entry) + " needs a file name";
        return false;
      }
      if (entry.option == Option::kOutput) {
        cl.pdfPath = value;
        // Tells a path the user chose from the print's usual one. DeliverPrint takes a given path
        // from the working directory and the usual one from the worksheet's folder.
        cl.pdfGiven = true;
      } else {
        cl.prnPath = value;
      }
      return true;
    case Option::kBom:
      cl.bom = true;
      return true;
    case Option::kOwnFolder:
      cl.ownFolder = true;
      return true;
    case Option::kUnits:
      cl.units = worksheet::UnitsPreset(value);
      if (!cl.units) cl.error = "--units takes us or metric, not " + Quoted(value);
      // The parse stops at its first error, so `error` was still empty when this option began and
      // now tells of this value alone. The same holds for the three single unit options below.
      return cl.error.empty();
    case Option::kPressure:
      cl.pressure = worksheet::PressureUnitNamed(value);
      if (!cl.pressure) cl.error = "--pressure takes inhg or hpa, not " + Quoted(value);
      return cl.error.empty();
    case Option::kTemperature:
      cl.temperature = worksheet::TemperatureUnitNamed(value);
      if (!cl.temperature) cl.error = "--temperature takes f or c, not " + Quoted(value);
      return cl.error.empty();
    case Option::kFuel:
      cl.fuel = worksheet::FuelUnitNamed(value);
      if (!cl.fuel) cl.error = "--fuel takes gal or l, not " + Quoted(value);
      return cl.error.empty();
    case Option::kPaper:
      // Only the check is made here. The name itself is stored, and the kneeboard log looks it up
      // again when it is made.
      if (!files::PaperByName(value)) {
        cl.error = "--paper takes a5, a4 or letter, not " + Quoted(value);
        return false;
      }
      cl.paper = value;
      return true;
    case Option::kReserve: {
      // Whole minutes, as a pilot plans a reserve: 30 by day, 45 by night.
      int minutes = 0;
      // Three characters at most keep the sum at 999 or less, so it cannot overflow.
      bool digits = !value.empty() && value.size() <= 3;
      for (char c : value) {
        // Once false, `digits` stays false and the sum stops growing. "045" goes 0, 4, 45 and is
        // accepted; "4x5" stops at 4 and is refused.
        digits = digits && c >= '0' && c <= '9';
        if (digits) minutes = minutes * 10 + (c - '0');
      }
      if (!digits || minutes > files::kMaxReserveMinutes) {
        cl.error = "--reserve takes whole minutes from 0 to " +
                   std::to_string(files::kMaxReserveMinutes) + ", not " + Quoted(value);
        return false;
      }
      // Set even for 0, which is a reserve of no minutes. Only when it is left unset does the
      // kneeboard log use the remembered reserve.
      cl.reserveMinutes = minutes;
      return true;
    }
  }
  return true;
}

// The options given that belong to one mode only.
struct Given {
  // These flags are set as the options are read and judged only after the last word, because an
  // option may stand before its mode: `--bom --csv TRIP1` is as good as `--csv TRIP1 --bom`.
  bool type = false;
  bool output = false;
  bool prn = false;
  bool bom = false;
  bool kneeboard = false;  // --paper or --reserve
  bool units = false;      // --units or a single choice
};

// --explain NAME LEG COLUMN: one worksheet, a leg of 0..11 and a column by its heading.
void CheckExplain(CommandLine& cl, const std::vector<std::string>& operands, const Given& given) {
  // NAME was already taken as the option's argument, so the leg and the column are what is left:
  // `--explain TRIP1 2 GS` comes here with "2" and "GS".
  if (operands.size() != 2) {
    cl.error = "--explain takes a worksheet, a leg and a column, as in --explain TRIP1 2 GS";
    return;
  }
  const std::string& leg = operands[0];
  // Only one or two digits get through to std::stoi, which would throw on an empty or wordy
  // operand. "07" is leg 7. What fails becomes -1 and shares the message of a leg out of range.
  const bool digits =
      !leg.empty() && leg.size() <= 2 &&
      std::all_of(leg.begin(), leg.end(), [](char c) { return c >= '0' && c <= '9'; });
  const int row = digits ? std::stoi(leg) : -1;
  if (row < 0 || row > worksheet::kLegs) {
    cl.error = "--explain takes a leg from 1 to 11 (0 for the totals), not " + Quoted(leg);
    return;
  }
  cl.explainRow = static_cast<std::int16_t>(row);
  // ColumnByHeading answers 0 for a heading it does not know, so 0 is never a column to explain.
  cl.explainColumn = presentation::ColumnByHeading(operands[1]);
  if (cl.explainColumn == 0) {
    cl.error = "--explain takes a column by its heading (GS, TH, WCA, DENS ALT, ...), not " +
               Quoted(operands[1]);
  } else if (given.output || given.prn || given.bom || given.kneeboard) {
    cl.error = "--explain takes only --type and -C";
  }
}

// The checks that need the whole line: operands, and options that belong to a mode.
void CheckCombination(CommandLine& cl, const std::vector<std::string>& operands,
                      const Given& given) {
  // Only the first problem found is reported. With no mode option there is no batch output, so the
  // options that shape one are refused here rather than ignored. The operand, if there is one,
  // names the worksheet for the window.
  if (cl.mode == Mode::kWindow) {
    if (operands.size() > 1) {
      cl.error = "one worksheet name at most, not also " + Quoted(operands[1]);
    } else if (given.type) {
      cl.error = "--type belongs to --print, --csv, --check, --json or --kneeboard";
    } else if (given.output || given.prn) {
      cl.error = "-o and --prn belong to --print";
    } else if (given.bom) {
      cl.error = "--bom belongs to --csv";
    } else if (given.kneeboard) {
      cl.error = "--paper and --reserve belong to --kneeboard";
    } else if (given.units) {
      // The window switches its units with a click on a heading, and remembers them.
      cl.error =
          "--units, --pressure, --temperature and --fuel belong to --print, --csv, --check, "
          "--json or --kneeboard";
    } else if (!operands.empty()) {
      cl.name = operands[0];
      cl.names = operands;
    }
    return;
  }
  if (cl.mode == Mode::kExplain) {
    CheckExplain(cl, operands, given);
    return;
  }
  // In a batch mode every operand is one more worksheet, done in the order given.
  cl.names.insert(cl.names.end(), operands.begin(), operands.end());
  // The two modes that make a PDF, and so the only ones in which -o can name a file.
  const bool onePage = cl.mode == Mode::kPrint || cl.mode == Mode::kKneeboard;
  if (given.prn && cl.mode != Mode::kPrint) {
    cl.error =
        cl.mode == Mode::kKneeboard ? "--prn belongs to --print" : "-o and --prn belong to --print";
  } else if (given.output && !onePage) {
    cl.error = "-o and --prn belong to --print";
  } else if ((given.output || given.prn) && cl.names.size() > 1) {
    // `names` already holds the mode's own argument, so `--print TRIP1 TRIP2 -o x.pdf` counts two
    // and is refused: both pages would go to one file.
    cl.error = cl.mode == Mode::kPrint
                   ? "-o and --prn name the files of one print; with several worksheets each PDF "
                     "goes to NAME.pdf beside its worksheet"
                   : "-o names the file of one kneeboard log; with several worksheets each goes "
                     "to NAME-kneeboard.pdf";
  } else if (given.bom && cl.mode != Mode::kCsv) {
    cl.error = "--bom belongs to --csv";
  } else if (given.kneeboard && cl.mode != Mode::kKneeboard) {
    cl.error = "--paper and --reserve belong to --kneeboard";
  } else if (cl.mode == Mode::kKneeboard && given.output) {
    // -o may be read before --kneeboard, when its mode is not yet known, so Apply stores it as the
    // print's path. It is copied here, once the mode is certain. Without -o kneeboardPath stays
    // empty, and the log takes its own name beside the worksheet.
    cl.kneeboardPath = cl.pdfPath;
  }
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // std::tolower is defined only for values of unsigned char and EOF. The bytes of a UTF-8 name
  // can be negative as plain char, hence the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool EndsWith(std::string_view s, std::string_view end) {
  // The length is compared first: with a shorter `s` the subtraction would wrap round and substr
  // would throw.
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// The last part of a path as written ("out/log.pdf" gives "log.pdf").
std::string_view LastPart(std::string_view path) {
  // The result is a view into `path`, so it must not outlive the caller's text. A path that ends
  // in '/' gives an empty part.
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// A worksheet as the user named it: NAME, or a path to either file of its pair, as a shell
// completes it ("trips/TRIP1.cp" is worksheet TRIP1 in the folder trips).
std::optional<WorksheetName> ResolveWorksheet(std::string_view given) {
  WorksheetName ws;
  std::string_view base = LastPart(given);
  // A base shorter than the whole means there was a slash. For "trips/TRIP1.cp" the folder's
  // length is 14 - 8 - 1 = 5, "trips".
  if (base.size() < given.size()) {
    const std::size_t dirLength = given.size() - base.size() - 1;
    // "/TRIP1" gives a length of 0. One character is kept then, so that the folder is "/" and not
    // empty, which would mean the working folder.
    ws.directory = std::string(given.substr(0, dirLength == 0 ? 1 : dirLength));
  }
  // Small letters serve only to compare the extension, so .CP is known as well as .cp. The name
  // itself is cut from the text as typed.
  const std::string lower = Lower(base);
  for (std::string_view ext : {".cp", ".nvg"}) {
    // The name must be longer than the extension, so ".cp" alone is not cut down to nothing. One
    // extension at most is removed: "A.nvg.cp" leaves "A.nvg".
    if (lower.size() > ext.size() && EndsWith(lower, ext)) {
      base = base.substr(0, base.size() - ext.size());
      break;
    }
  }
  const auto name = files::ConfirmableFileName(base);
  if (!name) return std::nullopt;
  ws.name = *name;
  return ws;
}

// What a print file must never replace: the files Korvel keeps its work in. Empty when
// `path` is none of them.
std::string ReservedKind(std::string_view path) {
  // Judged by the last part alone and without regard to case, so "out/TRIP1.CP" is a worksheet
  // file in whatever folder it lies.
  const std::string last = Lower(LastPart(path));
  if (EndsWith(last, ".cp") || EndsWith(last, ".nvg")) return "a worksheet file";
  if (last == "actyp.nav") return "the aircraft-type file";
  if (last == "korvel.cfg") return "Korvel's settings file";
  if (EndsWith(last, ".fon")) return "a font file";
  return {};
}

// A path as written with "." parts, doubled slashes and "dir/.." taken out, so that two
// spellings of one file compare equal ("./x" and "x", "out/../x" and "x").
std::string NormalPath(std::string_view path) {
  // Works on the text only and looks nothing up on disk, so the files need not exist yet.
  // "out/../x" collects "out", drops it at ".." and ends as "x".
  std::vector<std::string> parts;
  const bool absolute = !path.empty() && path[0] == '/';
  std::size_t at = 0;
  // The last part has no slash after it: `slash` is then the path's length and `at` goes one past
  // it, which ends the loop. An empty path makes one empty part, which is skipped.
  while (at <= path.size()) {
    const auto slash = std::min(path.find('/', at), path.size());
    const std::string part(path.substr(at, slash - at));
    at = slash + 1;
    if (part.empty() || part == ".") continue;
    // ".." takes back the part before it unless that is itself a "..". "../../x" therefore stays
    // whole, while in an absolute path a ".." at the root is dropped: "/../x" is "/x".
    if (part == ".." && !parts.empty() && parts.back() != "..") {
      parts.pop_back();
    } else if (part != ".." || !absolute) {
      parts.push_back(part);
    }
  }
  std::string out = absolute ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i > 0 ? "/" : "") + parts[i];
  return out;
}

// Why the print files cannot be written as given; empty when they can.
std::string OutputProblem(const CommandLine& cl) {
  // An empty path is the log's own file name, and "-" is standard output. Neither is a name the
  // user could have aimed at one of Korvel's files.
  if (cl.mode == Mode::kKneeboard && !cl.kneeboardPath.empty() && cl.kneeboardPath != "-") {
    const std::string kind = ReservedKind(cl.kneeboardPath);
    if (!kind.empty()) {
      return "-o " + Quoted(cl.kneeboardPath) + " would replace " + kind +
             "; give the kneeboard log another name";
    }
  }
  if (cl.mode != Mode::kPrint) return {};
  // With several worksheets each PDF is named after its worksheet, so pdfPath is not used and must
  // not be judged.
  const bool pdfNamed = cl.names.size() == 1;
  for (const auto& [option, path] :
       {std::pair<std::string_view, const std::string&>{"-o", cl.pdfPath}, {"--prn", cl.prnPath}}) {
    if (path.empty() || (option == "-o" && !pdfNamed)) continue;
    const std::string kind = ReservedKind(path);
    if (!kind.empty()) {
      return std::string(option) + " " + Quoted(path) + " would replace " + kind +
             "; give the print another name";
    }
  }
  // Two outputs can only meet when there is a printer stream beside the one named PDF.
  if (cl.prnPath.empty() || !pdfNamed) return {};
  // Tested before the paths are compared, since two "-" are equal as paths too and would be
  // reported as the same file.
  if (cl.pdfPath == "-" && cl.prnPath == "-") {
    return "-o and --prn cannot both write to standard output";
  }
  // Both paths are compared in normal form, so `-o ./log --prn log` is refused: the second output
  // would replace the first.
  if (NormalPath(cl.pdfPath) == NormalPath(cl.prnPath)) {
    return "-o and --prn name the same file " + Quoted(cl.prnPath);
  }
  return {};
}

std::string HelpOptionLines() {
  // With help lines of at most 56 columns, 23 + 56 is the promised 79.
  constexpr std::size_t kTextColumn = 23;
  std::string out;
  for (const OptionEntry& e : kOptions) {
    std::string left = "  ";
    // The four blanks are as wide as "-C, ", which keeps the long names in one column.
    left += e.shortName != 0 ? std::string("-") + e.shortName + ", " : "    ";
    left += "--" + std::string(e.longName);
    if (!e.argument.empty()) {
      left += '=';
      left += e.argument;
    }
    // At least two blanks must part the option from its text. "  -C, --directory=DIR" is 21 wide
    // and just fits; "      --kneeboard=NAME" is 22, so its text starts on the next line.
    if (left.size() + 2 > kTextColumn) {
      left += "\n";
      left += std::string(kTextColumn, ' ');
    } else {
      left.resize(kTextColumn, ' ');
    }
    std::string_view text = e.help;
    out += left;
    for (;;) {
      const auto nl = text.find('\n');
      // With no '\n' left, `nl` is npos and substr takes all the rest, so the last line needs no
      // case of its own.
      out += std::string(text.substr(0, nl)) + "\n";
      if (nl == std::string_view::npos) break;
      text.remove_prefix(nl + 1);
      out += std::string(kTextColumn, ' ');
    }
  }
  return out;
}

}  // namespace

// The table lives as long as the program, so the span may be kept.
std::span<const ExitStatusInfo> ExitStatuses() { return kExitStatuses; }

std::vector<OptionInfo> Options() {
  std::vector<OptionInfo> list;
  for (const OptionEntry& e : kOptions) {
    // takesArgument is not passed on: an option without an argument is known by its empty
    // `argument`.
    list.push_back({e.longName, e.shortName, e.argument, e.help});
  }
  return list;
}

worksheet::Units UnitsOfRun(const CommandLine& command, const worksheet::Units& remembered) {
  // The preset or the remembered units come first and the single choices go over them, wherever
  // they stood on the line: `--pressure hpa --units us` gives hPa with F and US gallons.
  worksheet::Units units = command.units.value_or(remembered);
  units.pressure = command.pressure.value_or(units.pressure);
  units.temperature = command.temperature.value_or(units.temperature);
  units.fuel = command.fuel.value_or(units.fuel);
  return units;
}

// Reading starts at args[0], so the program's own name must not be among `args`. Nothing is
// printed here: a problem is left in `error` for PrepareCommandLine to tell, and the first one
// ends the parse with the fields only partly filled.
CommandLine ParseCommandLine(std::span<const std::string> args) {
  CommandLine cl;
  std::vector<std::string> operands;
  Given given;
  bool optionsEnded = false;
  // Applies `entry` with its argument, taking the next word when `attached` holds none.
  auto take = [&](const OptionEntry& entry, std::optional<std::string> attached,
                  std::size_t& i) -> bool {
    std::string value;
    if (entry.takesArgument) {
      if (attached) {
        // An attached value may be empty, as in `--output=`. It is passed on as it is, and Apply
        // decides whether the option allows it.
        value = *attached;
      } else if (i + 1 < args.size()) {
        // `i` is the caller's own index, so the loop does not read this word again as an option.
        // The word is taken even when it begins with '-', which is what lets `-o -` mean standard
        // output.
        value = args[++i];
      } else {
        cl.error = "option " + Quoted(Spelling(entry)) + " needs an argument";
        return false;
      }
    } else if (attached) {
      // Only a long option with '=' comes here, such as `--help=x`. In a cluster of short options
      // a value is attached only where one is wanted.
      cl.error = "option " + Quoted(Spelling(entry)) + " takes no argument";
      return false;
    }
    given.type = given.type || entry.option == Option::kType;
    given.output = given.output || entry.option == Option::kOutput;
    given.prn = given.prn || entry.option == Option::kPrn;
    given.bom = given.bom || entry.option == Option::kBom;
    given.kneeboard =
        given.kneeboard || entry.option == Option::kPaper || entry.option == Option::kReserve;
    given.units = given.units || entry.option == Option::kUnits ||
                  entry.option == Option::kPressure || entry.option == Option::kTemperature ||
                  entry.option == Option::kFuel;
    return Apply(cl, entry, value);
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone "-" and an empty word are operands too. After "--" everything is, which is the way to
    // give a worksheet name that begins with '-'.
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
      // The first '=' divides name from value, so a value may hold others: `--output=a=b` names
      // the file "a=b".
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
      // `-oplan.pdf` attaches "plan.pdf". When the option is the last letter of its word nothing
      // is attached, and `take` uses the next word.
      if (entry->takesArgument && j + 1 < a.size()) attached = a.substr(j + 1);
      if (!take(*entry, attached, i)) return cl;
      // The rest of the word was the argument, so its letters must not be read as options.
      if (entry->takesArgument) break;
    }
  }
  // Reached only when each option was accepted, so these checks can rely on complete fields and
  // need not keep an earlier error.
  CheckCombination(cl, operands, given);
  return cl;
}

std::string HelpText() {
  // The usage lines are written by hand, so a new mode needs one here. The options and the exit
  // statuses follow from their tables.
  std::string text =
      "Usage: korvel [-C DIR] [NAME]\n"
      "  or:  korvel [-C DIR] --print NAME [--type N] [-o FILE.pdf] [--prn FILE.prn]\n"
      "  or:  korvel [-C DIR] --csv NAME... [--type N] [--bom]\n"
      "  or:  korvel [-C DIR] --check NAME... [--type N]\n"
      "  or:  korvel [-C DIR] --json NAME... [--type N]\n"
      "  or:  korvel [-C DIR] --kneeboard NAME... [--paper P] [--reserve MIN]\n"
      "                       [--type N] [-o FILE.pdf | -o -]\n"
      "  or:  korvel [-C DIR] --explain NAME LEG COLUMN [--type N]\n"
      "Korvel, a navigation log for flights under visual flight rules. Without NAME it\n"
      "opens the worksheet window; with NAME it loads worksheet NAME after the\n"
      "introduction, as the Load box does. A worksheet NAME is the pair of files\n"
      "NAME.cp and NAME.nvg.\n"
      "\n" +
      HelpOptionLines() +
      "\n"
      "NAME is 1 to 8 of A-Z, 0-9 and ! # $ ' ( ) -, small letters taken as capitals,\n"
      "or a path to either file of the pair (trips/TRIP1.cp is TRIP1 in trips). The\n"
      "modes above take several names: --print writes NAME.pdf beside each, --csv\n"
      "one table with a WORKSHEET column, --json one object a line. None of them\n"
      "changes a worksheet or actyp.nav.\n"
      "\n"
      "Exit status:\n";
  for (const ExitStatusInfo& s : kExitStatuses) {
    text += "  " + std::to_string(s.status) + "  ";
    // The longest meaning is broken after its last comma that keeps the line within 79.
    std::string_view meaning = s.meaning;
    // The status takes five columns, two blanks on either side of its digit, and 5 + 74 is 79.
    while (meaning.size() > 74) {
      // The comma stays at the end of the line and the blank after it is dropped. The text for
      // kExitTrouble breaks after "a file not written," and goes on with "or the window". A
      // meaning longer than 74 must therefore have a comma and blank within its first 74
      // characters.
      const auto comma = meaning.substr(0, 74).rfind(", ");
      text += std::string(meaning.substr(0, comma + 1)) + "\n     ";
      meaning.remove_prefix(comma + 2);
    }
    text += std::string(meaning) + "\n";
  }
  text += "\nReport bugs to: " + std::string(kBugAddress) + "\n";
  return text;
}

std::string VersionText() {
  return "korvel " KORVEL_VERSION
         "\n"
         "Copyright (C) 2026 The Korvel developers\n"
         "License MIT: <https://opensource.org/licenses/MIT>\n"
         "The fonts are under the SIL Open Font License 1.1, the text-cell glyphs (from GNU\n"
         "Unifont) under the GNU GPL version 2 or later; the copyright file among Korvel's\n"
         "documents has each text.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

// Returns an exit status when the run is to end here, and nullopt when the program should go on.
// The working directory is changed last, so a line refused for its options, names or outputs
// leaves it as it was.
std::optional<int> PrepareCommandLine(CommandLine& command, platform::TextOut& out,
                                      platform::TextOut& err) {
  if (command.help) {
    out << HelpText();
    // Flushed before the stream is tested, since a failed write may show only when the buffered
    // text really goes out.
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
  // Filled in the order of `names`, which is the order in which RunBatch works and reports.
  command.worksheets.clear();
  for (const std::string& given : command.names) {
    const auto ws = ResolveWorksheet(given);
    if (!ws) {
      err << "korvel: " << Quoted(given)
          << " is not a worksheet name: 1 to 8 of A-Z 0-9 ! # $ ' ( ) -, or a path to its .cp "
             "or .nvg file\n";
      return kExitTrouble;
    }
    command.worksheets.push_back(*ws);
  }
  // Needs the parsed paths only, so it can refuse an output before a worksheet is loaded or a file
  // written.
  if (const std::string problem = OutputProblem(command); !problem.empty()) {
    err << "korvel: " << problem << '\n';
    return kExitTrouble;
  }
  // The window works where its worksheet is, as if started there: its Save goes back beside it.
  if (command.mode == Mode::kWindow && !command.worksheets.empty()) {
    if (!command.worksheets[0].directory.empty()) {
      // Added behind the -C directories, so the worksheet's folder is taken from the last of them:
      // `-C a trips/TRIP1` works in a/trips. It is then cleared from the worksheet, because once
      // the directory is entered the same relative path would lead one folder too deep.
      command.directories.push_back(command.worksheets[0].directory);
      command.worksheets[0].directory.clear();
    }
    command.name = command.worksheets[0].name;
  } else if (!command.worksheets.empty()) {
    // A batch mode leaves the folder with its worksheet: several may lie in different folders, and
    // RunBatch opens each folder from the working one. Only the first name is copied, now in its
    // confirmed form.
    command.name = command.worksheets[0].name;
  }
  for (const std::string& dir : command.directories) {
    std::string reason;
    // Each relative directory is taken from the one entered before it, so the order must be kept.
    // The first that cannot be entered ends the run.
    if (!platform::ChangeWorkingDirectory(dir, reason)) {
      err << "korvel: cannot work in directory " << Quoted(dir) << ": " << reason << '\n';
      return kExitTrouble;
    }
  }
  return std::nullopt;
}

}  // namespace korvel::app
