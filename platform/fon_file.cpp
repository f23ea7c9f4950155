// Windows bitmap font file reader: the NE resource table of a .FON, its RT_FONT resources,
// and the FNT 2.00 / 3.00 fonts in them (a bare .FNT file is read too).
#include "platform/fon_file.h"

#include <cstddef>

namespace korvel::platform {
namespace {

// Limits that no real bitmap font comes near; they keep a hostile file from making the
// reader allocate without end (many resources can share one set of glyph bytes, and each
// font keeps a copy of its own).
constexpr std::size_t kMaxFonts = 64;
constexpr std::uint16_t kMaxPixelHeight = 512;
constexpr std::uint16_t kMaxGlyphWidth = 512;
constexpr std::size_t kMaxTotalPixels = 8u << 20;
constexpr std::size_t kMaxTotalBytes = 16u << 20;

// What the reader may still take from the file: pixels and bytes kept.
struct Budget {
  std::size_t pixels = kMaxTotalPixels;
  std::size_t bytes = kMaxTotalBytes;
};

// The file's bytes, read with bounds checks. A read outside them marks the whole file
// damaged and gives 0 (or nothing); the parse checks the mark before it trusts what it read
// for a loop or an allocation, and the file then gives no font. No exceptions: the browser
// edition is built to catch them only where the program ends, so a throw here would pass
// the frames that hold what the parse has made.
class Bytes {
 public:
  Bytes(std::span<const std::uint8_t> data, bool& damaged) : data_(data), damaged_(damaged) {}
  std::size_t size() const { return data_.size(); }
  bool Damaged() const { return damaged_; }
  // Marks the file damaged; false, for `return Fail();`.
  bool Fail() const {
    damaged_ = true;
    return false;
  }
  // True when [at, at + length) lies within; otherwise marks the file damaged.
  bool Within(std::size_t at, std::size_t length) const {
    return (at <= data_.size() && data_.size() - at >= length) || Fail();
  }
  std::uint8_t U8(std::size_t at) const { return Within(at, 1) ? data_[at] : 0; }
  std::uint16_t U16(std::size_t at) const {
    return Within(at, 2) ? static_cast<std::uint16_t>(data_[at] | data_[at + 1] << 8) : 0;
  }
  std::uint32_t U32(std::size_t at) const {
    return Within(at, 4)
               ? static_cast<std::uint32_t>(U16(at)) | static_cast<std::uint32_t>(U16(at + 2)) << 16
               : 0;
  }
  // The bytes [at, at + length); none when they do not lie within.
  Bytes Sub(std::size_t at, std::size_t length) const {
    return Bytes(Within(at, length) ? data_.subspan(at, length) : std::span<const std::uint8_t>(),
                 damaged_);
  }
  // The bytes themselves, for a loop over bytes already known to lie within.
  std::span<const std::uint8_t> Span() const { return data_; }
  // A zero-terminated string starting at `at`, at most `limit` bytes, cut at the end.
  std::string String(std::size_t at, std::size_t limit) const {
    std::string s;
    if (!Within(at, 1)) return s;
    for (std::size_t i = at; i < data_.size() && s.size() < limit && data_[i] != 0; ++i)
      s.push_back(static_cast<char>(data_[i]));
    return s;
  }

 private:
  std::span<const std::uint8_t> data_;
  bool& damaged_;
};

// FNT header fields (little-endian) at their byte offsets.
namespace fnt {
constexpr std::size_t kVersion = 0, kSize = 2, kCopyright = 6, kType = 66, kPoints = 68,
                      kAscent = 74, kInternalLeading = 76, kPixWidth = 86, kPixHeight = 88,
                      kAvgWidth = 91, kMaxWidth = 93, kFirstChar = 95, kLastChar = 96,
                      kDefaultChar = 97, kBreakChar = 98, kFace = 105, kFlags = 118;
constexpr std::size_t kTable2 = 118, kTable3 = 148;
// 3.00 flags this reader cannot draw: ABC spacing and 16-colour, 256-colour or RGB glyphs
// (0x10, one colour, is the usual bitmap font).
constexpr std::uint32_t kUnsupportedFlags = 0x04 | 0x08 | 0x20 | 0x40 | 0x80;
}  // namespace fnt

// One font into `f`; false when it is damaged (and then the file is marked so).
bool ParseFnt(const Bytes& res, Budget& budget, FntFont& f) {
  f.version = res.U16(fnt::kVersion);
  if (f.version != 0x0200 && f.version != 0x0300) return res.Fail();
  const std::uint32_t declared = res.U32(fnt::kSize);
  if (declared > res.size()) return res.Fail();
  // Everything of the font lies within its declared size (a resource may be padded).
  const Bytes font = res.Sub(0, declared);
  if (font.U16(fnt::kType) & 1) return res.Fail();  // a vector font
  f.copyright = font.String(fnt::kCopyright, 60);
  f.points = font.U16(fnt::kPoints);
  f.ascent = font.U16(fnt::kAscent);
  f.internalLeading = font.U16(fnt::kInternalLeading);
  f.pixelWidth = font.U16(fnt::kPixWidth);
  f.pixelHeight = font.U16(fnt::kPixHeight);
  f.averageWidth = font.U16(fnt::kAvgWidth);
  f.maxWidth = font.U16(fnt::kMaxWidth);
  f.firstChar = font.U8(fnt::kFirstChar);
  f.lastChar = font.U8(fnt::kLastChar);
  f.defaultChar = font.U8(fnt::kDefaultChar);
  f.breakChar = font.U8(fnt::kBreakChar);
  if (f.pixelHeight == 0 || f.pixelHeight > kMaxPixelHeight) return res.Fail();
  if (f.lastChar < f.firstChar) return res.Fail();
  if (const std::uint32_t faceAt = font.U32(fnt::kFace); faceAt != 0)
    f.faceName = font.String(faceAt, 65);

  const bool v3 = f.version == 0x0300;
  if (v3 && (font.U32(fnt::kFlags) & fnt::kUnsupportedFlags)) return res.Fail();
  const std::size_t table = v3 ? fnt::kTable3 : fnt::kTable2;
  const std::size_t entrySize = v3 ? 6 : 4;
  // The character table holds one extra entry after the last character.
  const std::size_t count = static_cast<std::size_t>(f.lastChar - f.firstChar) + 2;
  if (font.Damaged() || !font.Within(table, count * entrySize)) return false;
  if (font.size() > budget.bytes) return res.Fail();
  budget.bytes -= font.size();
  f.glyphs.resize(count);
  f.bits.assign(font.Span().begin(), font.Span().end());
  bool anyInk = false;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = table + i * entrySize;
    const std::uint16_t width = font.U16(entry);
    const std::size_t offset = v3 ? font.U32(entry + 2) : font.U16(entry + 2);
    if (width > kMaxGlyphWidth) return res.Fail();
    const std::size_t strips = (width + 7u) / 8u;
    const std::size_t h = f.pixelHeight;
    // Column-major strips (FntFont::bits), all within the font.
    if (!font.Within(offset, strips * h)) return false;
    const std::size_t pixels = static_cast<std::size_t>(width) * h;
    if (pixels > budget.pixels) return res.Fail();
    budget.pixels -= pixels;
    f.glyphs[i] = {width, offset};
    if (width > 0) anyInk = true;
  }
  if (!anyInk) return res.Fail();  // a glyph table of nothing but empty cells
  return !font.Damaged();
}

// The RT_FONT resources of an NE executable, in resource-table order; none when it is
// damaged.
std::vector<FntFont> ParseNe(const Bytes& file, Budget& budget) {
  const std::size_t ne = file.U32(0x3C);
  if (file.U16(ne) != 0x454E) return {};  // "NE"
  const std::size_t table = ne + file.U16(ne + 0x24);
  const unsigned shift = file.U16(table);
  if (file.Damaged() || shift > 16) return {};
  std::vector<FntFont> fonts;
  std::size_t at = table + 2;
  // Each type entry and resource entry consumes bytes of the file, and every read is
  // checked, so the walk ends within the file.
  for (;;) {
    const std::uint16_t type = file.U16(at);
    if (file.Damaged()) return {};
    if (type == 0) break;
    const std::uint16_t count = file.U16(at + 2);
    at += 8;
    if (!file.Within(at, static_cast<std::size_t>(count) * 12)) return {};
    for (std::uint16_t i = 0; i < count; ++i, at += 12) {
      if (type != 0x8008) continue;  // RT_FONT
      const std::uint64_t offset = static_cast<std::uint64_t>(file.U16(at)) << shift;
      const std::uint64_t length = static_cast<std::uint64_t>(file.U16(at + 2)) << shift;
      if (offset > file.size() || length > file.size() - offset) return {};
      if (fonts.size() == kMaxFonts) return {};
      if (!ParseFnt(file.Sub(static_cast<std::size_t>(offset), static_cast<std::size_t>(length)),
                    budget, fonts.emplace_back()))
        return {};
    }
  }
  return fonts;
}

}  // namespace

std::vector<FntFont> ParseFonFile(std::span<const std::uint8_t> data) {
  bool damaged = false;
  const Bytes file(data, damaged);
  Budget budget;
  std::vector<FntFont> fonts;
  if (file.size() >= 2 && data[0] == 'M' && data[1] == 'Z') {
    fonts = ParseNe(file, budget);
  } else if (!ParseFnt(file, budget, fonts.emplace_back())) {  // a bare FNT font
    fonts.clear();
  }
  if (damaged) fonts.clear();
  return fonts;
}

}  // namespace korvel::platform
