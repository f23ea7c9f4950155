// The command line: what each spelling of the options parses to, the usage errors, the help
// and version texts, and the worksheet name as the file name prompt would take it.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace korvel {
namespace {

using app::CommandLine;
using app::Mode;

// Runs the parse step alone, so names come back as typed. Cases that need the checks and capitals
// of the second step go through Prepared further down. Taking the vector by value lets a test pass
// a braced list directly.
CommandLine Parse(std::vector<std::string> args) { return app::ParseCommandLine(args); }

// Each case states the whole expected result, not just the field its option sets, so an option
// that leaks into another field fails too. Where -o is not given, the expected PDF path is the
// default lpt1.pdf.
TEST(CommandLineParse, EachSpellingGivesItsRequest) {
  struct Case {
    std::vector<std::string> args;
    Mode mode;
    std::string name;
    int type;  // 0: none
    std::string pdf, prn, directories;
  };
  // Options and names may come in either order, and an argument may be separate, attached to a
  // short option or joined with "=". A long option may be cut to a prefix that fits only one, so
  // --dir and --pri are accepted. Repeats differ by option: directories add up in order (a, then
  // b), while the last output path wins, so -ox.pdf followed by --output y.pdf leaves y.pdf.
  const Case cases[] = {
      {{}, Mode::kWindow, "", 0, "lpt1.pdf", "", ""},
      {{"trip1"}, Mode::kWindow, "trip1", 0, "lpt1.pdf", "", ""},
      {{"-C", "flights", "TRIP1"}, Mode::kWindow, "TRIP1", 0, "lpt1.pdf", "", "flights"},
      {{"TRIP1", "-Cflights"}, Mode::kWindow, "TRIP1", 0, "lpt1.pdf", "", "flights"},
      {{"--directory=a", "--dir", "b"}, Mode::kWindow, "", 0, "lpt1.pdf", "", "a|b"},
      {{"--print", "T", "--type", "3"}, Mode::kPrint, "T", 3, "lpt1.pdf", "", ""},
      {{"--print=T", "-o", "x.pdf", "--prn=x.prn"}, Mode::kPrint, "T", 0, "x.pdf", "x.prn", ""},
      {{"--pri", "T", "-ox.pdf", "--output", "y.pdf"}, Mode::kPrint, "T", 0, "y.pdf", "", ""},
      {{"--csv", "T", "--type=1"}, Mode::kCsv, "T", 1, "lpt1.pdf", "", ""},
      {{"--check=T"}, Mode::kCheck, "T", 0, "lpt1.pdf", "", ""},
      // "--" ends the options: what follows is a name even when it starts with "-".
      {{"--", "-X"}, Mode::kWindow, "-X", 0, "lpt1.pdf", "", ""},
  };
  for (const Case& c : cases) {
    const CommandLine cl = Parse(c.args);
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    EXPECT_EQ(cl.error, "") << joined;
    EXPECT_FALSE(cl.help || cl.version) << joined;
    EXPECT_EQ(cl.mode, c.mode) << joined;
    EXPECT_EQ(cl.name, c.name) << joined;
    // An absent type reads as 0 here, which cannot be confused with a real one because --type
    // accepts only 1 to 4.
    EXPECT_EQ(cl.aircraftType.value_or(0), c.type) << joined;
    EXPECT_EQ(cl.pdfPath, c.pdf) << joined;
    EXPECT_EQ(cl.prnPath, c.prn) << joined;
    std::string dirs;
    // Joining with "|" checks the number of directories and their order in one comparison.
    for (const auto& d : cl.directories) dirs += (dirs.empty() ? "" : "|") + d;
    EXPECT_EQ(dirs, c.directories) << joined;
  }
}

// Three layers are applied from weakest to strongest: the remembered units, the --units preset,
// then the single-unit options. Position on the command line does not matter.
TEST(CommandLineParse, UnitsOfARunAreTheRememberedOnesWithThePresetAndEachChoiceOverThem) {
  using worksheet::Units;
  // Only the pressure is given, so temperature and fuel keep their defaults. The last case shows
  // these to be the US ones, since the us preset with hPa over it must equal this value.
  const Units hpaOnly{worksheet::PressureUnit::kHpa};
  struct Case {
    std::vector<std::string> args;
    Units remembered, expected;
  };
  // In the third case the US units are remembered, metric replaces all three, and gal then puts
  // the fuel back to US gallons although --fuel stands before --units. The result is hPa, Celsius
  // and gallons. METRIC and hPa also show that the values are matched without regard to case.
  const Case cases[] = {
      {{"--csv", "T"}, hpaOnly, hpaOnly},
      {{"--csv", "T", "--units", "metric"}, worksheet::kUsUnits, worksheet::kMetricUnits},
      {{"--fuel=gal", "--units=METRIC", "--check=T"},
       worksheet::kUsUnits,
       {worksheet::PressureUnit::kHpa, worksheet::TemperatureUnit::kCelsius,
        worksheet::FuelUnit::kUsGallons}},
      {{"--print=T", "--temperature", "c"},
       hpaOnly,
       {worksheet::PressureUnit::kHpa, worksheet::TemperatureUnit::kCelsius,
        worksheet::FuelUnit::kUsGallons}},
      {{"--csv", "T", "--units=us", "--pressure=hPa"}, worksheet::kMetricUnits, hpaOnly},
  };
  for (const Case& c : cases) {
    const CommandLine cl = Parse(c.args);
    // A failed parse ends the test here, since units worked out from it would say nothing about
    // the layering.
    ASSERT_EQ(cl.error, "") << c.args[0];
    EXPECT_EQ(app::UnitsOfRun(cl, c.remembered), c.expected) << c.args.size();
  }
}

// Arguments are read from left to right, and the first help, version or error decides the outcome.
// In the -V case, "x" is consumed as the argument of -C, so the parse goes on to reach -V.
TEST(CommandLineParse, HelpAndVersionStopTheParseWhereTheyStand) {
  EXPECT_TRUE(Parse({"--help"}).help);
  EXPECT_TRUE(Parse({"-h", "--bogus"}).help);
  EXPECT_TRUE(Parse({"--vers"}).version);
  EXPECT_TRUE(Parse({"-C", "x", "-V"}).version);
  // An error before them is the answer.
  const CommandLine cl = Parse({"--bogus", "--help"});
  EXPECT_FALSE(cl.help);
  EXPECT_NE(cl.error, "");
}

TEST(CommandLineParse, UsageErrorsSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Messages name the option in full even when it was given short or cut, so -C is reported as
  // --directory. An ambiguous prefix is quoted as typed, followed by its candidates. Rules on
  // which options belong together hold whatever the order: --type 2 before a bare name is refused
  // because no mode that uses it ever follows. Several worksheets after --print are allowed in
  // themselves; it is the single -o path that clashes with them.
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"--pr", "T"}, "option '--pr' is ambiguous ('--print' '--prn' '--pressure')"},
      {{"--print"}, "option '--print' needs an argument"},
      {{"-C"}, "option '--directory' needs an argument"},
      {{"--help=yes"}, "option '--help' takes no argument"},
      {{"--print", "A", "--csv", "B"},
       "only one of --print, --csv, --check, --json, --kneeboard and --explain can be given"},
      {{"--check", "A", "--check", "B"}, "--check can be given only once"},
      {{"--print", "A", "B", "-o", "x.pdf"},
       "-o and --prn name the files of one print; with several worksheets each PDF goes to "
       "NAME.pdf beside its worksheet"},
      {{"--check", "A", "--bom"}, "--bom belongs to --csv"},
      {{"A", "B"}, "one worksheet name at most, not also 'B'"},
      {{"--type", "5", "--print", "A"},
       "--type takes 1 (C152), 2 (C172), 3 (Arrow III) or 4 (Seminole), not '5'"},
      {{"--print", "A", "--type", "2x"},
       "--type takes 1 (C152), 2 (C172), 3 (Arrow III) or 4 (Seminole), not '2x'"},
      {{"--type", "2", "A"}, "--type belongs to --print, --csv, --check, --json or --kneeboard"},
      {{"-o", "x.pdf", "A"}, "-o and --prn belong to --print"},
      {{"--csv", "A", "--prn", "x.prn"}, "-o and --prn belong to --print"},
      {{"--print", "A", "-o", ""}, "--output needs a file name"},
      {{"--csv", "A", "--units", "imperial"}, "--units takes us or metric, not 'imperial'"},
      {{"--csv", "A", "--pressure=mb"}, "--pressure takes inhg or hpa, not 'mb'"},
      {{"--csv", "A", "--temperature=K"}, "--temperature takes f or c, not 'K'"},
      {{"--csv", "A", "--fuel=litres"}, "--fuel takes gal or l, not 'litres'"},
      {{"--units=metric", "A"},
       "--units, --pressure, --temperature and --fuel belong to --print, --csv, --check, "
       "--json or --kneeboard"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    EXPECT_EQ(Parse(c.args).error, c.error) << joined;
  }
}

// Runs both steps as the tests below need them: the parse in the initializer, then the preparation
// in the body, when both streams exist. An empty status means the run may go on; 0 and 2 are the
// statuses to exit with. Read names from cl only after construction, because the preparation
// rewrites them.
struct Prepared {
  platform::TextOut out, err;
  std::optional<int> status;
  CommandLine cl;
  explicit Prepared(std::vector<std::string> args) : cl(app::ParseCommandLine(args)) {
    status = app::PrepareCommandLine(cl, out, err);
  }
};

TEST(CommandLinePrepare, HelpAndVersionGoToStandardOutputWithStatusZero) {
  Prepared help({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err.str(), "");
  EXPECT_EQ(help.out.str(), app::HelpText());
  // Walking the option table means that an option added there without a line in the help text
  // fails this test.
  for (const app::OptionInfo& option : app::Options()) {
    EXPECT_NE(help.out.str().find("--" + std::string(option.longName)), std::string::npos)
        << option.longName;
  }
  // GNU's habits: lines that fit a terminal, where to report bugs.
  std::istringstream lines(help.out.str());
  // getline drops the newline, so the limit of 79 counts only the characters of the line itself.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
  EXPECT_NE(help.out.str().find("\nReport bugs to: "), std::string::npos);
  Prepared version({"--version"});
  EXPECT_EQ(version.status, 0);
  // rfind with position 0 can match only at the start, which makes this a prefix test. The major
  // version is fixed at 1 and whatever follows it is left free.
  EXPECT_EQ(version.out.str().rfind("korvel 1.", 0), 0u) << version.out.str();
  EXPECT_NE(version.out.str().find("\nCopyright (C) "), std::string::npos);
  EXPECT_NE(version.out.str().find("\nLicense MIT"), std::string::npos);
}

// The parser's error text is wrapped here: the program name goes in front, and the hint to try
// --help and a newline go after it.
TEST(CommandLinePrepare, AUsageErrorIsOneLineOnStandardErrorWithStatusTwo) {
  Prepared p({"--frobnicate"});
  EXPECT_EQ(p.status, 2);
  EXPECT_EQ(p.out.str(), "");
  EXPECT_EQ(p.err.str(), "korvel: unknown option '--frobnicate'; try 'korvel --help'\n");
}

TEST(CommandLinePrepare, WorksheetNamesAreTakenAsThePromptTakesThem) {
  // Small letters become capitals; the prompt's characters pass.
  for (const auto& [given, taken] : std::vector<std::pair<std::string, std::string>>{
           {"trip1", "TRIP1"}, {"A!#$'()-", "A!#$'()-"}, {"CLEAR", "CLEAR"}, {"x", "X"}}) {
    Prepared p({"--csv", given});
    EXPECT_EQ(p.status, std::nullopt) << given << ": " << p.err.str();
    EXPECT_EQ(p.cl.name, taken);
  }
  // What the prompt refuses is refused before anything runs, window or not: a blank, a
  // ninth character, a character outside its set, another extension, a folder alone,
  // nothing at all.
  for (const std::string bad :
       {"TRIP1.PDF", "dir/", "A B", "ABCDEFGHI", "A_B", "A@B", "\xC3\x89T\xC3\x89", "", ".cp"}) {
    // The name is tried both for the window and for a print. The "--" in front makes sure it is
    // read as a name and not as an option.
    for (const bool window : {true, false}) {
      Prepared p = window ? Prepared({"--", bad}) : Prepared({"--print", bad});
      if (window && bad.empty()) continue;  // no name: the window opens as ever
      EXPECT_EQ(p.status, 2) << bad;
      EXPECT_EQ(p.err.str(), "korvel: '" + bad +
                                 "' is not a worksheet name: 1 to 8 of A-Z 0-9 ! # $ ' ( ) -, "
                                 "or a path to its .cp or .nvg file\n")
          << bad;
    }
  }
}

// Either extension is accepted in any mix of case and removed. Only the name turns into capitals;
// the folder stays as typed, so a/b/Two.Cp gives a/b and TWO. A file in the root keeps "/" as its
// folder, because an empty folder stands for a name given without one.
TEST(CommandLinePrepare, APathToEitherFileOfAPairNamesThatPair) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> sheets;  // folder, name
  };
  const Case cases[] = {
      {{"--csv", "trips/trip1.cp"}, {{"trips", "TRIP1"}}},
      {{"--check", "TRIP1.NVG", "a/b/Two.Cp"}, {{"", "TRIP1"}, {"a/b", "TWO"}}},
      {{"--json", "/abs/x.nvg"}, {{"/abs", "X"}}},
      {{"--print", "/X.cp"}, {{"/", "X"}}},
  };
  for (const Case& c : cases) {
    Prepared p(c.args);
    ASSERT_EQ(p.status, std::nullopt) << c.args[1] << ": " << p.err.str();
    // The sizes must agree before the loop below indexes both lists.
    ASSERT_EQ(p.cl.worksheets.size(), c.sheets.size()) << c.args[1];
    for (std::size_t i = 0; i < c.sheets.size(); ++i) {
      EXPECT_EQ(p.cl.worksheets[i].directory, c.sheets[i].first) << c.args[1];
      EXPECT_EQ(p.cl.worksheets[i].name, c.sheets[i].second) << c.args[1];
    }
  }
}

TEST(CommandLinePrepare, PrintFilesNeverReplaceWhatKorvelKeepsOrEachOther) {
  // A worksheet extension is refused in any case and any folder, even when the name is not the
  // sheet being printed. Paths are compared by the file they lead to, so x and ./x clash, and the
  // message quotes the --prn spelling. The lpt1.pdf case has no -o at all: it clashes with the
  // default PDF path.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"-o", "TRIP.cp"}, "-o 'TRIP.cp' would replace a worksheet file"},
      {{"-o", "out/trip.NVG"}, "-o 'out/trip.NVG' would replace a worksheet file"},
      {{"--prn", "ACTYP.NAV"}, "--prn 'ACTYP.NAV' would replace the aircraft-type file"},
      {{"--prn", "korvel.cfg"}, "--prn 'korvel.cfg' would replace Korvel's settings file"},
      {{"-o", "helve.fon"}, "-o 'helve.fon' would replace a font file"},
      {{"-o", "x", "--prn", "./x"}, "-o and --prn name the same file './x'"},
      {{"--prn", "lpt1.pdf"}, "-o and --prn name the same file 'lpt1.pdf'"},
      {{"-o", "-", "--prn", "-"}, "-o and --prn cannot both write to standard output"},
  };
  for (const auto& [options, message] : cases) {
    std::vector<std::string> args = {"--print", "TRIP"};
    args.insert(args.end(), options.begin(), options.end());
    Prepared p(args);
    EXPECT_EQ(p.status, 2) << message;
    // Only the start of the line is compared, so the text after the message may change without
    // failing this test.
    EXPECT_EQ(p.err.str().rfind("korvel: " + message, 0), 0u) << p.err.str();
  }
  // Standard output for one of them, and other names, are fine.
  Prepared fine({"--print", "TRIP", "-o", "-", "--prn", "trip.prn"});
  EXPECT_EQ(fine.status, std::nullopt) << fine.err.str();
}

}  // namespace
}  // namespace korvel
