// The remembered choices in korvel.cfg: what parses, what is dropped, and the round trip
// through the real file store.
#include "files/settings.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/files_test_support.h"
#include "tests/support/test_program.h"

namespace korvel::files {
namespace {

Settings Parse(const std::string& text) {
  return ParseSettings(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

TEST(SettingsTest, KeepsWellFormedLinesAndDropsTheRest) {
  // Given a file with good lines, a CR LF line, junk, a bad key, a repeat and a cut last line
  const Settings s = Parse(
      "units.pressure=hpa\r\n"
      "junk without equals\n"
      "Bad Key=1\n"
      "reserve.minutes=30\n"
      "reserve.minutes=45\n"
      "value.with=equals=inside\n"
      "cut=shor");
  // Then only the well-formed, complete lines count, the last repeat wins, order is kept
  ASSERT_EQ(s.Entries().size(), 3u);
  EXPECT_EQ(s.Get("units.pressure"), "hpa");
  EXPECT_EQ(s.GetInt("reserve.minutes", 0, 999), 45);
  EXPECT_EQ(s.Get("value.with"), "equals=inside");
  EXPECT_FALSE(s.Get("cut").has_value());
  EXPECT_FALSE(s.Get("bad key").has_value());
}

TEST(SettingsTest, TypedGettersReadOnlyWhatTheyUnderstand) {
  Settings s;
  ASSERT_TRUE(s.Set("n", "45"));
  ASSERT_TRUE(s.Set("neg", "-3"));
  ASSERT_TRUE(s.Set("big", "99999999999999999999"));
  ASSERT_TRUE(s.Set("text", "4 5"));
  ASSERT_TRUE(s.Set("mode", "night"));
  constexpr std::array<std::string_view, 2> kModes = {"day", "night"};
  EXPECT_EQ(s.GetInt("n", 0, 999), 45);
  EXPECT_FALSE(s.GetInt("n", 0, 44).has_value());
  EXPECT_EQ(s.GetInt("neg", -10, 10), -3);
  EXPECT_FALSE(s.GetInt("big", 0, 999).has_value());
  EXPECT_FALSE(s.GetInt("text", 0, 999).has_value());
  EXPECT_FALSE(s.GetInt("missing", 0, 999).has_value());
  EXPECT_EQ(s.GetChoice("mode", kModes), 1u);
  EXPECT_FALSE(s.GetChoice("n", kModes).has_value());
}

TEST(SettingsTest, SetRefusesWhatWouldNotParseBack) {
  Settings s;
  EXPECT_FALSE(s.Set("", "x"));
  EXPECT_FALSE(s.Set("a=b", "x"));
  EXPECT_FALSE(s.Set("a", "two\nlines"));
  EXPECT_FALSE(s.Set("a", std::string(257, 'x')));
  EXPECT_TRUE(s.Entries().empty());
  ASSERT_TRUE(s.Set("a", "1"));
  ASSERT_TRUE(s.Set("b", ""));
  ASSERT_TRUE(s.Set("a", "2"));
  s.Erase("b");
  const auto bytes = FormatSettings(s);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "a=2\n");
}

TEST(SettingsTest, RoundTripsThroughTheFileStoreAndKeepsUnknownKeys) {
  testing::TestProgram t("settings");
  // Given no file: every feature keeps its default
  EXPECT_TRUE(ReadSettingsFile(t.files).Entries().empty());
  // Given a file a newer program wrote, with a key this one does not know
  testing::WriteBytes(t.dir / "KORVEL.CFG", {'f', 'u', 't', 'u', 'r', 'e', '=', '7', '\n'});
  Settings s = ReadSettingsFile(t.files);
  ASSERT_TRUE(s.Set("palette", "night"));
  ASSERT_TRUE(WriteSettingsFile(t.files, s));
  // Then both keys come back
  const Settings again = ReadSettingsFile(t.files);
  EXPECT_EQ(again, s);
  EXPECT_EQ(again.Get("future"), "7");
}

}  // namespace
}  // namespace korvel::files
