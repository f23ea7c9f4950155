// The introduction and the information page: how their texts are joined and laid out, the
// colour fade and the waits of the introduction, and the return from the information page.
#include "presentation/info_screens.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "interaction/main_loop.h"
#include "platform/font_service.h"
#include "platform/framebuffer.h"
#include "platform/screen.h"
#include "presentation/cell_display.h"
#include "presentation/plan_check.h"
#include "presentation/text.h"
#include "presentation/worksheet_layout.h"
#include "tests/screen_setup.h"
#include "tests/support/golden.h"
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
  const std::string t = presentation::JoinText(c.items);
  // Then the text is as expected
  EXPECT_EQ(t, c.joined) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, JoinTextTest,
    ::testing::Values(
        JoinCase{"only the end marker", {"XXX"}, ""},
        JoinCase{"items of a paragraph are joined by one blank, with one before the first",
                 {"     One", "two", "XXX"},
                 "      One two"},
        JoinCase{"a paragraph end, an empty line, and the next indent follows directly",
                 {"a~", "~", "     b~", "XXX"},
                 " a\r\r     b\r"},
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
    ::testing::Values(TextShape{"Introduction",
                                &presentation::IntroductionText,
                                {4, 6, 7},
                                "Press any key when you are ready to begin.~"},
                      TextShape{"Info",
                                &presentation::InfoText,
                                {5, 6, 7, 3},
                                "Press W for the plan check of this worksheet, any other key "
                                "to return to it.~"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(InfoTexts, NameTheToolsTheBookTheTrackerAndTheVersion) {
  // Given the two texts joined
  const std::string intro = presentation::JoinText(presentation::IntroductionText());
  const std::string info = presentation::JoinText(presentation::InfoText());
  // Then they speak of what they must, and contact goes through the issue tracker only
  for (std::string_view word :
       {"C++20"sv, "SDL2"sv, "FreeType"sv, "Liberation Sans"sv, "Liberation Serif"sv,
        "SIL Open Font License"sv, "ICAO Doc 7488"sv, "FAA-H-8083-25"sv, "issue tracker"sv}) {
    EXPECT_NE(intro.find(word), std::string::npos) << word;
  }
  for (std::string_view word : {"issue tracker"sv, "Version 1.0, 22 December 2026"sv, "Quit"sv,
                                "both mouse"sv, "handbook"sv}) {
    EXPECT_NE(info.find(word), std::string::npos) << word;
  }
  for (const std::string* t : {&intro, &info}) {
    EXPECT_EQ(t->find('@'), std::string::npos) << "no mail address";
    EXPECT_EQ(t->find("http"), std::string::npos) << "no web address";
    EXPECT_EQ(t->back(), '\r');
  }
}

// ---------------------------------------------------------------------------------------
// The two screens

struct PageCase {
  const char* name;
  std::span<const std::string_view> (*list)();
  std::int16_t penX, penY;
};

class PageFits : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageFits, LastLineEndsAboveTheBottomRow) {
  // Given the real fonts and the serif face in 12 points, as both screens use
  testing::TestProgram t{"page-fit"};
  ASSERT_TRUE(testing::PrepareWorksheetScreen(t.p()));
  presentation::SelectFace(t.p().display, 2, 12);
  platform::FontInfo info;
  platform::FontGetInfo(t.p().fonts, info);
  ASSERT_GT(info.pixelHeight, 0);
  // When the text is laid out from its screen's pen
  presentation::SetPen(t.p().display, GetParam().penX, GetParam().penY);
  presentation::DrawWrappedText(t.p().display, presentation::JoinText(GetParam().list()));
  // Then the closing line (followed by the empty line of the final break) ends above y 479
  const int closingTop = static_cast<int>(t.p().text.PenY) - 2 * info.pixelHeight;
  EXPECT_LT(closingTop + info.pixelHeight - 1, 479) << "closing line at y " << closingTop;
  int lowest = 0;
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      if (t.p().machine.fb.At(x, y) != 0) lowest = y;
    }
  }
  EXPECT_LT(lowest, 479);
  EXPECT_GT(lowest, closingTop);
}

INSTANTIATE_TEST_SUITE_P(Pages, PageFits,
                         ::testing::Values(PageCase{"Introduction", &presentation::IntroductionText,
                                                    10, 105},
                                           PageCase{"Info", &presentation::InfoText, 1, 54}),
                         [](const auto& param) { return std::string(param.param.name); });

// A scripted host that keeps a copy of the screen as it is when the program first asks for
// a key (for both screens, the moment the page is complete and waits for the user), and
// notes whether the program saw a button down while the worksheet's command boxes were on
// the screen.
class PageSnapshotHost : public testing::ScriptedHost {
 public:
  std::optional<platform::Framebuffer> page;
  bool buttonSeenOverWorksheet = false;
  std::string NextKey() override {
    if (!page && framebuffer != nullptr) page = *framebuffer;
    return ScriptedHost::NextKey();
  }
  platform::PointerState Pointer() override {
    const platform::PointerState state = ScriptedHost::Pointer();
    if ((state.left || state.right) && framebuffer != nullptr && framebuffer->At(575, 200) == 7) {
      buttonSeenOverWorksheet = true;
    }
    return state;
  }
};

// A program over the snapshot host, set up as start-up leaves it.
struct ScreenProgram {
  testing::TestProgram t{"info-screens"};
  PageSnapshotHost host;
  Program p{host, t.files, t.printer};
  ScreenProgram() { EXPECT_TRUE(testing::PrepareWorksheetScreen(p)); }
};

// One clock tick: every 0.01 s wait of a fade lasts at most this long.
constexpr double kTick = platform::kClockTickSeconds;
// The fade-in or the fade-out: 44 steps of one tick each at the most.
constexpr double kFade = 44 * kTick;

TEST(Introduction, KeysTypedBeforeTheFadeInEndsAreDiscarded) {
  // Given keys typed while the page is drawn and while it fades in, and one more later
  ScreenProgram s;
  s.host.Key("a").Wait(1.0).Key("b").Wait(4.0).Key("c");
  // When the introduction runs
  presentation::ShowIntroduction(s.p.display);
  // Then only the late key ended it, and all three were taken from the keyboard
  EXPECT_GE(s.host.Elapsed(), 5.0 + kFade - kTick + 1.0);
  EXPECT_LT(s.host.Elapsed(), 5.0 + kFade + 1.0 + 2 * kTick);
  EXPECT_EQ(platform::PollKey(s.p.machine), "");
}

TEST(Introduction, AButtonHeldDuringTheFadeInEndsItAtOnce) {
  // Given a button pressed during the fade-in and held for a long time
  ScreenProgram s;
  s.host.Wait(1.0).Buttons(true, false).Wait(30).Buttons(false, false);
  // When the introduction runs
  presentation::ShowIntroduction(s.p.display);
  // Then it ends right after the fade-in: fade out and the one-second pause, no waiting
  EXPECT_LT(s.host.Elapsed(), 2 * kFade + 1.0 + 2 * kTick);
  EXPECT_FALSE(s.host.ScriptDone());
}

TEST(Introduction, ShowsItsPageInYellowAndLeavesTheWindowClearAndYellowRestored) {
  // Given a title band above the text window
  ScreenProgram s;
  for (int x = 0; x < platform::kScreenWidth; ++x) {
    s.p.machine.fb.Set(x, 46, 10);
    s.p.machine.fb.Set(x, 47, 10);
    s.p.machine.fb.Set(x, static_cast<int>(x % 40), 15);
  }
  const platform::Framebuffer before = s.p.machine.fb;
  s.host.Wait(4.0).Key(" ");
  // When the introduction runs to the end
  presentation::ShowIntroduction(s.p.display);
  // Then the waiting page showed the text in attribute 14 faded up to yellow, and no
  // "Standby..." any more
  ASSERT_TRUE(s.host.page.has_value());
  const platform::Framebuffer& page = *s.host.page;
  EXPECT_EQ(page.palette[14], (platform::Rgb6{63, 63, 0}));
  bool text = false, standby = false, title = false;
  for (int y = 48; y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      const int a = page.At(x, y);
      if (a == 14) text = true;
      if (a == 15 && x >= 550 && y >= 460) standby = true;
      if (a == 11 && y < 105) title = true;
    }
  }
  EXPECT_TRUE(text);
  EXPECT_TRUE(title);
  EXPECT_FALSE(standby);
  KORVEL_EXPECT_MATCHES_GOLDEN(page, "introduction_page");
  // And afterwards attribute 14 is yellow again for the worksheet, the window is clear and
  // the title band is as it was
  EXPECT_EQ(s.p.machine.fb.palette[14], (platform::Rgb6{63, 63, 0}));
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      ASSERT_EQ(s.p.machine.fb.At(x, y), y < 48 ? before.At(x, y) : 0) << x << "," << y;
    }
  }
}

TEST(InfoPage, ReturnsWhenBothButtonsAreUpAndRedrawsEveryValue) {
  // Given a filled worksheet on the screen
  ScreenProgram s;
  testing::FillSampleWorksheet(s.p);
  platform::ClearTextWindow(s.p.machine);
  presentation::DrawWorksheet(s.p.display, s.p.ws);
  const platform::Framebuffer worksheet = s.p.machine.fb;
  // And a click on the page that presses one button, then both, and lets them go one by one
  s.host.Wait(0.5)
      .Buttons(true, false)
      .Wait(0.5)
      .Buttons(true, true)
      .Wait(1.0)
      .Buttons(false, true)
      .Wait(1.0)
      .Buttons(false, false);
  // When the information page is shown
  interaction::ShowInfo(s.p.display, s.p.ws);
  // Then the page was shown
  ASSERT_TRUE(s.host.page.has_value());
  KORVEL_EXPECT_MATCHES_GOLDEN(*s.host.page, "info_page");
  // And the worksheet came back only once both buttons were up, with all its values
  EXPECT_FALSE(s.host.buttonSeenOverWorksheet);
  EXPECT_GE(s.host.Elapsed(), 3.0);
  EXPECT_TRUE(s.host.ScriptDone());
  EXPECT_TRUE(s.p.machine.fb.pixels == worksheet.pixels);
}

TEST(InfoPage, AKeyEndsItAndTheWorksheetIsRecalculated) {
  // Given a leg whose entries were changed without a recalculation
  auto enterLeg = [](Program& p) {
    p.ws.Cell(worksheet::kTas, 2) = 100;
    p.ws.Cell(worksheet::kTc, 2) = 90;
    p.ws.Cell(worksheet::kLegDist, 2) = 30;
    p.ws.Cell(worksheet::kFuel, 0) = 6;
  };
  ScreenProgram s;
  s.p.ws.TasEntered = 1;
  enterLeg(s.p);
  presentation::DrawWorksheet(s.p.display, s.p.ws);
  // And a key typed on the page
  s.host.Wait(0.5).Key("q");
  // When the information page is shown
  interaction::ShowInfo(s.p.display, s.p.ws);
  // Then the key ended it at once and was taken
  EXPECT_GE(s.host.Elapsed(), 0.5);
  EXPECT_LT(s.host.Elapsed(), 1.0);
  EXPECT_EQ(platform::PollKey(s.p.machine), "");
  // And the leg is computed (30 nm at 100 kt in calm air: 18 minutes), on a screen exactly
  // like that of the same worksheet recalculated first and then drawn
  EXPECT_FLOAT_EQ(s.p.ws.Cell(worksheet::kEte, 2), 18.0f);
  ScreenProgram reference;
  reference.p.ws.TasEntered = 1;
  enterLeg(reference.p);
  interaction::RecalcAllShown(reference.p.display, reference.p.ws);
  platform::ClearTextWindow(reference.p.machine);
  presentation::DrawWorksheet(reference.p.display, reference.p.ws);
  EXPECT_TRUE(s.p.machine.fb.pixels == reference.p.machine.fb.pixels);
}

// ---------------------------------------------------------------------------------------
// The plan check page, reached from the information page

// A snapshot host that also keeps every distinct screen the program waits on, in order.
class PagesHost : public PageSnapshotHost {
 public:
  std::vector<platform::Framebuffer> pages;
  std::string NextKey() override {
    if (framebuffer != nullptr && (pages.empty() || pages.back().pixels != framebuffer->pixels)) {
      pages.push_back(*framebuffer);
    }
    return PageSnapshotHost::NextKey();
  }
};

struct PagesProgram {
  testing::TestProgram t{"plan-check-page"};
  PagesHost host;
  Program p{host, t.files, t.printer};
  PagesProgram() { EXPECT_TRUE(testing::PrepareWorksheetScreen(p)); }
};

// Leg 2 flown straight into a wind stronger than the airspeed, entered while calculation is
// off, so nothing is worked out yet.
void EnterHeadWindLeg(Program& p) {
  p.ws.CalcMode = 0;
  p.ws.TasEntered = 1;
  p.ws.Cell(worksheet::kTas, 2) = 100;
  p.ws.Cell(worksheet::kTc, 2) = 90;
  p.ws.Cell(worksheet::kWindDir, 2) = 90;
  p.ws.Cell(worksheet::kWindVel, 2) = 150;
  p.ws.Cell(worksheet::kLegDist, 2) = 30;
  p.ws.Cell(worksheet::kFuel, 0) = 6;
}

// The lowest row with ink on it.
int LowestInk(const platform::Framebuffer& fb) {
  int lowest = 0;
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      if (fb.At(x, y) != 0) lowest = y;
    }
  }
  return lowest;
}

TEST(PlanCheckPage, WOnTheInfoPageListsTheWarningsOfTheWorksheetAsWorkedOut) {
  // Given a leg that cannot be flown, not yet worked out, on the screen
  PagesProgram s;
  EnterHeadWindLeg(s.p);
  presentation::DrawWorksheet(s.p.display, s.p.ws);
  // And W typed on the information page, then a click on the plan check page
  s.host.Wait(0.5).Key("W").Wait(0.5).Buttons(true, false).Wait(0.5).Buttons(false, false);
  // When the information page is shown
  interaction::ShowInfo(s.p.display, s.p.ws);
  // Then the information page came first, and then the plan check page
  ASSERT_EQ(s.host.pages.size(), 2u);
  KORVEL_EXPECT_MATCHES_GOLDEN(s.host.pages[0], "info_page");
  // And that page lists the head wind of leg 2, which only the worked-out leg shows
  worksheet::Worksheet worked = s.p.ws;
  worked.CalcMode = -1;
  worksheet::NoCellChanges unseen;
  worksheet::RecalcAll(unseen, worked);
  const std::vector<std::string> warnings = presentation::PlanWarnings(worked);
  ASSERT_FALSE(warnings.empty());
  EXPECT_TRUE(warnings[0].starts_with("Leg 2: head wind of 150 kt")) << warnings[0];
  PagesProgram reference;
  presentation::DrawPlanCheckPage(reference.p.display, warnings);
  EXPECT_TRUE(s.host.pages[1].pixels == reference.p.machine.fb.pixels);
  PagesProgram none;
  presentation::DrawPlanCheckPage(none.p.display, {});
  EXPECT_FALSE(s.host.pages[1].pixels == none.p.machine.fb.pixels);
  // And the click ended it without reaching the worksheet, which is back and worked out
  EXPECT_FALSE(s.host.buttonSeenOverWorksheet);
  EXPECT_TRUE(s.host.ScriptDone());
  EXPECT_FLOAT_EQ(s.p.ws.Cell(worksheet::kEstGs, 2), 0.0f);
  EXPECT_EQ(platform::PollKey(s.p.machine), "");
}

TEST(PlanCheckPage, AnyOtherKeyOnTheInfoPageReturnsStraightToTheWorksheet) {
  // Given the same leg and another key typed on the information page
  PagesProgram s;
  EnterHeadWindLeg(s.p);
  presentation::DrawWorksheet(s.p.display, s.p.ws);
  s.host.Wait(0.5).Key("q");
  // When the information page is shown
  interaction::ShowInfo(s.p.display, s.p.ws);
  // Then the key ended it at once, and no plan check page waited for another
  EXPECT_LT(s.host.Elapsed(), 1.0);
  EXPECT_TRUE(s.host.ScriptDone());
  EXPECT_EQ(s.host.pages.size(), 1u);
}

TEST(PlanCheckPage, SaysWhenThereIsNothingAndKeepsALongListAboveTheBottomRow) {
  // Given no warnings
  // Then the page says there is nothing to warn of
  EXPECT_EQ(
      presentation::PlanCheckPageLines({}),
      std::vector<std::string>{" The plan check finds nothing to warn of in this worksheet."});
  // And a warning's degree sign is the screen's own character
  EXPECT_EQ(presentation::PlanCheckPageLines({"Leg 1: WCA 50\u00B0"}),
            std::vector<std::string>{" Leg 1: WCA 50\xF8"});
  // Given far more warnings than a page holds, each long enough to take two lines
  std::vector<std::string> many;
  for (int k = 1; k <= 60; ++k) {
    many.push_back("Leg " + std::to_string(k % 11 + 1) +
                   ": a warning long enough to run over the width of the page, so that it "
                   "takes two lines of the page where it is drawn, number " +
                   std::to_string(k));
  }
  ScreenProgram s;
  // When the page is drawn
  presentation::DrawPlanCheckPage(s.p.display, many);
  // Then the text stops above the bottom row, and the closing line was still drawn below the
  // note of how many were left out
  const int lowest = LowestInk(s.p.machine.fb);
  EXPECT_LT(lowest, 479);
  EXPECT_GT(lowest, 400);
}

}  // namespace
}  // namespace korvel
