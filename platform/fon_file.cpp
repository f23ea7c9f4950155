// Windows bitmap font file reader: the NE resource table of a .FON, its RT_FONT resources,
// and the FNT 2.00 / 3.00 fonts in them (a bare .FNT file is read too).
#include "platform/fon_file.h"

#include <cstddef>
#include <new>

namespace korvel::platform {
namespace {

// Thrown by the bounds-checked reads; ParseFonFile turns it into an empty result.
struct Damaged {};

// Limits that no real bitmap font comes near; they keep a hostile file from making the
// reader allocate without end (many resources can share one set of glyph bytes).
constexpr std::size_t kMaxFonts = 64;
constexpr std::uint16_t kMaxPixelHeight = 512;
constexpr std::uint16_t kMaxGlyphWidth = 512;
constexpr std::size_t kMaxTotalPixels = 8u << 20;

class Bytes {
 public:
  explicit Bytes(std::span<const std::uint8_t> data) : data_(data) {}
  std::size_t size() const { return data_.size(); }
  std::uint8_t U8(std::size_t at) const {
    if (at >= data_.size()) throw Damaged{};
    return data_[at];
  }
  std::uint16_t U16(std::size_t at) const {
    if (at > data_.size() || data_.size() - at < 2) throw Damaged{};
    return static_cast<std::uint16_t>(data_[at] | data_[at + 1] << 8);
  }
  std::uint32_t U32(std::size_t at) const {
    if (at > data_.size() || data_.size() - at < 4) throw Damaged{};
    return static_cast<std::uint32_t>(U16(at)) | static_cast<std::uint32_t>(U16(at + 2)) << 16;
  }
  // The bytes [at, at + length); throws unless they lie within.
  Bytes Sub(std::size_t at, std::size_t length) const {
    if (at > data_.size() || data_.size() - at < length) throw Damaged{};
    return Bytes(data_.subspan(at, length));
  }
  // The bytes themselves, for a loop over bytes already known to lie within.
  std::span<const std::uint8_t> Span() const { return data_; }
  // A zero-terminated string starting at `at`, at most `limit` bytes, cut at the end.
  std::string String(std::size_t at, std::size_t limit) const {
    std::string s;
    if (at >= data_.size()) throw Damaged{};
    for (std::size_t i = at; i < data_.size() && s.size() < limit && data_[i] != 0; ++i)
      s.push_back(static_cast<char>(data_[i]));
    return s;
  }

 private:
  std::span<const std::uint8_t> data_;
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

FntFont ParseFnt(const Bytes& res, std::size_t& pixelBudget) {
  FntFont f;
  f.version = res.U16(fnt::kVersion);
  if (f.version != 0x0200 && f.version != 0x0300) throw Damaged{};
  const std::uint32_t declared = res.U32(fnt::kSize);
  if (declared > res.size()) throw Damaged{};
  // Everything of the font lies within its declared size (a resource may be padded).
  const Bytes font = res.Sub(0, declared);
  if (font.U16(fnt::kType) & 1) throw Damaged{};  // a vector font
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
  if (f.pixelHeight == 0 || f.pixelHeight > kMaxPixelHeight) throw Damaged{};
  if (f.lastChar < f.firstChar) throw Damaged{};
  if (const std::uint32_t faceAt = font.U32(fnt::kFace); faceAt != 0)
    f.faceName = font.String(faceAt, 65);

  const bool v3 = f.version == 0x0300;
  if (v3 && (font.U32(fnt::kFlags) & fnt::kUnsupportedFlags)) throw Damaged{};
  const std::size_t table = v3 ? fnt::kTable3 : fnt::kTable2;
  const std::size_t entrySize = v3 ? 6 : 4;
  // The character table holds one extra entry after the last character.
  const std::size_t count = static_cast<std::size_t>(f.lastChar - f.firstChar) + 2;
  font.Sub(table, count * entrySize);
  f.glyphs.resize(count);
  f.bits.assign(font.Span().begin(), font.Span().end());
  bool anyInk = false;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = table + i * entrySize;
    const std::uint16_t width = font.U16(entry);
    const std::size_t offset = v3 ? font.U32(entry + 2) : font.U16(entry + 2);
    if (width > kMaxGlyphWidth) throw Damaged{};
    const std::size_t strips = (width + 7u) / 8u;
    const std::size_t h = f.pixelHeight;
    // Column-major strips (FntFont::bits), all within the font.
    font.Sub(offset, strips * h);
    const std::size_t pixels = static_cast<std::size_t>(width) * h;
    if (pixels > pixelBudget) throw Damaged{};
    pixelBudget -= pixels;
    f.glyphs[i] = {width, offset};
    if (width > 0) anyInk = true;
  }
  if (!anyInk) throw Damaged{};  // a glyph table of nothing but empty cells
  return f;
}

// The RT_FONT resources of an NE executable, in resource-table order.
std::vector<FntFont> ParseNe(const Bytes& file, std::size_t& pixelBudget) {
  const std::size_t ne = file.U32(0x3C);
  if (file.U16(ne) != 0x454E) throw Damaged{};  // "NE"
  const std::size_t table = ne + file.U16(ne + 0x24);
  const unsigned shift = file.U16(table);
  if (shift > 16) throw Damaged{};
  std::vector<FntFont> fonts;
  std::size_t at = table + 2;
  // Each type entry and resource entry consumes bytes of the file, and every read is
  // checked, so the walk ends within the file.
  for (;;) {
    const std::uint16_t type = file.U16(at);
    if (type == 0) break;
    const std::uint16_t count = file.U16(at + 2);
    at += 8;
    file.Sub(at, static_cast<std::size_t>(count) * 12);
    for (std::uint16_t i = 0; i < count; ++i, at += 12) {
      if (type != 0x8008) continue;  // RT_FONT
      const std::uint64_t offset = static_cast<std::uint64_t>(file.U16(at)) << shift;
      const std::uint64_t length = static_cast<std::uint64_t>(file.U16(at + 2)) << shift;
      if (offset > file.size() || length > file.size() - offset) throw Damaged{};
      if (fonts.size() == kMaxFonts) throw Damaged{};
      fonts.push_back(
          ParseFnt(file.Sub(static_cast<std::size_t>(offset), static_cast<std::size_t>(length)),
                   pixelBudget));
    }
  }
  return fonts;
}

}  // namespace

std::vector<FntFont> ParseFonFile(std::span<const std::uint8_t> data) {
  try {
    const Bytes file(data);
    std::size_t pixelBudget = kMaxTotalPixels;
    if (file.size() >= 2 && data[0] == 'M' && data[1] == 'Z') return ParseNe(file, pixelBudget);
    // A bare FNT font.
    std::vector<FntFont> one;
    one.push_back(ParseFnt(file, pixelBudget));
    return one;
  } catch (const Damaged&) {
    return {};
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace korvel::platform
