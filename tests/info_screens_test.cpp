// The introduction and the information page: how their texts are joined and laid out, the
// colour fade and the waits of the introduction, and the return from the information page.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/info_screens.h"
#include "app/program.h"
#include "tests/support/test_program.h"

namespace korvel {
namespace {

using namespace std::string_view_literals;

// ---------------------------------------------------------------------------------------
// Joining

struct JoinCase {
  const char* what;
  std::vector<std::string_view> items;
  std::string joined;
};

class JoinTextTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinTextTest, JoinsItemsAsRunningText) {
  // Given a list of items
  const JoinCase& c = GetParam();
  // When it is joined
  const std::string t = app::JoinText(c.items);
  // Then the text is as expected
  EXPECT_EQ(t, c.joined) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, JoinTextTest,
    ::testing::Values(
        JoinCase{"only the end marker", {"XXX"}, ""},
        JoinCase{"items of a paragraph are joined by one blank, with one before the first",
                 {"     One", "two", "XXX"}, "      One two"},
        JoinCase{"a paragraph end, an empty line, and the next indent follows directly",
                 {"a~", "~", "     b~", "XXX"}, " a\r\r     b\r"},
        JoinCase{"items after the end marker are not shown", {"a", "XXX", "b"}, " a"},
        JoinCase{"a list without the end marker ends with its last item", {"a~"}, " a\r"},
        JoinCase{"a marker inside an item is a break too", {"a~b", "c", "XXX"}, " a\rb c"}),
    [](const auto& param) { return "Case" + std::to_string(param.index); });

// ---------------------------------------------------------------------------------------
// The structure of the two texts

struct Paragraph {
  std::vector<std::string_view> items;
};

// Splits a text list into its paragraphs (each ends with an item ending in "~") and checks
// that every paragraph but the closing line is followed by a "~" item alone.
std::vector<Paragraph> Paragraphs(std::span<const std::string_view> list) {
  std::vector<Paragraph> out;
  Paragraph current;
  bool expectSeparator = false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string_view s = list[i];
    if (s == "XXX") {
      EXPECT_EQ(i + 1, list.size()) << "XXX must be the last item";
      EXPECT_TRUE(current.items.empty()) << "the text must end with a closed paragraph";
      break;
    }
    if (expectSeparator) {
      EXPECT_EQ(s, "~") << "paragraphs are separated by an empty line, item " << i;
      expectSeparator = false;
      if (s == "~") continue;
    }
    EXPECT_NE(s, "~") << "no double empty line, item " << i;
    EXPECT_EQ(s.find('~'), s.ends_with('~') ? s.size() - 1 : std::string_view::npos)
        << "a marker only at the end of an item, item " << i;
    current.items.push_back(s);
    if (s.ends_with('~')) {
      out.push_back(current);
      current = {};
      expectSeparator = true;
    }
  }
  EXPECT_EQ(list.empty() ? ""sv : list.back(), "XXX");
  return out;
}

struct TextShape {
  const char* name;
  std::span<const std::string_view> (*list)();
  std::vector<std::size_t> itemsPerParagraph;  // without the closing line
  std::string_view closing;
};

class TextShapeTest : public ::testing::TestWithParam<TextShape> {};

TEST_P(TextShapeTest, ParagraphsIndentsMarkersAndClosingLine) {
  // Given one of the two texts
  const TextShape& shape = GetParam();
  // When it is split into paragraphs
  const std::vector<Paragraph> paragraphs = Paragraphs(shape.list());
  // Then it has the listed paragraphs, then the closing line
  ASSERT_EQ(paragraphs.size(), shape.itemsPerParagraph.size() + 1);
  for (std::size_t k = 0; k < shape.itemsPerParagraph.size(); ++k) {
    const Paragraph& para = paragraphs[k];
    EXPECT_EQ(para.items.size(), shape.itemsPerParagraph[k]) << "paragraph " << k + 1;
    // Paragraphs 1..3 open with a five-blank indent, the fourth without; no other item
    // starts or ends with a blank, so the joined words never run into each other or gap.
    const std::string_view first = para.items.front();
    if (k < 3) {
      EXPECT_TRUE(first.starts_with("     ") && first[5] != ' ') << "paragraph " << k + 1;
    } else {
      EXPECT_NE(first.front(), ' ') << "paragraph " << k + 1;
    }
    for (std::size_t i = 0; i < para.items.size(); ++i) {
      const std::string_view s = para.items[i];
      if (i > 0) {
        EXPECT_NE(s.front(), ' ') << s;
      }
      EXPECT_NE(s.back(), ' ') << s;
    }
  }
  ASSERT_EQ(paragraphs.back().items.size(), 1u);
  EXPECT_EQ(paragraphs.back().items.front(), shape.closing);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextShapeTest,
    ::testing::Values(TextShape{"Introduction", &app::IntroductionText, {4, 6, 7},
                                "Press any key when you are ready to begin.~"},
                      TextShape{"Info", &app::InfoText, {5, 6, 5, 3},
                                "Press any key to return to the worksheet.~"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(InfoTexts, NameTheToolsTheBookTheTrackerAndTheVersion) {
  // Given the two texts joined
  const std::string intro = app::JoinText(app::IntroductionText());
  const std::string info = app::JoinText(app::InfoText());
  // Then they speak of what they must, and contact goes through the issue tracker only
  for (std::string_view word :
       {"C++20"sv, "SDL2"sv, "FreeType"sv, "Helvetica"sv, "Times"sv, "100-dpi"sv,
        "ICAO Doc 7488"sv, "FAA-H-8083-25"sv, "issue tracker"sv}) {
    EXPECT_NE(intro.find(word), std::string::npos) << word;
  }
  for (std::string_view word : {"issue tracker"sv, "Version 1.0, 22 December 2026"sv,
                                "Quit"sv, "both mouse"sv, "handbook"sv}) {
    EXPECT_NE(info.find(word), std::string::npos) << word;
  }
  for (const std::string* t : {&intro, &info}) {
    EXPECT_EQ(t->find('@'), std::string::npos) << "no mail address";
    EXPECT_EQ(t->find("http"), std::string::npos) << "no web address";
    EXPECT_EQ(t->back(), '\r');
  }
}

}  // namespace
}  // namespace korvel
