// The file name prompt: what it accepts and returns, what it shows, and how it clears up.
#include "files/file_prompt.h"

#include <gtest/gtest.h>

#include "platform/mouse.h"
#include "platform/screen.h"
#include "tests/files_test_support.h"

namespace korvel {
namespace {

using testing::MessageProgram;

// The input field: text row 10, columns 71..79 (x 560..631, y 144..159).
std::vector<std::uint8_t> Field(const platform::Framebuffer& fb) {
  std::vector<std::uint8_t> out;
  for (int y = 144; y < 160; ++y) {
    for (int x = 560; x < 632; ++x) out.push_back(fb.At(x, y));
  }
  return out;
}

// The field as it looks holding `shown` followed by the "_" cursor.
std::vector<std::uint8_t> ExpectedField(const std::string& shown) {
  testing::TestProgram ref;
  platform::SetGraphicsMode(ref.p().machine);
  platform::SetPrintColor(ref.p().machine, 15);
  platform::LocateCursor(ref.p().machine, 10, 71);
  platform::PrintText(ref.p().machine, shown + "_", false);
  return Field(ref.p().machine.fb);
}

std::string Scan(unsigned char code) { return std::string("\0", 1) + static_cast<char>(code); }

TEST(PromptFileName, KeysGiveTheNameAndTheRememberedName) {
  struct Case {
    const char* what;
    std::string before;
    std::vector<std::string> keys;
    std::string result, remembered, shownAtEnter;
  };
  const std::string bs = "\b";
  const Case cases[] = {
      {"lower case is taken as upper", "", {"t", "r", "i", "p", "1"}, "TRIP1", "TRIP1", "TRIP1"},
      {"the whole accepted set",
       "",
       {"!", "#", "$", "'", "(", ")", "-", "z"},
       "!#$'()-Z",
       "!#$'()-Z",
       "!#$'()-Z"},
      {"a ninth character is refused",
       "",
       {"a", "b", "c", "d", "e", "f", "g", "h", "i"},
       "ABCDEFGH",
       "ABCDEFGH",
       "ABCDEFGH"},
      {"Enter at once re-uses the name", "TRIP1", {}, "TRIP1", "TRIP1", "TRIP1"},
      {"Backspace drops the last character", "TRIP1", {bs, bs, "X"}, "TRIX", "TRIX", "TRIX"},
      {"Enter on an emptied field", "AB", {bs, bs, bs}, "", "", ""},
      {"CLEAR goes on but is not remembered",
       "TRIP1",
       {bs, bs, bs, bs, bs, "c", "l", "e", "a", "r"},
       "CLEAR",
       "",
       "CLEAR"},
      {"keys outside the set change nothing",
       "",
       {"A", Scan(72), Scan(75), Scan(59), ".", "_", "%", "*", "@", "~", " ", "\t", "\xE9", "B"},
       "AB",
       "AB",
       "AB"},
  };
  for (const Case& c : cases) {
    // Given a remembered name and the keys typed, then Enter,
    MessageProgram t;
    t.p.ws.CurrentFileName = c.before;
    for (const auto& k : c.keys) t.host.Key(k).Wait(0.02);
    t.host.Key("\r");
    // When the prompt runs,
    const std::string result = files::PromptFileName(t.p.display, t.p.ws);
    // Then it returns the name, remembers it, showed it upper case before Enter,
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(t.p.ws.CurrentFileName, c.remembered) << c.what;
    ASSERT_TRUE(t.host.atEnter.has_value()) << c.what;
    const auto expected = ExpectedField(c.shownAtEnter);
    EXPECT_NE(std::count(expected.begin(), expected.end(), 15), 0) << "the cursor is drawn";
    EXPECT_EQ(Field(*t.host.atEnter), expected) << c.what;
    // and leaves the screen as it found it (label and field drawn over).
    EXPECT_EQ(std::count(t.p.machine.fb.pixels.begin(), t.p.machine.fb.pixels.end(), 0),
              static_cast<std::ptrdiff_t>(t.p.machine.fb.pixels.size()))
        << c.what;
  }
}

TEST(PromptFileName, LabelShowsWhileTheFieldIsOpen) {
  // Given an open prompt, When Enter is about to be read,
  MessageProgram t;
  t.host.Key("\r");
  files::PromptFileName(t.p.display, t.p.ws);
  // Then "Enter filename" stands in attribute 10 at pen (552, 120).
  testing::TestProgram ref;
  testing::PrepareScreen(ref.p());
  presentation::SelectFace(ref.p().display, 1, 10);
  presentation::SetTextColor(ref.p().display, 10);
  presentation::SetPen(ref.p().display, 552, 120);
  presentation::DrawTextAtPen(ref.p().display, "Enter filename");
  ASSERT_TRUE(t.host.atEnter.has_value());
  const auto expected = testing::MessageMask(ref.p().machine.fb, 10);
  EXPECT_GT(std::count(expected.begin(), expected.end(), true), 20);
  EXPECT_EQ(testing::MessageMask(*t.host.atEnter, 10), expected);
}

TEST(PromptFileName, AClickAcceptsButTheOpeningClickDoesNot) {
  // Given the button that opened the prompt still held, then "ab" typed and a click,
  MessageProgram t;
  platform::MouseReset(t.p.mouse, t.p.machine.host);
  t.host.Buttons(true, false).Wait(0.1).Buttons(false, false).Wait(0.05);
  t.host.Type("ab").Click(100, 100);
  // When the prompt runs, Then the held button is waited out and the click accepts "AB".
  EXPECT_EQ(files::PromptFileName(t.p.display, t.p.ws), "AB");
  EXPECT_EQ(t.p.ws.CurrentFileName, "AB");
}

TEST(PromptFileName, EscapeCancelsAndKeepsTheName) {
  // Given a remembered name, When a character and then Escape are typed,
  MessageProgram t;
  t.p.ws.CurrentFileName = "TRIP1";
  t.host.Key("x").Wait(0.02).Key("\x1b");
  // Then the result is "" and the name stays.
  EXPECT_EQ(files::PromptFileName(t.p.display, t.p.ws), "");
  EXPECT_EQ(t.p.ws.CurrentFileName, "TRIP1");
}

}  // namespace
}  // namespace korvel
