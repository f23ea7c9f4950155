// The font service over the fonts of Windows bitmap .FON files.
#include "platform/font_service.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/cp437.h"
#include "platform/file_store.h"
#include "platform/rounding.h"

namespace korvel::platform {
namespace {

const FntFont* Current(const FontState& s) {
  if (s.current < 0 || static_cast<std::size_t>(s.current) >= s.registered.size()) return nullptr;
  return &s.registered[static_cast<std::size_t>(s.current)];
}

// The glyph that draws byte `c` of a text: the charset's mapping, then the font's glyph, or
// its default character for a code it does not hold.
const FntGlyph* GlyphFor(const FontState& s, const FntFont& f, unsigned char c) {
  std::uint8_t code = s.charset == 0 ? Cp437ToLatin1(c) : c;
  if (const FntGlyph* g = f.Glyph(code)) return g;
  return f.Glyph(static_cast<std::uint8_t>((f.firstChar + f.defaultChar) & 0xFF));
}

int Width(const FontState& s, const FntFont& f, std::string_view text) {
  int w = 0;
  for (char c : text) {
    if (const FntGlyph* g = GlyphFor(s, f, static_cast<unsigned char>(c))) w += g->width;
    if (w > 32767) return 32767;
  }
  return w;
}

// A pen coordinate as a pixel: rounded, halves to even. False for NaN and for values no
// 16-bit screen position can hold (nothing of such a text is on the screen).
bool PenPixel(float v, int& out) {
  if (!(v >= -32768.0f && v <= 32767.0f)) return false;
  out = static_cast<int>(RoundHalfEven(v));
  return true;
}

std::int16_t Clamp16(int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }

// Glyph `g` of `f` in left-to-right text, its top left at (x, y): every pixel of ink inside
// the screen and the clip set. A print draws thousands of glyphs, so only the rows and
// columns inside both are visited, and of each strip byte only its bits of ink.
void DrawGlyphAcross(const FontState& s, const FntFont& f, const FntGlyph& g, Framebuffer& fb,
                     int x, int y) {
  const int top = std::max(0, s.clip ? s.clip->top : 0);
  const int bottom = std::min(kScreenHeight - 1, s.clip ? s.clip->bottom : kScreenHeight - 1);
  const int left = std::max(0, s.clip ? s.clip->left : 0);
  const int right = std::min(kScreenWidth - 1, s.clip ? s.clip->right : kScreenWidth - 1);
  const int h = f.pixelHeight;
  // The glyph's own columns and rows that land inside, counted from its top left.
  const long long firstColumn = std::max<long long>(0, static_cast<long long>(left) - x);
  const long long lastColumn = std::min<long long>(g.width - 1, static_cast<long long>(right) - x);
  const long long firstRow = std::max<long long>(0, static_cast<long long>(top) - y);
  const long long lastRow = std::min<long long>(h - 1, static_cast<long long>(bottom) - y);
  if (firstColumn > lastColumn || firstRow > lastRow) return;
  const auto firstStrip = static_cast<int>(firstColumn / 8);
  const auto lastStrip = static_cast<int>(lastColumn / 8);
  // Counted here and added once: the screen's bytes may alias the count, which would
  // otherwise be read and written again for every pixel.
  std::uint64_t changed = 0;
  for (auto r = static_cast<int>(firstRow); r <= lastRow; ++r) {
    std::uint8_t* row = &fb.pixels[static_cast<std::size_t>(y + r) * kScreenWidth];
    for (int strip = firstStrip; strip <= lastStrip; ++strip) {
      unsigned byte =
          f.bits[g.bits + static_cast<std::size_t>(strip) * static_cast<std::size_t>(h) +
                 static_cast<std::size_t>(r)];
      // Bit 7 is the strip's first column; the columns outside are masked off.
      if (strip == firstStrip) byte &= 0xFFu >> (firstColumn % 8);
      if (strip == lastStrip) byte &= (0xFF00u >> (lastColumn % 8 + 1)) & 0xFFu;
      while (byte != 0) {
        const int b = std::countl_zero(byte) - (std::numeric_limits<unsigned>::digits - 8);
        byte &= ~(0x80u >> b);
        std::uint8_t& px = row[static_cast<std::size_t>(x + strip * 8 + b)];
        if (px != s.colour) {
          px = s.colour;
          ++changed;
        }
      }
    }
  }
  fb.version += changed;
}

}  // namespace

std::uint8_t Cp437ToLatin1(std::uint8_t code) {
  if (code < 128) return code;
  std::uint8_t latin = Cp437Latin1Twin(code);
  return latin != 0 ? latin : static_cast<std::uint8_t>('_');
}

void FontInit(FontState& fonts, std::int16_t maxRegistered, std::int16_t maxLoaded) {
  FontState& s = fonts;
  s = FontState{};
  s.maxRegistered = std::max<int>(0, maxRegistered);
  s.maxLoaded = std::max<int>(0, maxLoaded);
}

std::int16_t FontRegister(FontState& fonts, FileStore& files, std::string_view fileName) {
  FontState& s = fonts;
  std::string found;
  s.registerFault.clear();
  std::optional<Bytes> data = files.ReadFont(fileName, found);
  if (!data) {
    s.registerFault = "cannot be read";
    return 0;
  }
  std::vector<FntFont> parsed = ParseFonFile(*data);
  if (parsed.empty()) s.registerFault = "holds no bitmap font that can be read";
  int added = 0;
  for (FntFont& f : parsed) {
    if (static_cast<int>(s.registered.size()) >= s.maxRegistered) break;
    s.registered.push_back(std::move(f));
    s.registeredFile.push_back(found.empty() ? std::string(fileName) : found);
    ++added;
  }
  if (added == 0 && s.registerFault.empty())
    s.registerFault = "holds fonts beyond the room there is for them";
  return static_cast<std::int16_t>(added);
}

void FontLoadList(FontState& fonts, std::string_view list) {
  FontState& s = fonts;
  s.loaded.clear();
  // Items "N<k>" separated by "/"; an item naming no registered font loads nothing in its
  // place, so the numbers of the items after it stay as listed.
  std::size_t start = 0;
  while (start <= list.size() && static_cast<int>(s.loaded.size()) < s.maxLoaded) {
    std::size_t end = list.find('/', start);
    if (end == std::string_view::npos) end = list.size();
    std::string_view item = list.substr(start, end - start);
    int k = 0;
    int index = -1;
    if (item.size() > 1 && (item[0] == 'N' || item[0] == 'n')) {
      auto [ptr, ec] = std::from_chars(item.data() + 1, item.data() + item.size(), k);
      if (ec == std::errc{} && ptr == item.data() + item.size() && k >= 1 &&
          static_cast<std::size_t>(k) <= s.registered.size())
        index = k - 1;
    }
    if (!item.empty()) s.loaded.push_back(index);
    start = end + 1;
  }
  s.current = s.loaded.empty() ? -1 : s.loaded.front();
}

void FontSetCharset(FontState& fonts, std::int16_t charset) { fonts.charset = charset; }

void FontSelect(FontState& fonts, std::int16_t loadedNumber) {
  FontState& s = fonts;
  if (loadedNumber < 1 || static_cast<std::size_t>(loadedNumber) > s.loaded.size()) return;
  int index = s.loaded[static_cast<std::size_t>(loadedNumber - 1)];
  if (index >= 0) s.current = index;
}

void FontSetColor(FontState& fonts, std::int16_t attribute) {
  // The 16-colour screen draws any colour above its last attribute as that attribute.
  fonts.colour = static_cast<std::uint8_t>(std::clamp<int>(attribute, 0, 15));
}

void FontSetDirection(FontState& fonts, std::int16_t direction) {
  fonts.direction = direction == 1 ? 1 : 0;
}

std::int16_t FontDrawText(const FontState& fonts, Framebuffer& fb, float& x, float& y,
                          std::string_view text) {
  const FontState& s = fonts;
  const FntFont* f = Current(fonts);
  if (!f) return 0;
  const int width = Width(s, *f, text);
  int px = 0, py = 0;
  if (PenPixel(x, px) && PenPixel(y, py)) {
    const int h = f->pixelHeight;
    int along = 0;  // pixels drawn so far along the writing direction
    for (char c : text) {
      const FntGlyph* g = GlyphFor(s, *f, static_cast<unsigned char>(c));
      if (!g) continue;
      if (s.direction != 1) {
        DrawGlyphAcross(s, *f, *g, fb, px + along, py);
        along += g->width;
        if (along > 32767) break;
        continue;
      }
      for (int r = 0; r < h; ++r)
        for (int col = 0; col < g->width; ++col) {
          if (!f->Ink(*g, col, r)) continue;
          // Upward text is the glyph turned a quarter left: its rows run right, its
          // columns up from the pen.
          const int gx = px + r;
          const int gy = py - along - col;
          if (s.clip &&
              (gx < s.clip->left || gx > s.clip->right || gy < s.clip->top || gy > s.clip->bottom))
            continue;
          fb.Set(gx, gy, s.colour);
        }
      along += g->width;
      if (along > 32767) break;
    }
  }
  if (s.direction == 1)
    y = static_cast<float>(static_cast<double>(y) - width);
  else
    x = static_cast<float>(static_cast<double>(x) + width);
  return Clamp16(width);
}

void FontSetClip(FontState& fonts, int left, int top, int right, int bottom) {
  fonts.clip = FontClip{left, top, right, bottom};
}

void FontClearClip(FontState& fonts) { fonts.clip.reset(); }

std::int16_t FontTextWidth(const FontState& fonts, std::string_view text) {
  const FntFont* f = Current(fonts);
  return f ? Clamp16(Width(fonts, *f, text)) : 0;
}

void FontGetInfo(const FontState& fonts, FontInfo& info) {
  const FntFont* f = Current(fonts);
  if (!f) return;
  const FontState& s = fonts;
  info.fontNumber = Clamp16(s.current + 1);
  info.ascent = Clamp16(f->ascent);
  info.pointSize = Clamp16(f->points);
  info.pixelWidth = Clamp16(f->pixelWidth);
  info.pixelHeight = Clamp16(f->pixelHeight);
  info.internalLeading = Clamp16(f->internalLeading);
  info.averageWidth = Clamp16(f->averageWidth);
  info.maxWidth = Clamp16(f->maxWidth);
  info.faceName = f->faceName.substr(0, 66);
  info.fileName = s.registeredFile[static_cast<std::size_t>(s.current)].substr(0, 32);
}

}  // namespace korvel::platform
