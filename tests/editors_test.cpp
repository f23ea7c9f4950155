// The numeric editor and the check point name editor, driven by scripted keys and clicks.
#include "interaction/editors.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/font_service.h"
#include "presentation/text.h"
#include "tests/interaction_fixture.h"

namespace korvel {
namespace {

using interaction::EditName;
using interaction::EditNumber;
using testing::LiveProgram;
using testing::ReadText;
using testing::ReadTextCell;

const std::string kAltA("\0\x1e", 2);
const std::string kBlock(1, '\xdb');

// The keys one after the other, each 30 ms after the one before.
void TypeKeys(testing::ScriptedHost& host, const std::vector<std::string>& keys) {
  host.Wait(0.05);
  for (const std::string& k : keys) host.Key(k).Wait(0.03);
}

std::vector<std::string> Keys(const std::string& text) {
  std::vector<std::string> keys;
  for (char c : text) keys.emplace_back(1, c);
  return keys;
}

TEST(EditNumber, KeysMakeTheNumberByTheFieldRules) {
  struct Case {
    const char* what;
    float initial;
    std::vector<std::string> keys;
    float expected;
  };
  const Case cases[] = {
      {"empty field, Enter at once", 0, Keys("\r"), worksheet::ClearMark},
      {"initial value kept", 29.92f, Keys("\r"), 29.92f},
      {"initial fraction", 0.5f, Keys("\r"), 0.5f},
      {"typed after the initial text", 12, Keys("5\r"), 125},
      {"nine digits: the ninth ignored", 0, Keys("123456789\r"), 12345678},
      {"minus after a digit ignored", 0, Keys("5-\r"), 5},
      {"second minus ignored", 0, Keys("--5\r"), -5},
      {"second point ignored", 0, Keys("1.2.3\r"), 1.23f},
      {"point not as ninth character", 0, Keys("12345678.9\r"), 12345678},
      {"minus alone reads 0", 0, Keys("-\r"), 0},
      {"point alone reads 0", 0, Keys(".\r"), 0},
      {"minus again once emptied", 0, Keys("-\b-7\r"), -7},
      {"backspace on empty ignored", 0, Keys("\b\b3\r"), 3},
      {"backspace into the initial text", 29.92f, Keys("\b\b\b5\r"), 295},
      {"emptied by backspace gives ClearMark", 7, Keys("\b\r"), worksheet::ClearMark},
      {"escape, letters, tab and other keys ignored",
       0,
       {"1", "\x1b", "a", "Z", "\t", " ", "+", std::string("\0H", 2), std::string("\0;", 2),
        std::string("\0\x1f", 2), "2", "\r"},
       12},
      {"initial text longer than the field: nothing added",
       12345678,  // shown as 1.234568E+07
       Keys("9\r"), 12345680},
      {"longer text shortened below 8 accepts again", 12345678, Keys("\b\b\b\b9\b9\r"), 1.234569f},
  };
  for (const Case& c : cases) {
    // Given a cell value and keys typed into the field
    LiveProgram live;
    TypeKeys(live.host, c.keys);
    float value = c.initial;
    // When the editor runs
    EditNumber(live.p.display, live.p.ws.PropagateDown, value);
    // Then it returns the number the field rules make of the keys
    EXPECT_EQ(value, c.expected) << c.what;
    EXPECT_EQ(live.p.ws.PropagateDown, 0) << c.what;
    // And the field is left blank
    EXPECT_EQ(ReadText(live.p.machine.fb, 8, 71, 8), std::string(8, ' ')) << c.what;
  }
}

TEST(EditNumber, AltAEndsLikeEnterAndAsksForTheCopyDown) {
  // Given a previous edit ended with Alt+A, and one that ends with Enter
  LiveProgram live;
  TypeKeys(live.host, {"1", "2", "0", kAltA, "4", "\r"});
  float first = 0, second = 0;
  // When two edits run
  EditNumber(live.p.display, live.p.ws.PropagateDown, first);
  // Then the first returns its number with PropagateDown set
  EXPECT_EQ(first, 120);
  EXPECT_EQ(live.p.ws.PropagateDown, -1);
  // And the next one resets it
  EditNumber(live.p.display, live.p.ws.PropagateDown, second);
  EXPECT_EQ(second, 4);
  EXPECT_EQ(live.p.ws.PropagateDown, 0);
}

TEST(EditNumber, AClickEndsTheEditOnlyOnceTheButtonIsUp) {
  // Given "42" typed and the left button held for 0.4 s, then the right one
  for (bool left : {true, false}) {
    LiveProgram live;
    TypeKeys(live.host, Keys("42"));
    live.host.Wait(0.1).Buttons(left, !left).Wait(0.4).Buttons(false, false).Key("7");
    float value = 0;
    // When the editor runs
    EditNumber(live.p.display, live.p.ws.PropagateDown, value);
    // Then it returns the text as typed, after the release, and leaves the later key
    EXPECT_EQ(value, 42);
    EXPECT_GE(live.host.Elapsed(), 0.05 + 0.06 + 0.1 + 0.4);
    EXPECT_EQ(live.p.ws.PropagateDown, 0);
    EXPECT_EQ(platform::PollKey(live.p.machine), "7");
  }
}

TEST(EditNumber, HeldButtonAndWaitingKeysAtTheStartAreDropped) {
  for (bool held : {true, false}) {
    // Given keys already waiting, with the click that opened the editor still held or not
    LiveProgram live;
    live.host.Buttons(held, false).Key("9").Key("8").Key("7").Wait(0.3).Buttons(false, false);
    TypeKeys(live.host, Keys("3\r"));
    float value = 0;
    // When the editor runs, then neither the click nor any of the early keys is taken
    EditNumber(live.p.display, live.p.ws.PropagateDown, value);
    EXPECT_EQ(value, 3) << held;
  }
}

TEST(Editors, KeysTypedRightAfterTheReleaseOfTheClickAreTaken) {
  // Given the click that opened the editor, a key typed while it was held, and keys typed
  // at the release or a moment after it
  for (double after : {0.0, 0.001, 0.004}) {
    LiveProgram number;
    number.host.Buttons(true, false).Wait(0.01).Key("9").Wait(0.05).Buttons(false, false);
    number.host.Wait(after).Key("4").Key("2").Key("\r");
    float value = 0;
    // When the number editor runs, then it takes every key typed after the release
    EditNumber(number.p.display, number.p.ws.PropagateDown, value);
    EXPECT_EQ(value, 42) << after;

    LiveProgram name;
    name.host.Buttons(true, false).Wait(0.01).Key("9").Wait(0.05).Buttons(false, false);
    name.host.Wait(after).Key("A").Key("B").Key("\r");
    // and so does the name editor
    EditName(name.p.display, name.p.ws, 2);
    EXPECT_EQ(name.p.ws.Name(2).substr(0, 3), "AB ") << after;
  }
}

// Text cells 71..80 of row 8, sampled at every host call.
struct FieldSamples {
  std::vector<std::pair<double, std::string>> samples;
  std::vector<std::pair<double, testing::TextCell>> cursor;
};

void SampleField(LiveProgram& live, FieldSamples& s, int cursorColumn) {
  live.host.probe = [&live, &s, cursorColumn] {
    s.samples.emplace_back(live.host.Elapsed(), ReadText(live.p.machine.fb, 8, 71, 10));
    s.cursor.emplace_back(live.host.Elapsed(), ReadTextCell(live.p.machine.fb, 8, cursorColumn));
  };
}

// Times at which the cursor cell changed, and what it showed after each change.
std::vector<std::pair<double, testing::TextCell>> Changes(
    const std::vector<std::pair<double, testing::TextCell>>& cursor, double from, double to) {
  std::vector<std::pair<double, testing::TextCell>> changes;
  for (std::size_t k = 1; k < cursor.size(); ++k) {
    if (cursor[k].first >= from && cursor[k].first < to &&
        !(cursor[k].second == cursor[k - 1].second)) {
      changes.push_back(cursor[k]);
    }
  }
  return changes;
}

TEST(EditNumber, FullFieldCursorBlinksOverABlankInColumn79) {
  for (int digits : {7, 8}) {
    // Given 7 or 8 digits typed, then two seconds without a key
    LiveProgram live;
    TypeKeys(live.host, Keys(std::string("12345678").substr(0, static_cast<std::size_t>(digits))));
    const double typed = live.host.Elapsed() + 0.05 + 0.03 * digits;
    live.host.Wait(2.0).Key("\r");
    FieldSamples s;
    SampleField(live, s, 71 + digits);
    float value = 0;
    // When the editor runs
    EditNumber(live.p.display, live.p.ws.PropagateDown, value);
    live.host.probe = nullptr;
    // Then the cursor cell after the text alternates between the block in attribute 10 and
    // the field's underscore (7 digits) or a blank outside the field (8 digits)
    const auto changes = Changes(s.cursor, typed + 0.1, typed + 2.0);
    ASSERT_GE(changes.size(), 3u) << digits;
    const testing::TextCell block{'\xdb', 10};
    const testing::TextCell off{digits == 8 ? ' ' : '_', digits == 8 ? -1 : 11};
    for (std::size_t k = 0; k + 1 < changes.size(); ++k) {
      EXPECT_TRUE(changes[k].second == block || changes[k].second == off) << digits << " " << k;
      EXPECT_FALSE(changes[k].second == changes[k + 1].second);
      // every half second, to the clock's tick
      const double gap = changes[k + 1].first - changes[k].first;
      EXPECT_GT(gap, 0.5);
      EXPECT_LT(gap, 0.5 + 2 * platform::kClockTickSeconds);
    }
    // And the text stands in front of it in attribute 11
    const std::string shown = s.samples[s.samples.size() / 2].second;
    EXPECT_EQ(shown.substr(0, static_cast<std::size_t>(digits)),
              std::string("12345678").substr(0, static_cast<std::size_t>(digits)));
    EXPECT_EQ(ReadTextCell(live.p.machine.fb, 8, 71).attribute, -1);  // blank after the edit
  }
}

TEST(EditNumber, CursorKeepsBlinkingAcrossMidnight) {
  // Given the editor opened one second before midnight and left alone for three seconds
  LiveProgram live;
  live.host.startOfDay = 86400.0 - 1.0;
  live.host.Wait(3.0).Key("\r");
  FieldSamples s;
  SampleField(live, s, 71);
  float value = 0;
  // When the editor runs
  EditNumber(live.p.display, live.p.ws.PropagateDown, value);
  live.host.probe = nullptr;
  // Then the cursor keeps changing after midnight, never resting longer than a blink
  const auto changes = Changes(s.cursor, 0.0, 3.0);
  ASSERT_GE(changes.size(), 5u);
  int afterMidnight = 0;
  for (std::size_t k = 0; k < changes.size(); ++k) {
    if (k + 1 < changes.size()) {
      EXPECT_LT(changes[k + 1].first - changes[k].first, 0.5 + 2 * platform::kClockTickSeconds);
    }
    if (changes[k].first > 1.1) ++afterMidnight;
  }
  EXPECT_GE(afterMidnight, 3);
  EXPECT_EQ(value, worksheet::ClearMark);
}

TEST(EditNumber, OpensWithTheCellTextInTheField) {
  struct Case {
    float initial;
    std::string text;
  };
  const Case cases[] = {{0, ""},      {29.92f, "29.92"},      {0.5f, ".5"},
                        {-12, "-12"}, {-1234567, "-1234567"}, {12345678, "1.234568E+07"}};
  for (const Case& c : cases) {
    // Given a cell value, when the editor has opened on it
    LiveProgram live;
    const std::string rowBelow = ReadText(live.p.machine.fb, 9, 1, 80);
    live.host.Wait(0.3).Key("\r");
    std::string atOpen, belowAtOpen;
    live.host.probe = [&] {
      if (atOpen.empty() && live.host.Elapsed() > 0.2) {
        atOpen = ReadText(live.p.machine.fb, 8, 71, 10);
        belowAtOpen = ReadText(live.p.machine.fb, 9, 1, 80);
      }
    };
    float value = c.initial;
    EditNumber(live.p.display, live.p.ws.PropagateDown, value);
    live.host.probe = nullptr;
    // Then the field shows the trimmed text (a 0 as nothing), the cursor cell after it,
    // and the field's underscores; what does not fit the row is cut at column 80
    for (std::size_t i = 0; i < 10; ++i) {
      const char shown = atOpen[i];
      if (i < c.text.size()) {
        EXPECT_EQ(shown, c.text[i]) << c.initial << " column " << 71 + i;
      } else if (i == c.text.size()) {
        EXPECT_TRUE(shown == kBlock[0] || shown == (i < 8 ? '_' : ' ')) << c.initial;
      } else {
        EXPECT_EQ(shown, i < 8 ? '_' : ' ') << c.initial << " column " << 71 + i;
      }
    }
    // And nothing is written on the worksheet below, and the row is blank afterwards
    EXPECT_EQ(belowAtOpen, rowBelow) << c.initial;
    EXPECT_EQ(ReadText(live.p.machine.fb, 8, 71, 10), std::string(10, ' ')) << c.initial;
    EXPECT_EQ(value, c.initial == 0          ? worksheet::ClearMark
                     : c.initial == 12345678 ? 12345680.0f
                                             : c.initial);
  }
}

// --- the check point name editor ---

std::string Padded(const std::string& s) { return s + std::string(50 - s.size(), ' '); }

TEST(EditName, KeysEditTheNameInPlace) {
  struct Case {
    const char* what;
    std::string before;
    std::vector<std::string> keys;
    std::string after;
  };
  const Case cases[] = {
      {"typed into an empty name", "", Keys("KSEA\r"), "KSEA"},
      {"Enter at once keeps the name", "Boeing Field", Keys("\r"), "Boeing Field"},
      {"backspace on an empty name", "", Keys("\b\b\r"), ""},
      {"backspace then more text", "Renton", Keys("\b\bxx\r"), "Rentxx"},
      {"trailing characters 0 and blanks dropped", std::string("AB \0\0  ", 7), Keys("\r"), "AB"},
      {"the whole accepted range", "", Keys(" !/09:@AZ[`az\r"), " !/09:@AZ[`az"},
      {"ignored keys",
       "X",
       {"\x1b", "\t", "{", "|", "}", "~", "\x7f", "\x80", "\xf8", std::string("\0H", 2),
        std::string("\0;", 2), std::string("\0\x1e", 2), "\x01", "Y", "\r"},
       "XY"},
  };
  for (const Case& c : cases) {
    // Given a check point name and keys typed
    LiveProgram live;
    live.p.ws.SetName(5, c.before);
    TypeKeys(live.host, c.keys);
    // When the name editor runs on it
    EditName(live.p.display, live.p.ws, 5);
    // Then the name is left as typed, padded to 50 characters
    EXPECT_EQ(live.p.ws.Name(5), Padded(c.after)) << c.what;
  }
}

TEST(EditName, ShowsTheCursorWhileEditingAndNotAfter) {
  // Given a name, the keys "ab" and Enter
  LiveProgram live;
  live.p.ws.SetName(2, "Paine");
  TypeKeys(live.host, Keys("ab"));
  live.host.Wait(0.2);
  std::string during;
  live.host.probe = [&] {
    if (live.host.Elapsed() > 0.25 && during.empty()) during = live.p.ws.Name(2);
  };
  live.host.Wait(0.1).Key("\r");
  // When the editor runs
  EditName(live.p.display, live.p.ws, 2);
  live.host.probe = nullptr;
  // Then the name holds the cursor while editing, and the result is drawn without it
  EXPECT_EQ(during, Padded("Paineab_"));
  EXPECT_EQ(live.p.ws.Name(2), Padded("Paineab"));
}

TEST(EditName, NameStopsAtTheWidthOfItsBand) {
  // Given thirty "W" typed into an empty name
  LiveProgram live;
  TypeKeys(live.host, Keys(std::string(30, 'W') + "\r"));
  // When the editor runs
  EditName(live.p.display, live.p.ws, 1);
  // Then the name is the longest run of W whose width with the cursor is at most 137 pixels
  presentation::SelectFace(live.p.display, 1, 10);
  std::size_t fits = 0;
  while (fits < 30 &&
         platform::FontTextWidth(live.p.fonts, std::string(fits + 1, 'W') + "_") <= 137) {
    ++fits;
  }
  ASSERT_GT(fits, 0u);
  ASSERT_LT(fits, 30u);
  EXPECT_EQ(live.p.ws.Name(1), Padded(std::string(fits, 'W')));
}

TEST(EditName, FortyNineCharactersTakeNoMore) {
  // Given a loaded name of 49 characters (wider than its band, as a file may bring it)
  LiveProgram live;
  const std::string long49(49, 'i');
  live.p.ws.SetName(3, long49);
  TypeKeys(live.host, Keys("jk\b\bm\r"));
  // When characters are typed, then removed and one more typed
  EditName(live.p.display, live.p.ws, 3);
  // Then nothing is added to the full name, and after backspace the width rule decides
  presentation::SelectFace(live.p.display, 1, 10);
  std::string expected(47, 'i');
  if (platform::FontTextWidth(live.p.fonts, expected + "_m") <= 137) expected += "m";
  EXPECT_EQ(live.p.ws.Name(3), Padded(expected));
}

TEST(EditName, AClickEndsTheEditAndIsConsumed) {
  // Given "Q" typed, then a right click held for 0.3 s
  LiveProgram live;
  TypeKeys(live.host, Keys("Q"));
  live.host.Wait(0.1).Buttons(false, true).Wait(0.3).Buttons(false, false);
  // When the editor runs
  EditName(live.p.display, live.p.ws, 4);
  // Then the name is kept and the editor returns only after the release
  EXPECT_EQ(live.p.ws.Name(4), Padded("Q"));
  EXPECT_GE(live.host.Elapsed(), 0.05 + 0.03 + 0.1 + 0.3);
}

}  // namespace
}  // namespace korvel
