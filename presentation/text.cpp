// Graphic text helpers: the pen, faces, colour, direction, and centred and justified text
// over the font service.
#include "presentation/text.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/rounding.h"

namespace korvel::presentation {
namespace {

// Nearest integer, halves to even, as every conversion of a single to an integer rounds.
// The values here are text lengths and pixel positions, far inside the int range; a
// non-finite value (a pen that is NaN or infinite) counts as a position past every limit.
int RoundHalfEven(double v) {
  if (std::isnan(v)) return 32767;
  if (v >= 32767.0) return 32767;
  if (v <= -32768.0) return -32768;
  return static_cast<int>(platform::RoundHalfEven(v));
}

std::string_view TrimTrailingBlanks(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

int Width(Display& p, std::string_view s) { return platform::FontTextWidth(p.fonts, s); }

// Widens a line by doubling blanks, walking from its right end when JustifyToggle is 1 and
// from its left end when it is 0, until the next doubling would pass R. A pass that adds no
// width (a line without blanks, or a font whose blank is 0 wide) ends the widening: such a
// line cannot grow, and it is drawn as it is.
std::string Widen(Display& p, std::string line, int r, int m) {
  const bool fromRight = p.text.JustifyToggle == 1;
  const int b = Width(p, " ");
  for (;;) {
    int t = Width(p, line);
    const int before = t;
    const std::size_t n = line.size();
    std::string head, tail;  // walked part, in final order; the rest is kept unwalked
    std::size_t walked = 0;
    for (; walked < n; ++walked) {
      if (b + t > r) break;
      const char c = fromRight ? line[n - 1 - walked] : line[walked];
      if (c == ' ') {
        (fromRight ? tail : head) += "  ";
        t += b;
      } else {
        (fromRight ? tail : head) += c;
      }
    }
    if (fromRight) {
      std::string unwalked = line.substr(0, n - walked);
      line = unwalked + std::string(tail.rbegin(), tail.rend());
    } else {
      line = head + line.substr(walked);
    }
    if (t == before) break;
    if (!(m + t < r)) break;
  }
  return line;
}

// One paragraph (a text without carriage returns) as lines H pixels apart.
void DrawParagraph(Display& p, std::string_view text, int h, int m) {
  const int r = static_cast<std::int16_t>(635 - m);
  std::string t(text);
  bool lastStepStuck = false;
  do {
    std::string line;
    const std::size_t lengthBefore = t.size();
    if (Width(p, std::string_view(t).substr(0, 200)) + static_cast<double>(p.text.PenX) <= r - 2) {
      line = TrimTrailingBlanks(t);
      t.clear();
    } else {
      // Binary search for the break: the longest start of T that ends before R.
      const int length = static_cast<int>(t.size());
      int n = RoundHalfEven(static_cast<float>(length / 2.0));
      float s = static_cast<float>(n / 2.0);
      do {
        const int x = RoundHalfEven(
            Width(p, std::string_view(t).substr(0, static_cast<std::size_t>(std::max(n, 0)))) +
            static_cast<double>(p.text.PenX));
        if (x > r - 1)
          n = RoundHalfEven(n - static_cast<double>(s));
        else
          n = RoundHalfEven(n + static_cast<double>(s));
        s = static_cast<float>(s / 2.0);
      } while (!(s < 1.0f));
      // A line that takes nothing from the text twice in a row (the pen already back at the
      // left margin) would never end: it takes one character instead.
      if (n < 1 && lastStepStuck) n = 1;
      n = std::clamp(n, 0, length);
      // The break: the last blank at or before position n, else the first n characters.
      std::size_t take = static_cast<std::size_t>(n);
      for (std::size_t i = static_cast<std::size_t>(n); i >= 1; --i)
        if (t[i - 1] == ' ') {
          take = i - 1;
          break;
        }
      line = t.substr(0, take);
      t.erase(0, take);
      t.erase(0,
              t.find_first_not_of(' ') == std::string::npos ? t.size() : t.find_first_not_of(' '));
      p.text.JustifyToggle = static_cast<std::int16_t>(1 - p.text.JustifyToggle);
      line = Widen(p, std::move(line), r, m);
    }
    lastStepStuck = !t.empty() && t.size() == lengthBefore;
    DrawTextAtPen(p, line);
    p.text.PenX = 10;
    p.text.PenY = static_cast<float>(static_cast<double>(p.text.PenY) + h);
  } while (!t.empty());
}

}  // namespace

void SetPen(Display& p, std::int16_t x, std::int16_t y) {
  p.text.PenX = x;
  p.text.PenY = y;
}

void SetTextColor(Display& p, std::int16_t attribute) {
  platform::FontSetColor(p.fonts, attribute);
}

void SetTextDirection(Display& p, std::int16_t direction) {
  platform::FontSetDirection(p.fonts, direction);
}

void SelectFace(Display& p, std::int16_t face, std::int16_t size) {
  int k = 0;
  switch (size) {
    case 8:
      k = 1;
      break;
    case 10:
      k = 2;
      break;
    case 12:
      k = 3;
      break;
    case 14:
      k = 4;
      break;
    case 18:
      k = 5;
      break;
    case 24:
      k = 6;
      break;
    default:
      return;
  }
  if (face == 2)
    k += 6;
  else if (face != 1)
    return;
  platform::FontSelect(p.fonts, static_cast<std::int16_t>(k));
}

void DrawTextAtPen(Display& p, std::string_view text) {
  platform::FontDrawText(p.fonts, p.machine.fb, p.text.PenX, p.text.PenY, text);
}

std::int16_t DrawCentredText(Display& p, std::string_view text) {
  const int w = platform::FontTextWidth(p.fonts, text);
  p.text.PenX = static_cast<float>(320.0 - w / 2.0);
  if (p.text.PenX < 0) p.text.PenX = 0;
  const std::int16_t result = static_cast<std::int16_t>(RoundHalfEven(p.text.PenX));
  DrawTextAtPen(p, text);
  return result;
}

void DrawWrappedText(Display& p, std::string_view text) {
  platform::FontInfo info;
  platform::FontGetInfo(p.fonts, info);
  const int h = info.pixelHeight;
  const int m = info.maxWidth;
  // Each carriage return ends a paragraph; the paragraph loses its trailing blanks, and an
  // empty one is an empty line.
  std::size_t cr;
  while ((cr = text.find('\r')) != std::string_view::npos) {
    DrawParagraph(p, TrimTrailingBlanks(text.substr(0, cr)), h, m);
    text.remove_prefix(cr + 1);
  }
  DrawParagraph(p, text, h, m);
}

}  // namespace korvel::presentation
