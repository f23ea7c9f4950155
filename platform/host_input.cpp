// Key translation, pointer change tracking and window geometry of the window host.
#include "platform/host_input.h"

#include <algorithm>
#include <cmath>

#include "platform/cp437.h"
#include "platform/screen.h"

namespace korvel::platform {
namespace {

// PC scan codes of the letters a..z.
constexpr std::uint8_t kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                          49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// The string is built by length because its first byte is NUL: ScanKey(72) is the two bytes 0 and
// 72, and a conversion from a plain C string would come out empty.
std::string ScanKey(int scan) {
  std::string k(2, '\0');
  k[1] = static_cast<char>(scan);
  return k;
}

}  // namespace

const std::array<std::string_view, kArrowHeight> kArrow = {{
    "X..........",
    "XX.........",
    "XoX........",
    "XooX.......",
    "XoooX......",
    "XooooX.....",
    "XoooooX....",
    "XooooooX...",
    "XoooooooX..",
    "XooooooooX.",
    "XoooooXXXXX",
    "XooXooX....",
    "XoX.XooX...",
    "XX..XooX...",
    "X....XooX..",
    ".....XooX..",
    "......XX...",
}};

// Printable ASCII maps to itself, while controls and 0x7F fall through to -1. The Latin-1 range is
// found by searching the table's upper half backwards from Unicode, so é (U+00E9) gives 130.
int Cp437FromCodePoint(std::uint32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<int>(cp);
  // The Latin-1 characters of the upper half; no character of the lower half is typed.
  if (cp >= 0xA0 && cp <= 0xFF) {
    for (int c = 128; c < 256; ++c) {
      if (kCp437Unicode[static_cast<std::size_t>(c)] == cp) return c;
    }
  }
  return -1;
}

std::string Cp437FromUtf8(std::string_view s) {
  std::string out;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b0 = static_cast<std::uint8_t>(s[i]);
    std::size_t len = 1;
    std::uint32_t cp = b0;
    if (b0 >= 0xF0 && b0 < 0xF8) {
      len = 4;
      cp = b0 & 0x07u;
    } else if (b0 >= 0xE0) {
      // This branch also catches 0xF8 and above, which lead no valid sequence; they get length 1
      // here and are skipped by the check below.
      len = b0 < 0xF0 ? 3 : 1;
      cp = b0 & 0x0Fu;
    } else if (b0 >= 0xC0) {
      len = 2;
      cp = b0 & 0x1Fu;
    } else if (b0 >= 0x80) {
      ++i;  // a stray continuation byte
      continue;
    }
    if (b0 >= 0xF8) {
      ++i;
      continue;
    }
    // A sequence cut off by the end of the text fails here, and since the loop tests ok first, it
    // never reads past the end. For C3 A9 the lead leaves 3, and (3 << 6) | 0x29 gives 0xE9.
    bool ok = i + len <= s.size();
    for (std::size_t k = 1; ok && k < len; ++k) {
      const auto b = static_cast<std::uint8_t>(s[i + k]);
      if ((b & 0xC0u) != 0x80u) ok = false;
      cp = (cp << 6) | (b & 0x3Fu);
    }
    // Malformed or overlong sequences are dropped byte by byte.
    if (!ok || (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)) {
      // Stepping one byte rather than len lets the next byte be judged afresh: in C3 41 the C3 is
      // dropped and the A is kept.
      ++i;
      continue;
    }
    i += len;
    const int c = Cp437FromCodePoint(cp);
    if (c >= 0) out.push_back(static_cast<char>(c));
  }
  return out;
}

// KeyDown and Control use the 0 result as their test for "not a letter", so no letter may have
// scan code 0.
int LetterScanCode(char letter) {
  if (letter >= 'a' && letter <= 'z') return kLetterScan[letter - 'a'];
  if (letter >= 'A' && letter <= 'Z') return kLetterScan[letter - 'A'];
  return 0;
}

std::string NamedKeyCode(NamedKey key) {
  // One key per line: a lookup table.
  // clang-format off
  switch (key) {
    case NamedKey::kNone: return "";
    case NamedKey::kEnter: return "\r";
    case NamedKey::kBackspace: return "\b";
    case NamedKey::kEscape: return "\x1b";
    case NamedKey::kTab: return "\t";
    case NamedKey::kShiftTab: return ScanKey(15);
    case NamedKey::kHome: return ScanKey(71);
    case NamedKey::kUp: return ScanKey(72);
    case NamedKey::kPgUp: return ScanKey(73);
    case NamedKey::kLeft: return ScanKey(75);
    case NamedKey::kRight: return ScanKey(77);
    case NamedKey::kEnd: return ScanKey(79);
    case NamedKey::kDown: return ScanKey(80);
    case NamedKey::kPgDn: return ScanKey(81);
    case NamedKey::kIns: return ScanKey(82);
    case NamedKey::kDel: return ScanKey(83);
    default: break;
  }
  // clang-format on
  // F1..F10 are 59..68, in enum order.
  return ScanKey(59 + (static_cast<int>(key) - static_cast<int>(NamedKey::kF1)));
}

void KeyTranslator::KeyDown(NamedKey key, char letter, bool alt, InputOrder order) {
  // Any key-down ends the dropping: the text that follows belongs to this key.
  dropText_ = false;
  // Alt with a letter gives the scan code, as with Alt+A giving 0 and 30, and its text is then
  // dropped so the key does not count twice. Alt with a key that has no letter goes on to the
  // named keys.
  if (alt && LetterScanCode(letter) != 0) {
    Push(ScanKey(LetterScanCode(letter)), order);
    dropText_ = true;
    return;
  }
  // A plain letter pushes nothing here; its character arrives through Text.
  if (key != NamedKey::kNone) Push(NamedKeyCode(key), order);
}

void KeyTranslator::KeypadDecimal(InputOrder order) {
  Push(".", order);
  dropText_ = true;
}

void KeyTranslator::Control(char letter, bool shift, InputOrder order) {
  // This returns before dropText_ is touched, so an ignored key does not swallow later text.
  if (LetterScanCode(letter) == 0) return;
  const char lower =
      letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
  const char code = shift && lower == 'z' ? '\x19' : static_cast<char>(lower - 'a' + 1);
  Push(std::string(1, code), order);
  dropText_ = true;
}

void KeyTranslator::Text(std::string_view utf8, InputOrder order) {
  // The flag drops one whole Text call, however many characters it holds, and is then cleared.
  if (dropText_) {
    dropText_ = false;
    return;
  }
  for (char c : Cp437FromUtf8(utf8)) Push(std::string(1, c), order);
}

std::string KeyTranslator::Next(InputOrder before) {
  // Only the front key is compared, so a key that must wait also holds back those behind it. The
  // default limit is the largest order value, which lets every smaller order through.
  if (keys_.empty() || keys_.front().order >= before) return "";
  std::string k = std::move(keys_.front().key);
  keys_.pop_front();
  return k;
}

void KeyTranslator::Push(std::string key, InputOrder order) {
  if (keys_.size() < kCapacity) keys_.push_back({std::move(key), order});
}

void Keyboard::KeyDown(NamedKey key, char letter, bool alt, InputOrder order) {
  Add({Event::Kind::kDown, key, letter, alt, {}, order});
}

void Keyboard::KeypadDecimal(InputOrder order) {
  Add({Event::Kind::kDecimal, NamedKey::kNone, 0, false, {}, order});
}

void Keyboard::Control(char letter, bool shift, InputOrder order) {
  Add({Event::Kind::kControl, NamedKey::kNone, letter, shift, {}, order});
}

void Keyboard::Text(std::string_view utf8, InputOrder order) {
  Add({Event::Kind::kText, NamedKey::kNone, 0, false, std::string(utf8), order});
}

std::string Keyboard::Next(InputOrder before) {
  std::string k = buffer_.Next(before);
  if (!k.empty()) Refill();
  return k;
}

void Keyboard::Add(Event e) {
  // The limit counts events, not characters: a long text takes one place.
  if (queue_.size() >= kQueueLimit) return;
  queue_.push_back(std::move(e));
  Refill();
}

void Keyboard::Refill() {
  // An event goes into the buffer only when all the keys it makes fit, so none of them is
  // dropped there; a text longer than the whole buffer goes in once the buffer is empty.
  while (!queue_.empty()) {
    // This refers into the queue, so the event may be popped only after the buffer has taken it.
    // Handing events over in order also keeps each dropped text paired with the key before it.
    const Event& e = queue_.front();
    const std::size_t room = KeyTranslator::kCapacity - buffer_.Size();
    const std::size_t needs = e.kind == Event::Kind::kText ? Cp437FromUtf8(e.text).size() : 1;
    // With 14 keys buffered, a text of three characters waits until two more keys are read.
    if (room == 0 || (needs > room && !buffer_.Empty())) return;
    switch (e.kind) {
      case Event::Kind::kDown:
        buffer_.KeyDown(e.key, e.letter, e.alt, e.order);
        break;
      case Event::Kind::kDecimal:
        buffer_.KeypadDecimal(e.order);
        break;
      case Event::Kind::kControl:
        buffer_.Control(e.letter, e.alt, e.order);
        break;
      case Event::Kind::kText:
        buffer_.Text(e.text, e.order);
        break;
    }
    queue_.pop_front();
  }
}

// Moves are not queued; they change the live position, which the next button change copies. The
// position must therefore be set before Button is called.
void PointerTracker::Move(int x, int y) {
  live_.x = std::clamp(x, 0, kScreenWidth - 1);
  live_.y = std::clamp(y, 0, kScreenHeight - 1);
}

void PointerTracker::Button(bool rightButton, bool down, std::uint32_t ms, InputOrder order) {
  bool& b = rightButton ? live_.right : live_.left;
  // A repeated state adds no change, so ReleaseAll queues nothing for a button already up.
  if (b == down) return;
  b = down;
  if (changes_.size() >= kCapacity) changes_.pop_front();
  changes_.push_back({live_, ms, order});
}

InputOrder PointerTracker::FirstUnseenChange(std::uint32_t nowMs) const {
  for (const Change& c : changes_) {
    // Unsigned subtraction keeps the age right when the clock wraps: a change at 4294967290 seen
    // at 10 is 16 ms old. The limit matches Poll's, so an age of 250 still counts and 251 does
    // not.
    if (nowMs - c.ms <= kStaleMs) return c.order;
  }
  return kNoInputOrder;
}

void PointerTracker::ReleaseAll(std::uint32_t ms, InputOrder order) {
  Button(false, false, ms, order);
  Button(true, false, ms, order);
}

PointerState PointerTracker::Poll(std::uint32_t nowMs, bool& fresh) {
  while (!changes_.empty() && nowMs - changes_.front().ms > kStaleMs) changes_.pop_front();
  // The live state answers when no change waits, so dropping stale changes cannot leave a button
  // stuck. Otherwise one change is taken per poll, with its own position.
  PointerState s = live_;
  if (!changes_.empty()) {
    s = changes_.front().state;
    changes_.pop_front();
  }
  fresh = s.x != lastPolled_.x || s.y != lastPolled_.y || s.left != lastPolled_.left ||
          s.right != lastPolled_.right;
  // Kept on purpose: a press and release between two polls is never seen.
  lastPolled_ = s;
  return s;
}

Viewport FitViewport(int w, int h) {
  Viewport v;
  // An output of 1920 x 1080 gives min(3, 2) = 2, with offsets 320 and 60. An output smaller than
  // the picture keeps scale 1 and gets negative offsets.
  v.scale = std::max(1, std::min(w / kScreenWidth, h / kScreenHeight));
  v.x = (w - kScreenWidth * v.scale) / 2;
  v.y = (h - kScreenHeight * v.scale) / 2;
  return v;
}

void OutputToFramebuffer(const Viewport& v, int x, int y, int& fbX, int& fbY) {
  const int s = std::max(1, v.scale);
  // Floor division, so the pixels left of or above the picture clamp to 0.
  auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  fbX = std::clamp(floorDiv(x - v.x, s), 0, kScreenWidth - 1);
  fbY = std::clamp(floorDiv(y - v.y, s), 0, kScreenHeight - 1);
}

int WindowScaleFor(int w, int h) {
  return std::max(1, std::min(w / kScreenWidth, h / kScreenHeight));
}

double TickOf(double seconds) { return std::floor(seconds / kClockTickSeconds); }

int MsToNextTick(double seconds) {
  // The last tick of the day is cut at midnight, 86400 seconds.
  const double next = std::min((TickOf(seconds) + 1) * kClockTickSeconds, 86400.0);
  // Rounding up and adding 1 ms puts the wake-up past the boundary: 20.4 ms left becomes 22.
  const double ms = std::ceil((next - seconds) * 1000.0) + 1;
  return static_cast<int>(std::clamp(ms, 1.0, 1000.0 * kClockTickSeconds + 2));
}

void IdleWatch::Progress(const Framebuffer* fb) {
  pointerPolls_ = 0;
  keyPolls_ = 0;
  // Without a framebuffer the runs restart but the remembered screen stays.
  if (fb != nullptr) {
    version_ = fb->version;
    palette_ = fb->palette;
  }
}

bool IdleWatch::Count(int& run, int limit, const Framebuffer* fb) {
  // Progress also zeroes the counter that run refers to, so it must come before the increment; the
  // poll that notices drawing then counts as the first of a new run.
  if (fb != nullptr && (fb->version != version_ || fb->palette != palette_)) Progress(fb);
  return ++run >= limit;
}

bool IdleWatch::ClockWaits(double seconds) {
  const double tick = TickOf(seconds);
  // The starting lastTick_ of -1 matches no time of day, so the first read counts as 1; the third
  // read within one tick returns true.
  sameTickReads_ = tick == lastTick_ ? sameTickReads_ + 1 : 1;
  lastTick_ = tick;
  return sameTickReads_ >= kClockReads;
}

}  // namespace korvel::platform
