// A one-page PDF written directly: a page, its content stream of text, rectangles and lines,
// and two simple TrueType fonts in WinAnsi encoding, each embedded as a subset that keeps
// only the glyphs the page uses (the others are left empty, so glyph numbers stay as they are).
#include "platform/plain_pdf.h"

#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <string_view>

#include "platform/pdf_file.h"

namespace korvel::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// WinAnsi codes 128..159 as Unicode (0 where the code is unused); 160..255 are Latin-1.
constexpr std::array<std::uint16_t, 32> kWinAnsiHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Codes outside 128..159 map to themselves; an unused code in that range gives 0, which Load then
// looks up like any other character.
std::uint32_t UnicodeOfWinAnsi(int code) {
  if (code >= 128 && code < 160) return kWinAnsiHigh[static_cast<std::size_t>(code - 128)];
  return static_cast<std::uint32_t>(code);
}

// UTF-8 text as WinAnsi bytes; what WinAnsi lacks (and broken sequences) becomes "?".
std::string WinAnsi(std::string_view text) {
  // Decodes one sequence per turn and appends exactly one byte for it. For example C3 A9 gives u =
  // 3, then (3 << 6) | 0x29 = 0xE9, which is kept as byte 233; E2 82 AC gives 0x20AC, found at
  // table slot 0 and written as 128.
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::uint32_t u = 0;
    std::size_t n = 1;
    if (c < 0x80) {
      u = c;
    } else if ((c & 0xE0) == 0xC0) {
      u = c & 0x1F;
      n = 2;
    } else if ((c & 0xF0) == 0xE0) {
      u = c & 0x0F;
      n = 3;
    } else if ((c & 0xF8) == 0xF0) {
      u = c & 0x07;
      n = 4;
    } else {
      u = 0xFFFD;
    }
    // A sequence cut off by the end of the text is shortened to what is left, so the loop below
    // cannot read past it. Shifting more bits into 0xFFFD only makes it larger, so it still ends
    // as "?".
    if (i + n > text.size()) {
      u = 0xFFFD;
      n = text.size() - i;
    }
    for (std::size_t k = 1; k < n; ++k) {
      const auto d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80) {
        u = 0xFFFD;
        // Only the bytes before the offending one are consumed; that one may start a valid
        // character and is decoded afresh on the next turn.
        n = k;
        break;
      }
      u = (u << 6) | (d & 0x3F);
    }
    i += n;
    char code = '?';
    if (u >= 32 && u < 127) {
      code = static_cast<char>(u);
    } else if (u >= 160 && u <= 255) {
      code = static_cast<char>(u);
    } else {
      for (int k = 0; k < 32; ++k) {
        // Unused slots hold 0, so without the second test a NUL character would match them and be
        // written as an undefined code instead of "?".
        if (kWinAnsiHigh[static_cast<std::size_t>(k)] == u && u != 0) {
          code = static_cast<char>(128 + k);
        }
      }
    }
    out += code;
  }
  return out;
}

// Big-endian reads that never leave the file: a read past its end gives 0 and marks it bad.
struct Reader {
  // The flag is never cleared, so a caller can make a run of reads and test `bad` once at the end.
  const Bytes& data;
  bool bad = false;
  std::uint32_t U8(std::size_t at) {
    if (at >= data.size()) {
      bad = true;
      return 0;
    }
    return data[at];
  }
  std::uint32_t U16(std::size_t at) { return (U8(at) << 8) | U8(at + 1); }
  std::uint32_t U32(std::size_t at) { return (U16(at) << 16) | U16(at + 2); }
  std::int32_t S16(std::size_t at) {
    const std::uint32_t v = U16(at);
    // Two's complement by hand: 0xFF38 is 65336, which becomes -200.
    return v >= 0x8000 ? static_cast<std::int32_t>(v) - 0x10000 : static_cast<std::int32_t>(v);
  }
};

// A table's place in the font file, counted in bytes from the file's start.
struct Table {
  std::size_t offset = 0;
  std::size_t length = 0;
};

// One face, used in three stages: Load parses the file and builds the code-to-glyph table, Use
// records the glyphs that text needs, and Subset writes a smaller font from that record. Measuring
// with Advance needs Load but leaves the record alone.
class TrueTypeFont {
 public:
  // Meant to be called once per object, since the metrics and glyph offsets are appended to. A
  // false result leaves the font partly filled and not to be used.
  bool Load(const Bytes& file, std::string& error) {
    file_ = file;
    Reader r{file_};
    const std::size_t count = r.U16(4);
    for (std::size_t i = 0; i < count; ++i) {
      // The directory follows a 12-byte header, 16 bytes a table: tag, checksum, offset, length.
      // The checksum is not looked at.
      const std::size_t at = 12 + 16 * i;
      std::string tag;
      for (std::size_t k = 0; k < 4; ++k) tag += static_cast<char>(r.U8(at + k));
      const Table t{r.U32(at + 8), r.U32(at + 12)};
      // The offset is tested first, so the subtraction cannot wrap; every recorded table that
      // passes lies wholly inside the file, which Subset relies on when it copies tables.
      if (t.offset > file_.size() || t.length > file_.size() - t.offset) r.bad = true;
      tables_[tag] = t;
    }
    for (const char* needed : {"head", "hhea", "maxp", "hmtx", "loca", "glyf", "cmap"}) {
      // Below, the tables are fetched with operator[], which would quietly make an empty entry at
      // offset 0 for a missing one.
      if (!tables_.count(needed)) r.bad = true;
    }
    if (r.bad) {
      error = "not a TrueType font";
      return false;
    }
    const std::size_t head = tables_["head"].offset, hhea = tables_["hhea"].offset;
    unitsPerEm_ = r.U16(head + 18);
    for (std::size_t k = 0; k < 4; ++k) bbox_[k] = r.S16(head + 36 + 2 * k);
    longLoca_ = r.S16(head + 50) != 0;
    ascent_ = r.S16(hhea + 4);
    descent_ = r.S16(hhea + 6);
    const std::size_t metrics = r.U16(hhea + 34);
    glyphs_ = r.U16(tables_["maxp"].offset + 4);
    const std::size_t hmtx = tables_["hmtx"].offset;
    for (std::size_t g = 0; g < glyphs_; ++g) {
      // Glyphs past the last full metric share its advance: with 3 metrics and 5 glyphs, glyphs 3
      // and 4 read entry 2. With no metrics at all the wrapped index is never used, as the advance
      // is then 0.
      const std::size_t m = g < metrics ? g : metrics - 1;
      advances_.push_back(metrics == 0 ? 0 : r.U16(hmtx + 4 * m));
    }
    const std::size_t loca = tables_["loca"].offset;
    // One entry more than there are glyphs, so glyph g always spans entries g to g + 1. The short
    // form stores half the offset: 600 means byte 1200.
    for (std::size_t g = 0; g <= glyphs_; ++g) {
      glyphOffsets_.push_back(longLoca_ ? r.U32(loca + 4 * g) : 2 * r.U16(loca + 2 * g));
    }
    ReadUnicodeMap(r);
    // The units per em are a divisor in Advance and Scale, so zero has to be refused here.
    if (r.bad || unitsPerEm_ == 0 || unicode_.empty()) {
      error = "not a TrueType font with a Unicode character map";
      return false;
    }
    for (int code = 32; code < 256; ++code) {
      const auto it = unicode_.find(UnicodeOfWinAnsi(code));
      // A character the font lacks falls to glyph 0, the missing-glyph shape; codes below 32 stay
      // at 0 from the array's initial value.
      codeGlyph_[static_cast<std::size_t>(code)] = it == unicode_.end() ? 0 : it->second;
    }
    return true;
  }

  // Advance of one WinAnsi code, in thousandths of the text size.
  double Advance(unsigned char code) const {
    // Scaled from font units: an advance of 1024 in a font of 2048 units per em gives 500.
    const std::uint32_t g = codeGlyph_[code];
    return g < advances_.size() ? 1000.0 * advances_[g] / unitsPerEm_ : 0;
  }
  void Use(unsigned char code) { used_.insert(codeGlyph_[code]); }

  // The font file with only the used glyphs' outlines (and the glyphs they are built of).
  Bytes Subset() {
    Reader r{file_};
    std::set<std::uint32_t> keep = used_;
    // Glyph 0 stays even when no text uses it, because it is what a missing character shows.
    keep.insert(0);
    // Composite glyphs name their parts; the parts are kept too (and theirs).
    std::vector<std::uint32_t> pending(keep.begin(), keep.end());
    const std::size_t glyf = tables_["glyf"].offset;
    while (!pending.empty()) {
      const std::uint32_t g = pending.back();
      pending.pop_back();
      // A glyph with equal offsets has no outline, as a blank does, and so has no parts to follow.
      if (g >= glyphs_ || glyphOffsets_[g + 1] <= glyphOffsets_[g]) continue;
      std::size_t at = glyf + glyphOffsets_[g];
      // A negative contour count marks a composite glyph. The 10 bytes skipped next are that count
      // and the glyph's bounding box.
      if (r.S16(at) >= 0) continue;
      at += 10;
      // The limit bounds the walk through one glyph's part records when the data never clears the
      // flag for more parts.
      for (int guard = 0; guard < 64; ++guard) {
        const std::uint32_t flags = r.U16(at), part = r.U16(at + 2);
        if (r.bad) break;
        // Only a newly kept part is queued, so shared parts are visited once and glyphs that refer
        // to each other cannot loop forever.
        if (keep.insert(part).second) pending.push_back(part);
        // Part records vary in length: flags and glyph number take 4 bytes, the placement 4 or 2,
        // and an optional scale 2, 4 or 8. Flags 0x21 mean wide placement and more parts to come,
        // so the next record is 8 bytes on.
        at += 4 + ((flags & 0x1) ? 4 : 2);
        if (flags & 0x8) at += 2;
        if (flags & 0x40) at += 4;
        if (flags & 0x80) at += 8;
        if (!(flags & 0x20)) break;
      }
    }
    Bytes glyphs, loca;
    const auto put32 = [](Bytes& b, std::uint32_t v) {
      for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
    };
    for (std::uint32_t g = 0; g < glyphs_; ++g) {
      // Written before the test below, so a dropped glyph starts where the next one does and reads
      // as empty. If glyph 0 fills 52 bytes and glyph 1 is dropped, the entries run 0, 52, 52.
      put32(loca, static_cast<std::uint32_t>(glyphs.size()));
      const std::size_t begin = glyphOffsets_[g], end = glyphOffsets_[g + 1];
      if (!keep.count(g) || end <= begin || glyf + end > file_.size()) continue;
      glyphs.insert(glyphs.end(), file_.begin() + static_cast<std::ptrdiff_t>(glyf + begin),
                    file_.begin() + static_cast<std::ptrdiff_t>(glyf + end));
      while (glyphs.size() % 4 != 0) glyphs.push_back(0);
    }
    // The closing entry gives the last glyph its end.
    put32(loca, static_cast<std::uint32_t>(glyphs.size()));

    std::map<std::string, Bytes> out;
    // These are copied whole if present; glyf and loca are rebuilt, and other tables are left out.
    // Glyph numbers do not change, so the copied cmap and hmtx still fit.
    for (const char* tag : {"cmap", "cvt ", "fpgm", "head", "hhea", "hmtx", "maxp", "prep"}) {
      const auto it = tables_.find(tag);
      if (it == tables_.end()) continue;
      out[tag].assign(
          file_.begin() + static_cast<std::ptrdiff_t>(it->second.offset),
          file_.begin() + static_cast<std::ptrdiff_t>(it->second.offset + it->second.length));
    }
    // The offsets are now four bytes each, and the checksum over the whole file is not kept.
    if (out["head"].size() >= 54) {
      out["head"][50] = 0;
      out["head"][51] = 1;
      // Cleared before the table sums are taken below, so the directory's sum for head matches the
      // bytes written.
      for (std::size_t k = 8; k < 12; ++k) out["head"][k] = 0;
    }
    out["glyf"] = std::move(glyphs);
    out["loca"] = std::move(loca);

    Bytes font;
    const auto put16 = [](Bytes& b, std::uint32_t v) {
      b.push_back(static_cast<std::uint8_t>(v >> 8));
      b.push_back(static_cast<std::uint8_t>(v));
    };
    // Counted once every table is in `out`, since the header and all offsets depend on it.
    const std::uint32_t n = static_cast<std::uint32_t>(out.size());
    std::uint32_t power = 1, log = 0;
    // Finds the largest power of two not above n, for the directory's search fields. With 10
    // tables it is 8 and log is 3, so the fields are 128, 3 and 32.
    while (power * 2 <= n) {
      power *= 2;
      ++log;
    }
    put32(font, 0x00010000);
    put16(font, n);
    put16(font, power * 16);
    put16(font, log);
    put16(font, n * 16 - power * 16);
    std::uint32_t offset = 12 + 16 * n;
    // The map hands out tags in ascending order, which the font directory requires.
    for (const auto& [tag, data] : out) {
      std::uint32_t sum = 0;
      for (std::size_t k = 0; k < data.size(); k += 4) {
        std::uint32_t word = 0;
        for (std::size_t b = 0; b < 4; ++b) {
          // A last partial word is summed as if padded with zeros, the same padding the data gets
          // below.
          word = (word << 8) | (k + b < data.size() ? data[k + b] : 0);
        }
        sum += word;
      }
      for (char c : tag) font.push_back(static_cast<std::uint8_t>(c));
      put32(font, sum);
      put32(font, offset);
      put32(font, static_cast<std::uint32_t>(data.size()));
      // The directory keeps the true length while the offset moves on by the padded one: 5 bytes
      // of data advance it by 8.
      offset += static_cast<std::uint32_t>((data.size() + 3) / 4 * 4);
    }
    // This must walk the same order and pad the same way as the loop above, or the offsets already
    // written would point at the wrong data.
    for (const auto& [tag, data] : out) {
      font.insert(font.end(), data.begin(), data.end());
      while (font.size() % 4 != 0) font.push_back(0);
    }
    return font;
  }

  double Scale() const { return 1000.0 / unitsPerEm_; }
  const std::array<std::int32_t, 4>& BoundingBox() const { return bbox_; }
  std::int32_t Ascent() const { return ascent_; }
  std::int32_t Descent() const { return descent_; }

 private:
  // Format 4 of the Windows Unicode map (platform 3, encoding 1).
  void ReadUnicodeMap(Reader& r) {
    const std::size_t cmap = tables_["cmap"].offset;
    const std::size_t count = r.U16(cmap + 2);
    for (std::size_t i = 0; i < count && !r.bad; ++i) {
      const std::size_t rec = cmap + 4 + 8 * i;
      if (r.U16(rec) != 3 || r.U16(rec + 2) != 1) continue;
      // Subtable offsets count from the start of cmap, not of the file.
      const std::size_t sub = cmap + r.U32(rec + 4);
      if (r.U16(sub) != 4) continue;
      // The field holds twice the number of segments.
      const std::size_t segments = r.U16(sub + 6) / 2;
      // The extra 2 steps over a reserved field between the end codes and the start codes.
      const std::size_t ends = sub + 14, starts = ends + 2 * segments + 2;
      const std::size_t deltas = starts + 2 * segments, ranges = deltas + 2 * segments;
      for (std::size_t s = 0; s < segments && !r.bad; ++s) {
        const std::uint32_t first = r.U16(starts + 2 * s), last = r.U16(ends + 2 * s);
        const std::uint32_t delta = r.U16(deltas + 2 * s), range = r.U16(ranges + 2 * s);
        // Only the characters a page can hold are looked up: WinAnsi's.
        for (std::uint32_t u = first; u <= last && u < 0x2200 && u != 0xFFFF; ++u) {
          std::uint32_t g = 0;
          if (range == 0) {
            // The sum wraps at 16 bits, so a delta can act as a negative one: character 65 with
            // delta 65508 gives 65573, that is glyph 37.
            g = (u + delta) & 0xFFFF;
          } else {
            // The range offset counts from its own field's position. For segment 0 with first 0x41
            // and range 8, character 0x43 is read at ranges + 12.
            const std::size_t at = ranges + 2 * s + range + 2 * (u - first);
            g = r.U16(at);
            // Zero here means no glyph, so the delta must not turn it into one.
            if (g != 0) g = (g + delta) & 0xFFFF;
          }
          // Glyph numbers beyond the font are dropped, so the table built from this map holds only
          // glyphs that exist.
          if (g != 0 && g < glyphs_) unicode_[u] = g;
        }
      }
      // The first usable map settles it. When none is found the map stays empty, and Load refuses
      // the font.
      return;
    }
  }

  // A copy of its own, because Subset reads the outlines long after Load has returned.
  Bytes file_;
  std::map<std::string, Table> tables_;
  std::uint32_t unitsPerEm_ = 0;
  std::array<std::int32_t, 4> bbox_{};
  bool longLoca_ = false;
  std::int32_t ascent_ = 0, descent_ = 0;
  std::size_t glyphs_ = 0;
  std::vector<std::uint32_t> advances_;
  // Byte offsets from the start of glyf, already doubled for the short form.
  std::vector<std::size_t> glyphOffsets_;
  std::map<std::uint32_t, std::uint32_t> unicode_;
  std::array<std::uint32_t, 256> codeGlyph_{};
  // Glyphs, not codes, so characters that share a glyph count once.
  std::set<std::uint32_t> used_;
};

// Drawing calls append PDF operators to one content string, so later ones paint over earlier ones,
// and Finish wraps that string and both fonts into a file. Start must have succeeded first.
// Callers measure y downwards from the top edge while PDF measures upwards from the bottom, so
// each call subtracts from the page height.
class PlainPdfPage final : public VectorPage {
 public:
  explicit PlainPdfPage(const PageInfo& info) : info_(info) {}

  bool Start(const PageFontFiles& files, std::string& error) {
    if (!fonts_[0].Load(files.regular, error)) {
      error = "the regular face: " + error;
      return false;
    }
    if (!fonts_[1].Load(files.bold, error)) {
      error = "the bold face: " + error;
      return false;
    }
    return true;
  }

  // Measures the converted bytes, the same ones Text draws, so a character shown as "?" is
  // measured as "?". Advances of 500 and 250 at 12 points give 9 points.
  double TextWidth(PageFace face, double sizePt, std::string_view text) override {
    const TrueTypeFont& font = fonts_[Index(face)];
    double width = 0;
    for (char c : WinAnsi(text)) width += font.Advance(static_cast<unsigned char>(c));
    return width * sizePt / 1000.0;
  }

  void Text(double x, double baseline, PageFace face, double sizePt,
            std::string_view text) override {
    const std::string bytes = WinAnsi(text);
    TrueTypeFont& font = fonts_[Index(face)];
    // Text outside this record would lose its outlines in the subset Finish embeds.
    for (char c : bytes) font.Use(static_cast<unsigned char>(c));
    // Text is black whatever grey the last rectangle was filled with.
    content_ += "0 g BT /F" + std::to_string(Index(face) + 1) + " " + pdf::Number(sizePt) + " Tf " +
                pdf::Number(x) + " " + pdf::Number(info_.heightPt - baseline) + " Td " +
                pdf::Literal(bytes) + " Tj ET\n";
  }

  void FillRect(double x, double y, double width, double height, double grey) override {
    // PDF places a rectangle by its lower left corner, hence the height is subtracted too: on a
    // page 792 high, y 100 and height 50 give 642.
    content_ += pdf::Number(grey) + " g " + pdf::Number(x) + " " +
                pdf::Number(info_.heightPt - y - height) + " " + pdf::Number(width) + " " +
                pdf::Number(height) + " re f\n";
  }

  void Line(double x0, double y0, double x1, double y1, double widthPt, double grey) override {
    // G sets the stroke grey, apart from the fill grey that g sets. Cap style 2 extends each end
    // by half the line width, so lines meeting at a corner fill it.
    content_ += pdf::Number(grey) + " G " + pdf::Number(widthPt) + " w 2 J " + pdf::Number(x0) +
                " " + pdf::Number(info_.heightPt - y0) + " m " + pdf::Number(x1) + " " +
                pdf::Number(info_.heightPt - y1) + " l S\n";
  }

  // Objects refer to each other by numbers written into their text, so the order in which they are
  // added here must not change on its own. `error` is never set.
  std::vector<std::uint8_t> Finish(std::string& /*error*/) override {
    // Objects: 1 catalog, 2 pages, 3 page, 4 content, 5 info, then for each face its font,
    // widths, descriptor and file.
    std::vector<std::string> objects(5);
    objects[0] = "<< /Type /Catalog /Pages 2 0 R >>";
    objects[1] = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
    // The font numbers 6 and 10 must agree with `first` in the loop below.
    objects[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + pdf::Number(info_.widthPt) + " " +
                 pdf::Number(info_.heightPt) +
                 "] /Resources << /Font << /F1 6 0 R /F2 10 0 R >> >> /Contents 4 0 R >>";
    objects[3] = pdf::Stream(content_, "");
    objects[4] = "<< /Title " + pdf::InfoText(info_.title) + " /Creator (Korvel) /CreationDate " +
                 pdf::Date(info_.creationDate) + " /ModDate " + pdf::Date(info_.creationDate) +
                 " >>";
    for (int f = 0; f < 2; ++f) {
      TrueTypeFont& font = fonts_[static_cast<std::size_t>(f)];
      // Each face takes four numbers in a row: 6 to 9 for the regular one, 10 to 13 for the bold
      // one.
      const int first = 6 + 4 * f;
      // The subset's tag: six capitals of the face, as subset fonts are named.
      const std::string name =
          std::string(f == 0 ? "KVLAAA" : "KVLAAB") + "+LiberationSans" + (f == 0 ? "" : "-Bold");
      std::string widths = "[";
      for (int code = 32; code < 256; ++code) {
        // These 224 widths come from the same Advance as TextWidth, so a viewer spaces text just
        // as it was measured.
        widths += pdf::Number(font.Advance(static_cast<unsigned char>(code))) + " ";
      }
      widths += "]";
      const auto& box = font.BoundingBox();
      // The box, like the ascent and descent below, is scaled from font units to thousandths, the
      // unit PDF descriptors use.
      const std::string bbox =
          "[" + pdf::Number(box[0] * font.Scale()) + " " + pdf::Number(box[1] * font.Scale()) +
          " " + pdf::Number(box[2] * font.Scale()) + " " + pdf::Number(box[3] * font.Scale()) + "]";
      const Bytes file = font.Subset();
      objects.push_back("<< /Type /Font /Subtype /TrueType /BaseFont /" + name +
                        " /FirstChar 32 /LastChar 255 /Widths " + std::to_string(first + 1) +
                        " 0 R /FontDescriptor " + std::to_string(first + 2) +
                        " 0 R /Encoding /WinAnsiEncoding >>");
      objects.push_back(widths);
      objects.push_back(
          "<< /Type /FontDescriptor /FontName /" + name + " /Flags 32 /FontBBox " + bbox +
          " /ItalicAngle 0 /Ascent " + pdf::Number(font.Ascent() * font.Scale()) + " /Descent " +
          pdf::Number(font.Descent() * font.Scale()) + " /CapHeight 700 /StemV 80 /FontFile2 " +
          std::to_string(first + 3) + " 0 R >>");
      // /Length1 is the font's own size; it equals the stream's length because the data is stored
      // uncompressed.
      objects.push_back(pdf::Stream(std::string(file.begin(), file.end()),
                                    " /Length1 " + std::to_string(file.size())));
    }
    // The 5 names the information object, which is objects[4].
    return pdf::File(objects, 5);
  }

 private:
  static std::size_t Index(PageFace face) { return face == PageFace::kBold ? 1 : 0; }

  PageInfo info_;
  std::array<TrueTypeFont, 2> fonts_;
  std::string content_;
};

}  // namespace

// Gives nullptr with `error` naming the face at fault when either font cannot be read. The font
// files are copied into the page, so the caller's may go once this returns.
std::unique_ptr<VectorPage> NewPlainPdfPage(const PageInfo& info, const PageFontFiles& fonts,
                                            std::string& error) {
  auto page = std::make_unique<PlainPdfPage>(info);
  if (!page->Start(fonts, error)) return nullptr;
  return page;
}

}  // namespace korvel::platform
