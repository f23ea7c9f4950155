// The window host's rules without a window: keys, button changes between polls, geometry.
#include "platform/host_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/font_service.h"
#include "platform/screen.h"

namespace korvel::platform {
namespace {

std::string Scan(int code) { return std::string(1, '\0') + static_cast<char>(code); }

std::vector<std::string> Drain(KeyTranslator& k) {
  std::vector<std::string> out;
  for (std::string s = k.Next(); !s.empty(); s = k.Next()) out.push_back(s);
  return out;
}

TEST(HostKeys, NamedKeysGiveTheirPcCodes) {
  struct Case {
    NamedKey key;
    std::string code;
  };
  const Case cases[] = {
      {NamedKey::kF1, Scan(59)},    {NamedKey::kF10, Scan(68)},   {NamedKey::kHome, Scan(71)},
      {NamedKey::kUp, Scan(72)},    {NamedKey::kPgUp, Scan(73)},  {NamedKey::kLeft, Scan(75)},
      {NamedKey::kRight, Scan(77)}, {NamedKey::kEnd, Scan(79)},   {NamedKey::kDown, Scan(80)},
      {NamedKey::kPgDn, Scan(81)},  {NamedKey::kIns, Scan(82)},   {NamedKey::kDel, Scan(83)},
      {NamedKey::kEnter, "\r"},     {NamedKey::kBackspace, "\b"}, {NamedKey::kEscape, "\x1b"},
      {NamedKey::kTab, "\t"},
  };
  for (const Case& c : cases) {
    // Given a fresh keyboard, when the key goes down, then its code is the one key waiting.
    KeyTranslator k;
    k.KeyDown(c.key, 0, false);
    EXPECT_EQ(Drain(k), std::vector<std::string>{c.code}) << static_cast<int>(c.key);
  }
}

TEST(HostKeys, AltLetterArrivesOnceAsItsScanCode) {
  // Given Alt held, when A goes down and the window system also sends its text "a",
  KeyTranslator k;
  k.KeyDown(NamedKey::kNone, 'a', true);
  k.Text("a");
  // and then a plain "b" is typed,
  k.KeyDown(NamedKey::kNone, 'b', false);
  k.Text("b");
  // then Alt+A came once, as 0, 30, and the following text is kept.
  EXPECT_EQ(Drain(k), (std::vector<std::string>{Scan(30), "b"}));
}

TEST(HostKeys, AltLetterRepeatsLikeAPcKey) {
  KeyTranslator k;
  for (int i = 0; i < 3; ++i) {
    k.KeyDown(NamedKey::kNone, 'm', true);
    k.Text("m");
  }
  EXPECT_EQ(Drain(k), (std::vector<std::string>{Scan(50), Scan(50), Scan(50)}));
}

TEST(HostKeys, LetterScanCodesFollowThePcKeyboard) {
  const std::string rows = "qwertyuiop";
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(LetterScanCode(rows[i]), 16 + int(i));
  const std::string home = "asdfghjkl";
  for (std::size_t i = 0; i < home.size(); ++i) EXPECT_EQ(LetterScanCode(home[i]), 30 + int(i));
  const std::string low = "zxcvbnm";
  for (std::size_t i = 0; i < low.size(); ++i) EXPECT_EQ(LetterScanCode(low[i]), 44 + int(i));
  EXPECT_EQ(LetterScanCode('A'), 30);
  EXPECT_EQ(LetterScanCode('1'), 0);
}

TEST(HostKeys, TextBecomesCodePage437) {
  struct Case {
    std::string utf8;
    std::string cp437;
  };
  const Case cases[] = {
      {"Az9 .-", "Az9 .-"},
      {"\xC3\xA9", "\x82"},                          // e acute
      {"\xC3\x84\xC3\xB6\xC3\x9F", "\x8E\x94\xE1"},  // A umlaut, o umlaut, sharp s
      {"\xC2\xB0", "\xF8"},                          // degree sign
      {"\xE2\x82\xAC", ""},                          // euro sign: code page 437 has none
      {"\xC5\x81", ""},                              // L with stroke: not Latin-1
      {"\x7F\x01", ""},                              // controls
      {"\xC3", ""},                                  // cut short
      {"\xC0\xAF", ""},                              // overlong "/"
      {"\x80z", "z"},                                // stray continuation byte
      {"\xF0\x9F\x98\x80x", "x"},                    // emoji dropped, the rest kept
  };
  for (const Case& c : cases) EXPECT_EQ(Cp437FromUtf8(c.utf8), c.cp437) << c.utf8;
}

TEST(HostKeys, BufferHoldsFifteenKeys) {
  KeyTranslator k;
  for (int i = 0; i < 20; ++i) k.Text("x");
  EXPECT_EQ(Drain(k).size(), KeyTranslator::kCapacity);
}

TEST(HostKeys, KeypadDecimalIsAPointOnEveryLayoutAndTheCommaStaysAComma) {
  // The text the layout sends with the keypad's decimal key: a point (US, Num Lock on),
  // a comma (German and many others, Num Lock on), nothing (Num Lock off: Delete).
  for (const std::string layoutText : {".", ",", ""}) {
    // Given keypad 8, decimal, 5 typed
    KeyTranslator k;
    k.KeyDown(NamedKey::kNone, 0, false);
    k.Text("8");
    k.KeypadDecimal();
    if (!layoutText.empty()) k.Text(layoutText);
    k.KeyDown(NamedKey::kNone, 0, false);
    k.Text("5");
    // Then the keys are 8, point, 5, whatever the layout made of the decimal key
    EXPECT_EQ(Drain(k), (std::vector<std::string>{"8", ".", "5"})) << "'" << layoutText << "'";
  }
  // And the main keyboard's comma still arrives as a comma (which the editor refuses)
  KeyTranslator k;
  k.KeyDown(NamedKey::kNone, 0, false);
  k.Text(",");
  EXPECT_EQ(Drain(k), std::vector<std::string>{","});
}

TEST(HostKeys, ABurstPastTheBufferWaitsBehindItAndNothingIsLost) {
  // Given 40 characters typed faster than the program reads them
  const std::string typed = "KBFI Boeing Field to Paine Field via RNT";
  ASSERT_EQ(typed.size(), 40u);
  Keyboard kb;
  InputOrder order = 0;
  for (char c : typed) {
    kb.KeyDown(NamedKey::kNone, 0, false, ++order);
    kb.Text(std::string(1, c), order);
  }
  // Then the buffer holds 15 of them and the rest wait behind it
  EXPECT_EQ(kb.Buffered(), KeyTranslator::kCapacity);
  // And reading the keys gives all 40 in order, never more than 15 in the buffer
  std::string got;
  for (std::string k = kb.Next(); !k.empty(); k = kb.Next()) {
    got += k;
    EXPECT_LE(kb.Buffered(), KeyTranslator::kCapacity);
  }
  EXPECT_EQ(got, typed);
}

TEST(HostKeys, AKeyAfterAReleaseThatNoPollHasShownWaitsForThatPoll) {
  // Given a press the program has seen, a key typed while the button is held, the release,
  // and a key typed after the release, all read from the window system in one batch
  PointerTracker t;
  Keyboard kb;
  t.Button(false, true, 0, 1);
  bool fresh = false;
  ASSERT_TRUE(t.Poll(1, fresh).left);
  kb.KeyDown(NamedKey::kNone, 0, false, 2);
  kb.Text("9", 2);
  t.Button(false, false, 40, 3);
  kb.KeyDown(NamedKey::kNone, 0, false, 4);
  kb.Text("4", 4);
  // Then the key typed while held can be read, the one after the release not yet
  EXPECT_EQ(kb.Next(t.FirstUnseenChange(41)), "9");
  EXPECT_EQ(kb.Next(t.FirstUnseenChange(41)), "");
  // And once a poll has shown the release, it can
  EXPECT_FALSE(t.Poll(42, fresh).left);
  EXPECT_EQ(kb.Next(t.FirstUnseenChange(42)), "4");
  // A change nobody polls for holds no key back once it is forgotten
  t.Button(false, true, 100, 5);
  kb.Text("7", 6);
  EXPECT_EQ(kb.Next(t.FirstUnseenChange(101)), "");
  EXPECT_EQ(kb.Next(t.FirstUnseenChange(101 + PointerTracker::kStaleMs)), "7");
}

TEST(HostPointer, BothButtonsPressAndReleaseInOneBatchIsSeen) {
  // Given a press of both buttons and their release, all read in one batch of events,
  PointerTracker t;
  t.Move(300, 200);
  t.Button(false, true, 1000);
  t.Button(true, true, 1001);
  t.Button(false, false, 1060);
  t.Button(true, false, 1061);
  // when the program polls, then it sees each state in turn, both down among them.
  bool fresh = false;
  std::vector<std::pair<bool, bool>> seen;
  for (int i = 0; i < 5; ++i) {
    const PointerState s = t.Poll(1070, fresh);
    seen.emplace_back(s.left, s.right);
    EXPECT_EQ(s.x, 300);
  }
  const std::vector<std::pair<bool, bool>> expected = {
      {true, false}, {true, true}, {false, true}, {false, false}, {false, false}};
  EXPECT_EQ(seen, expected);
  EXPECT_FALSE(fresh);  // the last poll showed nothing new
}

TEST(HostPointer, ClickIsSeenWhereItHappened) {
  PointerTracker t;
  t.Move(10, 20);
  t.Button(false, true, 0);
  t.Move(600, 400);
  bool fresh = false;
  const PointerState a = t.Poll(5, fresh);
  EXPECT_TRUE(a.left);
  EXPECT_EQ(a.x, 10);
  const PointerState b = t.Poll(6, fresh);
  EXPECT_TRUE(b.left);
  EXPECT_EQ(b.x, 600);
}

TEST(HostPointer, ChangesNobodyPolledForAreForgotten) {
  // Given a click long ago while the program read only the keyboard,
  PointerTracker t;
  t.Button(false, true, 0);
  t.Button(false, false, 50);
  // when the mouse is polled a second later, then no press shows.
  bool fresh = true;
  EXPECT_FALSE(t.Poll(1000 + PointerTracker::kStaleMs, fresh).left);
  EXPECT_FALSE(fresh);
}

TEST(HostPointer, PositionIsClampedToTheScreen) {
  PointerTracker t;
  t.Move(-5, 900);
  EXPECT_EQ(t.Live().x, 0);
  EXPECT_EQ(t.Live().y, kScreenHeight - 1);
}

TEST(HostGeometry, LargestWholeScaleLetterboxed) {
  struct Case {
    int w, h, scale, x, y;
  };
  const Case cases[] = {
      {1280, 960, 2, 0, 0}, {1280, 1024, 2, 0, 32},  {1920, 1080, 2, 320, 60},
      {640, 480, 1, 0, 0},  {600, 400, 1, -20, -40}, {2560, 1440, 3, 320, 0},
  };
  for (const Case& c : cases) {
    const Viewport v = FitViewport(c.w, c.h);
    EXPECT_EQ(v.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_EQ(v.x, c.x) << c.w << "x" << c.h;
    EXPECT_EQ(v.y, c.y) << c.w << "x" << c.h;
  }
  EXPECT_EQ(WindowScaleFor(1280, 1024), 2);
  EXPECT_EQ(WindowScaleFor(800, 600), 1);
}

TEST(HostGeometry, OutputPixelsMapBackIntoTheFramebuffer) {
  const Viewport v = FitViewport(1920, 1080);  // scale 2 at (320, 60)
  int x = 0, y = 0;
  OutputToFramebuffer(v, 320, 60, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  OutputToFramebuffer(v, 321 + 2 * 100, 61 + 2 * 50, x, y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
  OutputToFramebuffer(v, 0, 1079, x, y);  // in the black border
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, kScreenHeight - 1);
  OutputToFramebuffer(v, 319, 59, x, y);  // just left of and above the picture
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST(Cp437, TheKeyboardTheFontCharsetAndTheTextCellsReadOneTable) {
  // A Latin-1 character typed is the code page 437 code the fonts draw as that character
  // again, and whose text-cell glyph is made from it; one the code page lacks is not typed.
  int typed = 0;
  for (std::uint32_t cp = 0xA0; cp <= 0xFF; ++cp) {
    const int code = Cp437FromCodePoint(cp);
    if (code < 0) {
      for (int c = 128; c < 256; ++c) EXPECT_NE(Cp437ToLatin1(static_cast<std::uint8_t>(c)), cp);
      continue;
    }
    ++typed;
    ASSERT_GE(code, 128) << cp;
    EXPECT_EQ(Cp437ToLatin1(static_cast<std::uint8_t>(code)), cp) << cp;
    EXPECT_EQ(kCp437Unicode[static_cast<std::size_t>(code)], cp) << cp;
  }
  EXPECT_EQ(typed, 53);  // the Latin-1 characters code page 437 holds
  // The printable ASCII range is itself in all three
  for (std::uint32_t cp = 0x20; cp < 0x7F; ++cp) {
    EXPECT_EQ(Cp437FromCodePoint(cp), static_cast<int>(cp));
    EXPECT_EQ(kCp437Unicode[cp], cp);
  }
}

}  // namespace
}  // namespace korvel::platform

namespace korvel::platform {
namespace {

// A wait on the clock is a run of reads within one tick; the host sleeps through the rest of
// that tick only, also when one tick's wait follows straight after another (a fade), and
// never while the program is drawing or taking input.
TEST(HostIdle, ClockWaitsSleepOneTickAtATimeAndInputPollsNeverBlockAtOnce) {
  const double t0 = 1000 * kClockTickSeconds + 0.001;  // just past the start of a tick
  IdleWatch watch;
  // Given the reads of one wait: the third read of the tick is the wait
  EXPECT_FALSE(watch.ClockWaits(t0));
  EXPECT_FALSE(watch.ClockWaits(t0 + 0.001));
  EXPECT_TRUE(watch.ClockWaits(t0 + 0.002));
  // When the host has slept into the next tick and the next wait starts there at once
  const double t1 = t0 + kClockTickSeconds;
  watch.ClockRead(t1);
  // Then that wait too sleeps at its third read, not at its first
  EXPECT_FALSE(watch.ClockWaits(t1 + 0.001));
  EXPECT_TRUE(watch.ClockWaits(t1 + 0.002));
  // And a poll for input between reads ends the run
  watch.InputPolled();
  EXPECT_FALSE(watch.ClockWaits(t1 + 0.003));

  // Idle runs: three empty pointer polls block, unless the program drew meanwhile
  Framebuffer fb;
  EXPECT_FALSE(watch.PointerIdle(&fb));
  EXPECT_FALSE(watch.PointerIdle(&fb));
  fb.Set(1, 1, 15);
  EXPECT_FALSE(watch.PointerIdle(&fb));
  EXPECT_FALSE(watch.PointerIdle(&fb));
  EXPECT_TRUE(watch.PointerIdle(&fb));
  watch.Progress(&fb);
  EXPECT_FALSE(watch.PointerIdle(&fb));

  // A key taken in by the pointer poll that would have blocked (the run already long) gives
  // the key poll that follows its turn: the host does not sleep with the key unread
  EXPECT_FALSE(watch.PointerIdle(&fb));
  EXPECT_TRUE(watch.PointerIdle(&fb));
  EXPECT_TRUE(watch.PointerIdle(&fb));
  watch.KeyArrived();
  EXPECT_FALSE(watch.PointerIdle(&fb));
  EXPECT_FALSE(watch.KeyIdle(&fb));
}

}  // namespace
}  // namespace korvel::platform
