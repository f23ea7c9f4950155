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

CommandLine Parse(std::vector<std::string> args) { return app::ParseCommandLine(args); }

TEST(CommandLineParse, EachSpellingGivesItsRequest) {
  struct Case {
    std::vector<std::string> args;
    Mode mode;
    std::string name;
    int type;  // 0: none
    std::string pdf, prn, directories;
  };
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
    EXPECT_EQ(cl.aircraftType.value_or(0), c.type) << joined;
    EXPECT_EQ(cl.pdfPath, c.pdf) << joined;
    EXPECT_EQ(cl.prnPath, c.prn) << joined;
    std::string dirs;
    for (const auto& d : cl.directories) dirs += (dirs.empty() ? "" : "|") + d;
    EXPECT_EQ(dirs, c.directories) << joined;
  }
}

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
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"--pr", "T"}, "option '--pr' is ambiguous ('--print' '--prn')"},
      {{"--print"}, "option '--print' needs an argument"},
      {{"-C"}, "option '--directory' needs an argument"},
      {{"--help=yes"}, "option '--help' takes no argument"},
      {{"--print", "A", "--csv", "B"},
       "only one of --print, --csv, --check and --kneeboard can be given"},
      {{"--check", "A", "--check", "B"}, "--check can be given only once"},
      {{"--print", "A", "B"}, "--print takes its worksheet name, not also 'B'"},
      {{"A", "B"}, "one worksheet name at most, not also 'B'"},
      {{"--type", "5", "--print", "A"},
       "--type takes 1 (C152), 2 (C172), 3 (Arrow III) or 4 (Seminole), not '5'"},
      {{"--print", "A", "--type", "2x"},
       "--type takes 1 (C152), 2 (C172), 3 (Arrow III) or 4 (Seminole), not '2x'"},
      {{"--type", "2", "A"}, "--type belongs to --print, --csv, --check or --kneeboard"},
      {{"-o", "x.pdf", "A"}, "-o and --prn belong to --print"},
      {{"--csv", "A", "--prn", "x.prn"}, "-o and --prn belong to --print"},
      {{"--print", "A", "-o", ""}, "--output needs a file name"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    EXPECT_EQ(Parse(c.args).error, c.error) << joined;
  }
}

struct Prepared {
  std::ostringstream out, err;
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
  for (const char* option : {"--print", "--csv", "--check", "--type", "--prn", "--directory",
                             "--output", "--version", "Exit status"}) {
    EXPECT_NE(help.out.str().find(option), std::string::npos) << option;
  }
  Prepared version({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.str().rfind("korvel 1.", 0), 0u) << version.out.str();
}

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
  // What the prompt refuses is refused before anything runs, window or not: an extension,
  // a path, a blank, a ninth character, a character outside its set, nothing at all.
  for (const std::string bad :
       {"TRIP1.CP", "dir/TRIP1", "A B", "ABCDEFGHI", "A_B", "A@B", "\xC3\x89T\xC3\x89", ""}) {
    for (const bool window : {true, false}) {
      Prepared p = window ? Prepared({"--", bad}) : Prepared({"--print", bad});
      if (window && bad.empty()) continue;  // no name: the window opens as ever
      EXPECT_EQ(p.status, 2) << bad;
      EXPECT_EQ(p.err.str(), "korvel: '" + bad +
                                 "' is not a worksheet name: 1 to 8 of A-Z 0-9 ! # $ ' ( ) -, "
                                 "without .cp or .nvg\n")
          << bad;
    }
  }
}

}  // namespace
}  // namespace korvel
