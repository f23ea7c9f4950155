// The manual page and the README say what the command line's own table says: every option
// in the manual's OPTIONS and the README's command-line section, no option there that the
// program lacks, and the exit statuses with the meaning --help gives them. A new option is a
// row of the table; this test then names the documents that still lack it.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/command_line.h"
#include "tests/support/test_program.h"

namespace korvel {
namespace {

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::filesystem::path SourceRoot() { return testing::TestSourceDirectory().parent_path(); }

// The lines of `text` from the one that is `heading` up to the next line starting with
// `next` (exclusive).
std::string Section(const std::string& text, const std::string& heading, const std::string& next) {
  const auto start = text.find("\n" + heading + "\n");
  if (start == std::string::npos) return {};
  const auto body = start + heading.size() + 2;
  const auto end = text.find("\n" + next, body);
  return text.substr(body, end == std::string::npos ? std::string::npos : end - body + 1);
}

// Roff text as it reads: font changes dropped, escaped minus signs and quotes plain, lines
// joined by blanks.
std::string Plain(std::string roff) {
  roff = std::regex_replace(roff, std::regex(R"(\\f[BIRP])"), "");
  roff = std::regex_replace(roff, std::regex(R"(\\-)"), "-");
  roff = std::regex_replace(roff, std::regex(R"(\\\(aq)"), "'");
  roff = std::regex_replace(roff, std::regex(R"(^\.[A-Z]+ ?)", std::regex::multiline), "");
  roff = std::regex_replace(roff, std::regex("\"|\n"), " ");
  return std::regex_replace(roff, std::regex(" +"), " ");
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The long options a manual section's item tags name, with the short ones beside them.
std::map<std::string, std::set<char>> TaggedOptions(const std::string& section) {
  std::map<std::string, std::set<char>> tagged;
  std::istringstream lines(section);
  bool tag = false;
  for (std::string line; std::getline(lines, line);) {
    if (line == ".TP") {
      tag = true;
      continue;
    }
    if (!tag) continue;
    tag = false;
    line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
    std::set<char> shorts;
    const std::regex shortOption(R"((^|[ "])-([A-Za-z])\b)");
    for (std::sregex_iterator it(line.begin(), line.end(), shortOption), end; it != end; ++it) {
      shorts.insert((*it)[2].str()[0]);
    }
    const std::regex longOption(R"(--([a-z][a-z-]*))");
    for (std::sregex_iterator it(line.begin(), line.end(), longOption), end; it != end; ++it) {
      tagged[(*it)[1].str()] = shorts;
    }
  }
  return tagged;
}

TEST(CommandLineDocs, TheManualListsEveryOptionOfTheTableAndNoOther) {
  const std::string man = ReadText(SourceRoot() / "share/man/korvel.1");
  ASSERT_FALSE(man.empty());
  const auto tagged = TaggedOptions(Section(man, ".SH OPTIONS", ".SH "));
  std::set<std::string> known;
  for (const app::OptionInfo& option : app::Options()) {
    const std::string name(option.longName);
    known.insert(name);
    const auto it = tagged.find(name);
    if (it == tagged.end()) {
      ADD_FAILURE() << "share/man/korvel.1 has no OPTIONS item for --" << name;
      continue;
    }
    if (option.shortName != 0) {
      EXPECT_TRUE(it->second.count(option.shortName))
          << "the manual's item for --" << name << " does not name -" << option.shortName;
    }
  }
  for (const auto& [name, shorts] : tagged) {
    EXPECT_TRUE(known.count(name)) << "the manual documents --" << name << ", which Korvel lacks";
  }
}

TEST(CommandLineDocs, TheManualAndTheReadmeGiveTheExitStatusesOfHelp) {
  const std::string man = ReadText(SourceRoot() / "share/man/korvel.1");
  const std::string section = Section(man, ".SH \"EXIT STATUS\"", ".SH ");
  ASSERT_FALSE(section.empty()) << "no EXIT STATUS section";
  // Each item: ".TP", ".B N", then its text.
  std::map<int, std::string> items;
  const std::regex item(R"(\.TP\n\.B ([0-9]+)\n((?:[^.\n][^\n]*\n|\.[^T][^\n]*\n)*))");
  for (std::sregex_iterator it(section.begin(), section.end(), item), end; it != end; ++it) {
    items[std::stoi((*it)[1].str())] = Plain((*it)[2].str());
  }
  const std::string readme = ReadText(SourceRoot() / "README.md");
  std::set<int> statuses;
  for (const app::ExitStatusInfo& s : app::ExitStatuses()) {
    statuses.insert(s.status);
    const std::string meaning(s.meaning);
    ASSERT_TRUE(items.count(s.status)) << "the manual has no exit status " << s.status;
    EXPECT_NE(Lower(items[s.status]).find(meaning), std::string::npos)
        << "the manual's status " << s.status << " is '" << items[s.status] << "', not '" << meaning
        << "'";
    EXPECT_NE(readme.find("| " + std::to_string(s.status) + " | " + meaning + " |"),
              std::string::npos)
        << "README.md lacks the row '| " << s.status << " | " << meaning << " |'";
  }
  for (const auto& [status, text] : items) {
    EXPECT_TRUE(statuses.count(status))
        << "the manual gives status " << status << ", which Korvel never returns";
  }
}

TEST(CommandLineDocs, TheReadmeNamesEveryOption) {
  const std::string readme = ReadText(SourceRoot() / "README.md");
  const std::string section = Section(readme, "## Command line", "## ");
  ASSERT_FALSE(section.empty()) << "README.md has no command-line section";
  std::set<std::string> known;
  for (const app::OptionInfo& option : app::Options()) {
    const std::string name(option.longName);
    known.insert(name);
    EXPECT_NE(section.find("`--" + name), std::string::npos)
        << "README.md's command-line section does not name --" << name;
    if (option.shortName != 0) {
      EXPECT_NE(section.find(std::string("`-") + option.shortName), std::string::npos)
          << "README.md's command-line section does not name -" << option.shortName;
    }
  }
  const std::regex named("`--([a-z][a-z-]*)");
  for (std::sregex_iterator it(section.begin(), section.end(), named), end; it != end; ++it) {
    EXPECT_TRUE(known.count((*it)[1].str()))
        << "README.md names --" << (*it)[1].str() << ", which Korvel lacks";
  }
}

}  // namespace
}  // namespace korvel
