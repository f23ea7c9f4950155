// Display, keyboard and clock services over the in-memory framebuffer.
#include "platform/screen.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/text_glyphs.h"

namespace korvel::platform {

namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
constexpr int kTextColumns = kScreenWidth / kCellWidth;  // 80
constexpr int kTextRows = kScreenHeight / kCellHeight;   // 30
// Seconds in a day: the clock starts again from 0 at midnight.
constexpr double kSecondsPerDay = 86400.0;
constexpr std::uint8_t kCursorLeft = 29;

// Drawing colours are attributes 0..15; anything above is drawn as 15, and a negative
// colour (never produced by the program) as 0.
std::uint8_t DrawingAttribute(int attribute) {
  return static_cast<std::uint8_t>(std::clamp(attribute, 0, 15));
}

std::size_t Index(int x, int y) {
  return static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x);
}

// The first of the `n` bytes at `p` that is not `v`; `n` when all are. Eight bytes are looked
// at a time: the fills of the worksheet go over most of the screen several times.
int FindOther(const std::uint8_t* p, int n, std::uint8_t v) {
  const std::uint64_t all = 0x0101010101010101u * v;
  int i = 0;
  // Thirty-two bytes a step while they are all `v`, then eight at a time to the first that
  // is not.
  for (; i + 32 <= n; i += 32) {
    std::array<std::uint64_t, 4> words{};
    std::memcpy(words.data(), p + i, 32);
    if (((words[0] ^ all) | (words[1] ^ all) | (words[2] ^ all) | (words[3] ^ all)) != 0) break;
  }
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, p + i, 8);
    if (const std::uint64_t differ = word ^ all; differ != 0) {
      return i + (std::endian::native == std::endian::little ? std::countr_zero(differ)
                                                             : std::countl_zero(differ)) /
                     8;
    }
  }
  while (i < n && p[i] == v) ++i;
  return i;
}

// The first of the `n` bytes at `p` that is `v`; `n` when none is.
int FindByte(const std::uint8_t* p, int n, std::uint8_t v) {
  const void* at = n > 0 ? std::memchr(p, v, static_cast<std::size_t>(n)) : nullptr;
  return at == nullptr ? n : static_cast<int>(static_cast<const std::uint8_t*>(at) - p);
}

// Sets one row segment x1..x2 (inclusive, already inside the screen) to `a`.
void FillSpan(Framebuffer& fb, int y, int x1, int x2, std::uint8_t a) {
  if (x2 < x1) return;
  std::uint8_t* row = &fb.pixels[Index(0, y)];
  const auto width = static_cast<std::size_t>(x2 - x1 + 1);
  // Clearing the whole screen is most of what start-up draws: the span is compared and set in
  // one pass each, and the version moves only when a pixel changed.
  if (FindOther(row + x1, static_cast<int>(width), a) == static_cast<int>(width)) return;
  std::memset(row + x1, a, width);
  ++fb.version;
}

// floor((2 * i * dy + dx) / (2 * dx)) for 0 <= i <= dx, 0 <= dy <= dx, dx > 0, without
// overflow for any pair of int coordinates (dx, dy < 2^32, so i * dy < 2^64).
std::uint64_t MinorOffset(std::uint64_t i, std::uint64_t dy, std::uint64_t dx) {
  const std::uint64_t a = i * dy;
  const std::uint64_t q = a / dx;
  const std::uint64_t r = a % dx;
  return q + (2 * r + dx) / (2 * dx);
}

// Bresenham's line from (x1, y1) to (x2, y2), endpoints inclusive: one pixel per step along
// the longer axis, the other coordinate the nearest to the true line (halves away from the
// start). Only the steps whose major coordinate lies on the screen are visited, so a line
// with huge endpoints costs no more than one across the screen.
void Line(Framebuffer& fb, int x1, int y1, int x2, int y2, std::uint8_t a) {
  const std::int64_t dx = std::int64_t{x2} - x1;
  const std::int64_t dy = std::int64_t{y2} - y1;
  const std::int64_t adx = dx < 0 ? -dx : dx;
  const std::int64_t ady = dy < 0 ? -dy : dy;
  const bool xMajor = adx >= ady;
  const std::int64_t major0 = xMajor ? x1 : y1;
  const std::int64_t minor0 = xMajor ? y1 : x1;
  const std::int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const std::int64_t minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const std::int64_t majorLen = xMajor ? adx : ady;
  const std::int64_t minorLen = xMajor ? ady : adx;
  const std::int64_t majorLimit = (xMajor ? kScreenWidth : kScreenHeight) - 1;
  const std::int64_t minorLimit = (xMajor ? kScreenHeight : kScreenWidth) - 1;

  // Steps i in 0..majorLen with major0 + majorStep * i inside 0..majorLimit.
  std::int64_t first = 0;
  std::int64_t last = majorLen;
  if (majorStep > 0) {
    first = std::max(first, -major0);
    last = std::min(last, majorLimit - major0);
  } else {
    first = std::max(first, major0 - majorLimit);
    last = std::min(last, major0);
  }
  // A level line (every grid line the worksheet draws) is one span of its row.
  if (minorLen == 0 && xMajor && first <= last && minor0 >= 0 && minor0 <= minorLimit) {
    const std::int64_t a1 = major0 + majorStep * first, a2 = major0 + majorStep * last;
    FillSpan(fb, static_cast<int>(minor0), static_cast<int>(std::min(a1, a2)),
             static_cast<int>(std::max(a1, a2)), a);
    return;
  }
  for (std::int64_t i = first; i <= last; ++i) {
    const std::int64_t major = major0 + majorStep * i;
    std::int64_t minor = minor0;
    if (majorLen > 0 && minorLen > 0) {  // a straight line has no offset to work out
      const auto off =
          MinorOffset(static_cast<std::uint64_t>(i), static_cast<std::uint64_t>(minorLen),
                      static_cast<std::uint64_t>(majorLen));
      minor += minorStep * static_cast<std::int64_t>(off);
    }
    if (minor < 0 || minor > minorLimit) continue;
    if (xMajor) {
      fb.Set(static_cast<int>(major), static_cast<int>(minor), a);
    } else {
      fb.Set(static_cast<int>(minor), static_cast<int>(major), a);
    }
  }
}

// Pixel rows of text rows top..bottom become attribute 0.
void ClearTextRows(Framebuffer& fb, int top, int bottom) {
  for (int y = (top - 1) * kCellHeight; y < bottom * kCellHeight; ++y) {
    FillSpan(fb, y, 0, kScreenWidth - 1, 0);
  }
}

// Moves the text of the window up by one text row and blanks its last row, as a PC's text
// output does when a line end or a wrap passes the bottom of the window.
void ScrollWindow(Machine& p) {
  const ScreenState& s = p.screen;
  if (s.windowBottom > s.windowTop) {
    const int dst = (s.windowTop - 1) * kCellHeight;
    const int src = s.windowTop * kCellHeight;
    const int end = s.windowBottom * kCellHeight;
    std::memmove(&p.fb.pixels[Index(0, dst)], &p.fb.pixels[Index(0, src)],
                 static_cast<std::size_t>(end - src) * kScreenWidth);
    ++p.fb.version;
  }
  ClearTextRows(p.fb, s.windowBottom, s.windowBottom);
}

void NextLine(Machine& p) {
  ScreenState& s = p.screen;
  s.cursorColumn = 1;
  if (s.cursorRow >= s.windowBottom) {
    s.cursorRow = s.windowBottom;
    ScrollWindow(p);
  } else {
    ++s.cursorRow;
  }
}

// One character cell at the cursor: the glyph's pixels in the print colour, the rest 0.
void DrawCell(Machine& p, std::uint8_t code) {
  const auto& glyph = Cp437Glyph(code);
  const int x0 = (p.screen.cursorColumn - 1) * kCellWidth;
  const int y0 = (p.screen.cursorRow - 1) * kCellHeight;
  const std::uint8_t fg = DrawingAttribute(p.screen.printColor);
  for (int row = 0; row < kCellHeight; ++row) {
    const unsigned bits = glyph[static_cast<std::size_t>(row)];
    for (int col = 0; col < kCellWidth; ++col) {
      const bool on = (bits & (0x80u >> col)) != 0;
      p.fb.Set(x0 + col, y0 + row, on ? fg : std::uint8_t{0});
    }
  }
}

void CursorLeft(ScreenState& s) {
  if (s.cursorColumn > 1) {
    --s.cursorColumn;
  } else if (s.cursorRow > s.windowTop) {
    --s.cursorRow;
    s.cursorColumn = kTextColumns;
  }
}

// A number of a pen-path command; saturates at the int range, false when it is not one.
bool ParseInt(std::string_view text, int& value) {
  if (text.empty()) return false;
  std::int64_t v = 0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  if (*begin == '+') ++begin;
  auto [ptr, ec] = std::from_chars(begin, end, v);
  if (ptr != end) return false;
  if (ec == std::errc::result_out_of_range) {
    v = (*begin == '-') ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
  } else if (ec != std::errc{}) {
    return false;
  }
  value = static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max()));
  return true;
}

bool ParsePoint(std::string_view text, int& x, int& y) {
  const auto comma = text.find(',');
  if (comma == std::string_view::npos) return false;
  return ParseInt(text.substr(0, comma), x) && ParseInt(text.substr(comma + 1), y);
}

}  // namespace

bool SetGraphicsMode(Machine& p) { return p.screen.graphicsMode = p.host.OpenDisplay(p.fb); }

void SetTextMode(Machine& p) {
  p.screen.graphicsMode = false;
  p.host.CloseDisplay();
}

void SetPalette(Machine& p, std::int16_t attribute, std::int32_t colour) {
  // An attribute outside 0..15 or a level outside 0..63 is refused and changes nothing,
  // as the display adapter's palette call refuses it.
  if (attribute < 0 || attribute > 15 || colour < 0) return;
  const std::int32_t r = colour % 256;
  const std::int32_t g = colour / 256 % 256;
  const std::int32_t b = colour / 65536;
  if (r > 63 || g > 63 || b > 63) return;
  Rgb6 c{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
  auto& entry = p.fb.palette[static_cast<std::size_t>(attribute)];
  if (entry == c) return;
  entry = c;
  ++p.fb.version;
}

void DrawLine(Machine& p, int x1, int y1, int x2, int y2, int attribute) {
  Line(p.fb, x1, y1, x2, y2, DrawingAttribute(attribute));
}

void FillBox(Machine& p, int x1, int y1, int x2, int y2, int attribute) {
  const std::uint8_t a = DrawingAttribute(attribute);
  const int left = std::max(std::min(x1, x2), 0);
  const int right = std::min(std::max(x1, x2), kScreenWidth - 1);
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), kScreenHeight - 1);
  for (int y = top; y <= bottom; ++y) {
    if (left <= right) FillSpan(p.fb, y, left, right, a);
  }
}

int ReadPixel(const Machine& p, int x, int y) { return p.fb.At(x, y); }

void FloodFill(Machine& p, int x, int y, int fillAttribute, int borderAttribute) {
  const std::uint8_t fill = DrawingAttribute(fillAttribute);
  const std::uint8_t border = DrawingAttribute(borderAttribute);
  Framebuffer& fb = p.fb;
  struct Seed {
    int x, y;
  };
  // Seeds still to look at. Each one stands for the run of non-border pixels through it.
  // A run is continued from only when painting it changed a pixel, and a changed pixel
  // never changes again, so the work ends after at most one continuation per pixel.
  std::vector<Seed> seeds;
  seeds.push_back({x, y});
  // Pushes one seed per stretch of non-border pixels of row `row` within left..right.
  auto seedRow = [&](int row, int left, int right) {
    if (row < 0 || row >= kScreenHeight) return;
    const std::uint8_t* px = &fb.pixels[Index(0, row)];
    int cx = left;
    while (cx <= right) {
      cx += FindOther(px + cx, right + 1 - cx, border);
      if (cx > right) break;
      seeds.push_back({cx, row});
      cx += FindByte(px + cx, right + 1 - cx, border);
    }
  };
  while (!seeds.empty()) {
    const Seed s = seeds.back();
    seeds.pop_back();
    if (s.x < 0 || s.y < 0 || s.x >= kScreenWidth || s.y >= kScreenHeight) continue;
    std::uint8_t* px = &fb.pixels[Index(0, s.y)];
    if (px[s.x] == border) continue;
    int left = s.x;
    while (left > 0 && px[left - 1] != border) --left;
    const int right = s.x + FindByte(px + s.x, kScreenWidth - s.x, border) - 1;
    const int width = right + 1 - left;
    if (FindOther(px + left, width, fill) == width) continue;  // nothing changed
    std::memset(px + left, fill, static_cast<std::size_t>(width));
    ++fb.version;
    seedRow(s.y - 1, left, right);
    seedRow(s.y + 1, left, right);
  }
}

void DrawPath(Machine& p, std::string_view commands) {
  // Commands are separated by blanks; an unknown or malformed command is skipped. Every
  // move is absolute (a leading sign is just the sign of the number): the program draws no
  // relative moves, which is also why the scale has nothing to act on.
  ScreenState& s = p.screen;
  std::size_t pos = 0;
  while (pos < commands.size()) {
    while (pos < commands.size() && commands[pos] == ' ') ++pos;
    std::size_t end = pos;
    while (end < commands.size() && commands[end] != ' ') ++end;
    std::string command(commands.substr(pos, end - pos));
    pos = end;
    if (command.empty()) continue;
    for (char& c : command) c = UpperAscii(c);
    const std::string_view cmd(command);
    int a = 0;
    int b = 0;
    if (cmd.starts_with("BM")) {
      if (ParsePoint(cmd.substr(2), a, b)) {
        s.pathX = a;
        s.pathY = b;
      }
    } else if (cmd.starts_with("M")) {
      if (ParsePoint(cmd.substr(1), a, b)) {
        Line(p.fb, s.pathX, s.pathY, a, b, DrawingAttribute(s.pathColor));
        s.pathX = a;
        s.pathY = b;
      }
    } else if (cmd.starts_with("C")) {
      if (ParseInt(cmd.substr(1), a)) s.pathColor = DrawingAttribute(a);
    } else if (cmd.starts_with("S")) {
      // The scale applies to relative moves only; the program draws none.
    }
  }
}

void SetTextWindow(Machine& p, int top, int bottom) {
  top = std::clamp(top, 1, kTextRows);
  bottom = std::clamp(bottom, 1, kTextRows);
  if (top > bottom) std::swap(top, bottom);
  ScreenState& s = p.screen;
  s.windowTop = top;
  s.windowBottom = bottom;
  s.cursorRow = top;
  s.cursorColumn = 1;
}

void ClearTextWindow(Machine& p) {
  ScreenState& s = p.screen;
  ClearTextRows(p.fb, s.windowTop, s.windowBottom);
  s.cursorRow = s.windowTop;
  s.cursorColumn = 1;
}

void ClearScreen(Machine& p) {
  ClearTextRows(p.fb, 1, kTextRows);
  p.screen.cursorRow = p.screen.windowTop;
  p.screen.cursorColumn = 1;
}

void LocateCursor(Machine& p, int row, int column, bool cursorOn) {
  // Text stays inside the window: a place outside it is brought to its nearest edge.
  ScreenState& s = p.screen;
  s.cursorRow = std::clamp(row, s.windowTop, s.windowBottom);
  s.cursorColumn = std::clamp(column, 1, kTextColumns);
  s.cursorVisible = cursorOn;
}

void SetPrintColor(Machine& p, int attribute) { p.screen.printColor = DrawingAttribute(attribute); }

void PrintText(Machine& p, std::string_view text, bool lineEnd) {
  ScreenState& s = p.screen;
  if (!s.graphicsMode) {
    // The text screen: lines go to the terminal as they are finished.
    for (char c : text) {
      if (static_cast<std::uint8_t>(c) == kCursorLeft) {
        if (!s.textLine.empty()) s.textLine.pop_back();
      } else {
        s.textLine.push_back(c);
      }
    }
    if (lineEnd) {
      p.host.TextScreenLine(s.textLine);
      s.textLine.clear();
    }
    return;
  }
  for (char c : text) {
    const auto code = static_cast<std::uint8_t>(c);
    if (code == kCursorLeft) {
      CursorLeft(s);
      continue;
    }
    DrawCell(p, code);
    if (s.cursorColumn < kTextColumns) {
      ++s.cursorColumn;
    } else {
      NextLine(p);
    }
  }
  if (lineEnd) NextLine(p);
}

std::string PollKey(Machine& p) {
  if (!p.screen.unreadKeys.empty()) {
    std::string k = std::move(p.screen.unreadKeys.front());
    p.screen.unreadKeys.pop_front();
    return k;
  }
  static constexpr std::string_view kNightKey("\0<", 2);  // F2
  std::string k = p.host.NextKey();
  if (k == kNightKey) {
    SetNightPalette(p, !p.screen.nightPalette);
    return {};
  }
  return k;
}

void SetNightPalette(Machine& p, bool night) {
  p.screen.nightPalette = night;
  p.host.SetNightPalette(night);
}

void UnreadKeys(Machine& p, std::span<const std::string> keys) {
  constexpr std::size_t kBuffer = 15;
  for (auto k = keys.rbegin(); k != keys.rend(); ++k) {
    if (p.screen.unreadKeys.size() < kBuffer) p.screen.unreadKeys.push_front(*k);
  }
}

float ClockSeconds(Machine& p) {
  double seconds = p.host.SecondsSinceMidnight();
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  seconds = std::fmod(seconds, 86400.0);
  // Kept on purpose: whole 18.2 Hz ticks, so a 0.01 s wait lasts until the next tick.
  const double ticks = std::floor(seconds / kClockTickSeconds);
  return static_cast<float>(ticks * kClockTickSeconds);
}

void WaitSeconds(Machine& p, float seconds) {
  // A wait that can never end is no wait.
  if (!std::isfinite(seconds)) return;
  const float start = ClockSeconds(p);
  const float t = static_cast<float>(double{start} + double{seconds});
  // The clock starts again from 0 at midnight; `offset` unrolls it so that elapsed time
  // decides. A small step backwards (the clock was set back) counts as no time.
  float previous = start;
  double offset = 0;
  for (;;) {
    const float now = ClockSeconds(p);
    if (now < previous) {
      offset += previous - now > kSecondsPerDay / 2 ? kSecondsPerDay : double{previous} - now;
    }
    previous = now;
    if (double{now} + offset > double{t}) return;
  }
}

void SetPaletteRGB(Machine& p, std::int16_t attribute, std::int16_t red, std::int16_t green,
                   std::int16_t blue) {
  auto level = [](std::int16_t v) { return v > 63 ? std::int32_t{63} : std::int32_t{v}; };
  SetPalette(p, attribute, level(red) + 256 * level(green) + 65536 * level(blue));
}

}  // namespace korvel::platform
