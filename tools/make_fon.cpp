// Build tool: makes a Windows bitmap font file (.FON: an NE executable whose RT_FONT
// resources are FNT 2.00 fonts) in the sizes 8, 10, 12, 14, 18 and 24 points, read with
// FreeType either from six bitmap fonts or from one outline font rendered at each size.
//
//   make_fon [--face=NAME] [--copyright=TEXT] <out.FON> <module name> <swiss|roman> <dpi>
//            <outline font | six bitmap fonts, 8..24 points>
//
// An outline font is rendered one bit deep with its own hinting, as a screen font of that
// resolution would be. --face names the made fonts (a font licence may reserve the source's
// name for the source itself); the notice resource then says what they were made from.
// --copyright is the text of the fonts' 60-byte copyright field, else the source's notice
// cut to fit. The output depends only on the input fonts and the arguments: no time stamps,
// fixed order, zero padding.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace korvel::tools {
namespace {

constexpr int kFirstChar = 32;
constexpr int kLastChar = 255;
constexpr int kCharCount = kLastChar - kFirstChar + 1;
constexpr int kPointSizes[] = {8, 10, 12, 14, 18, 24};
constexpr std::size_t kFnt2HeaderSize = 118;
constexpr std::size_t kCopyrightSize = 60;
constexpr int kAlignShift = 4;  // resources start on 16-byte boundaries

struct Glyph {
  bool present = false;
  int advance = 0;
  std::vector<std::uint8_t> ink;  // height * advance, row-major, 1 = ink
};

struct Font {
  int dpi = 0;
  int points = 0;
  int emPixels = 0;
  int ascent = 0;  // from the cell top to the baseline
  int height = 0;
  int internalLeading = 0;
  int maxWidth = 0;
  int avgWidth = 0;
  std::string face;
  std::string source;         // what the font is made from: the source font's name
  std::string notice;         // in full, for the file's notice resource
  std::string copyright;      // the FNT copyright field, at most 59 characters
  std::vector<Glyph> glyphs;  // kFirstChar..kLastChar
};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "make_fon: %s\n", what.c_str());
  std::exit(1);
}

std::string AtomProperty(FT_Face face, const char* name) {
  BDF_PropertyRec prop;
  if (FT_Get_BDF_Property(face, name, &prop) != 0) return {};
  if (prop.type != BDF_PROPERTY_TYPE_ATOM || prop.u.atom == nullptr) return {};
  return prop.u.atom;
}

int IntProperty(FT_Face face, const char* name, int fallback) {
  BDF_PropertyRec prop;
  if (FT_Get_BDF_Property(face, name, &prop) != 0) return fallback;
  if (prop.type == BDF_PROPERTY_TYPE_INTEGER) return static_cast<int>(prop.u.integer);
  if (prop.type == BDF_PROPERTY_TYPE_CARDINAL) return static_cast<int>(prop.u.cardinal);
  return fallback;
}

std::string Trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// One rendered glyph: its ink relative to the origin on the baseline.
struct Ink {
  int left = 0, top = 0, width = 0, rows = 0, advance = 0;
  std::vector<std::uint8_t> bits;  // rows * width
};

// An outline font's naming table (English): what the font is, its copyright, its licence.
struct SfntNames {
  std::string fullName, version, copyright, licence, licenceUrl;
};

SfntNames ReadSfntNames(FT_Face face) {
  SfntNames names;
  const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) != 0) continue;
    if (name.name_id != TT_NAME_ID_COPYRIGHT && name.name_id != TT_NAME_ID_LICENSE &&
        name.name_id != TT_NAME_ID_LICENSE_URL && name.name_id != TT_NAME_ID_FULL_NAME &&
        name.name_id != TT_NAME_ID_VERSION_STRING)
      continue;
    std::string text;
    if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN &&
        name.language_id == TT_MAC_LANGID_ENGLISH) {
      text.assign(reinterpret_cast<const char*>(name.string), name.string_len);
    } else if (name.platform_id == TT_PLATFORM_MICROSOFT && name.language_id == 0x0409) {
      // UTF-16 big-endian; the statements are ASCII, anything else becomes "?".
      for (FT_UInt k = 0; k + 1 < name.string_len; k += 2) {
        const unsigned c = static_cast<unsigned>(name.string[k] << 8 | name.string[k + 1]);
        text.push_back(c >= 32 && c < 127 ? static_cast<char>(c) : '?');
      }
    } else {
      continue;
    }
    // Line breaks in a statement become blanks: the notice is one line of text.
    std::string line;
    for (char c : text) {
      const char k = c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
      if (!(k == ' ' && (line.empty() || line.back() == ' '))) line.push_back(k);
    }
    std::string& into = name.name_id == TT_NAME_ID_COPYRIGHT     ? names.copyright
                        : name.name_id == TT_NAME_ID_LICENSE     ? names.licence
                        : name.name_id == TT_NAME_ID_LICENSE_URL ? names.licenceUrl
                        : name.name_id == TT_NAME_ID_FULL_NAME   ? names.fullName
                                                                 : names.version;
    if (into.empty()) into = Trim(line);
  }
  return names;
}

// Joins the non-empty parts with single blanks.
std::string Sentence(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& part : parts)
    if (!part.empty()) out += (out.empty() ? "" : " ") + part;
  return out;
}

// Opens `path` at `points` for `dpi`: a bitmap font at its own strike, an outline font
// scaled. The caller frees the face.
FT_Face OpenFace(FT_Library lib, const char* path, int points, int dpi, Font& font) {
  FT_Face face = nullptr;
  if (FT_New_Face(lib, path, 0, &face) != 0) Fail(std::string("cannot open ") + path);
  font.dpi = dpi;
  font.face = face->family_name ? face->family_name : "";
  if (FT_IS_SCALABLE(face)) {
    if (FT_Set_Char_Size(face, 0, points * 64, static_cast<FT_UInt>(dpi),
                         static_cast<FT_UInt>(dpi)) != 0)
      Fail(std::string("cannot scale ") + path);
    font.points = points;
    font.emPixels = static_cast<int>(face->size->metrics.y_ppem);
    const SfntNames names = ReadSfntNames(face);
    font.face = names.fullName.empty() ? font.face : names.fullName;
    std::string licence = names.licence;
    if (!licence.empty() && licence.back() != '.') licence += '.';
    font.notice = Sentence({names.copyright, licence, names.licenceUrl});
    font.source = Sentence({names.fullName, names.version});
    return face;
  }
  if (face->num_fixed_sizes < 1 || FT_Select_Size(face, 0) != 0)
    Fail(std::string("no bitmap strike in ") + path);
  font.points = (IntProperty(face, "POINT_SIZE", 0) + 5) / 10;
  if (font.points != points)
    Fail(std::string("not a font of ") + std::to_string(points) + " points: " + path);
  font.emPixels = IntProperty(face, "PIXEL_SIZE", face->available_sizes[0].height);
  std::string copyright = Trim(AtomProperty(face, "COPYRIGHT"));
  std::string notice = Trim(AtomProperty(face, "NOTICE"));
  font.notice = copyright;
  if (!notice.empty()) font.notice += (font.notice.empty() ? "" : " ") + notice;
  font.source = font.face;
  return face;
}

Font ReadFont(FT_Library lib, const char* path, int points, int dpi) {
  Font font;
  FT_Face face = OpenFace(lib, path, points, dpi, font);
  const int fontAscent = static_cast<int>(face->size->metrics.ascender >> 6);
  const int fontDescent = static_cast<int>(-(face->size->metrics.descender >> 6));

  std::vector<Ink> inks(kCharCount);
  font.glyphs.resize(kCharCount);
  int top = fontAscent, bottom = fontDescent;
  for (int code = kFirstChar; code <= kLastChar; ++code) {
    // The bitmap fonts are ISO 8859-1 and the outline fonts are mapped by Unicode, so either
    // way the character codes are the Latin-1 codes.
    if (FT_Get_Char_Index(face, static_cast<FT_ULong>(code)) == 0) continue;
    if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO))
      Fail("cannot render a glyph of " + std::string(path));
    FT_GlyphSlot g = face->glyph;
    if (g->bitmap.pixel_mode != FT_PIXEL_MODE_MONO && g->bitmap.rows > 0)
      Fail("not rendered one bit deep: " + std::string(path));
    Ink& ink = inks[static_cast<std::size_t>(code - kFirstChar)];
    ink.left = g->bitmap_left;
    ink.top = g->bitmap_top;
    ink.width = static_cast<int>(g->bitmap.width);
    ink.rows = static_cast<int>(g->bitmap.rows);
    ink.advance = static_cast<int>(g->advance.x >> 6);
    ink.bits.assign(static_cast<std::size_t>(ink.width * ink.rows), 0);
    for (int r = 0; r < ink.rows; ++r) {
      const unsigned char* row = g->bitmap.buffer + static_cast<long>(r) * g->bitmap.pitch;
      for (int c = 0; c < ink.width; ++c)
        if (row[c >> 3] & (0x80 >> (c & 7)))
          ink.bits[static_cast<std::size_t>(r * ink.width + c)] = 1;
    }
    if (ink.rows > 0) {
      top = std::max(top, ink.top);
      bottom = std::max(bottom, ink.rows - ink.top);
    }
    font.glyphs[static_cast<std::size_t>(code - kFirstChar)].present = true;
  }

  // The cell. Vertically it grows to hold every glyph's ink: accented capitals rise one to
  // three pixels above the font's ascent, and that room becomes the internal leading, as in
  // any Windows font, so no accent is cut and the line spacing of each size is its cell.
  // Horizontally the cell stays the glyph's advance, because every width the program
  // measures (centring, justification, layout) must be the face's own metrics. Ink that
  // sticks out of the advance on one side (the hook of "j", serifs of the small Times) but is
  // no wider than the advance is moved into the cell, by one or two pixels; of ink wider than
  // the advance, the columns nearest its designed place are kept and the rest is clipped.
  font.ascent = top;
  font.height = top + bottom;
  font.internalLeading = std::max(0, font.height - font.emPixels);
  for (int i = 0; i < kCharCount; ++i) {
    const Ink& ink = inks[static_cast<std::size_t>(i)];
    Glyph& glyph = font.glyphs[static_cast<std::size_t>(i)];
    if (!glyph.present) continue;
    glyph.advance = ink.advance;
    glyph.ink.assign(static_cast<std::size_t>(font.height * ink.advance), 0);
    int x0 = ink.width <= ink.advance ? std::clamp(ink.left, 0, ink.advance - ink.width)
                                      : std::clamp(ink.left, ink.advance - ink.width, 0);
    int y0 = font.ascent - ink.top;
    for (int r = 0; r < ink.rows; ++r)
      for (int c = 0; c < ink.width; ++c) {
        int x = x0 + c, y = y0 + r;
        if (x < 0 || x >= ink.advance || y < 0 || y >= font.height) continue;
        if (ink.bits[static_cast<std::size_t>(r * ink.width + c)])
          glyph.ink[static_cast<std::size_t>(y * ink.advance + x)] = 1;
      }
    font.maxWidth = std::max(font.maxWidth, glyph.advance);
  }
  // Codes without a glyph (127..159) are drawn as the default character.
  const int defaultCode = '_';
  if (!font.glyphs[defaultCode - kFirstChar].present || !font.glyphs[0].present)
    Fail("the font has no blank or no underscore: " + std::string(path));
  for (auto& glyph : font.glyphs) {
    if (glyph.present) continue;
    glyph = font.glyphs[defaultCode - kFirstChar];
    glyph.present = false;
  }
  font.avgWidth = font.glyphs['x' - kFirstChar].advance;
  FT_Done_Face(face);
  return font;
}

// The notice cut to the FNT copyright field, which holds 60 bytes with the terminating
// zero: after the last sentence that fits, else at a word end.
std::string CopyrightField(std::string copyright) {
  if (copyright.size() >= kCopyrightSize) {
    std::size_t cut = copyright.rfind(". ", kCopyrightSize - 2);
    if (cut != std::string::npos) {
      ++cut;
    } else {
      cut = copyright.rfind(' ', kCopyrightSize - 1);
      if (cut == std::string::npos) cut = kCopyrightSize - 1;
    }
    copyright.resize(cut);
  }
  return copyright;
}

class Writer {
 public:
  void U8(unsigned v) { bytes_.push_back(static_cast<std::uint8_t>(v)); }
  void U16(unsigned v) {
    U8(v & 0xFF);
    U8((v >> 8) & 0xFF);
  }
  void U32(std::uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  void Bytes(const std::vector<std::uint8_t>& b) {
    bytes_.insert(bytes_.end(), b.begin(), b.end());
  }
  void Text(const std::string& s) {
    for (char c : s) U8(static_cast<unsigned char>(c));
  }
  void Pascal(const std::string& s) {
    U8(static_cast<unsigned>(s.size()));
    Text(s);
  }
  void Fill(std::size_t size, std::uint8_t v = 0) {
    while (bytes_.size() < size) U8(v);
  }
  void Align(int shift) { Fill((bytes_.size() + (1u << shift) - 1) >> shift << shift); }
  void Patch16(std::size_t at, unsigned v) {
    bytes_[at] = static_cast<std::uint8_t>(v & 0xFF);
    bytes_[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
  }
  void Patch32(std::size_t at, std::uint32_t v) {
    Patch16(at, v & 0xFFFF);
    Patch16(at + 2, v >> 16);
  }
  std::size_t Size() const { return bytes_.size(); }
  const std::vector<std::uint8_t>& Data() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// The first 113 bytes of the FNT header (dfVersion .. dfFace), shared by the font and its
// font-directory entry.
void FntHeaderStart(Writer& w, const Font& f, std::uint32_t size, unsigned widthBytes,
                    std::uint32_t faceOffset, bool serif) {
  w.U16(0x0200);  // dfVersion
  w.U32(size);    // dfSize
  std::size_t at = w.Size();
  w.Text(f.copyright);
  w.Fill(at + kCopyrightSize);
  w.U16(0);  // dfType: raster
  w.U16(static_cast<unsigned>(f.points));
  w.U16(static_cast<unsigned>(f.dpi));  // dfVertRes
  w.U16(static_cast<unsigned>(f.dpi));  // dfHorizRes
  w.U16(static_cast<unsigned>(f.ascent));
  w.U16(static_cast<unsigned>(f.internalLeading));
  w.U16(0);    // dfExternalLeading
  w.U8(0);     // dfItalic
  w.U8(0);     // dfUnderline
  w.U8(0);     // dfStrikeOut
  w.U16(400);  // dfWeight: regular
  w.U8(0);     // dfCharSet: ANSI (Latin-1)
  w.U16(0);    // dfPixWidth: 0, the widths vary
  w.U16(static_cast<unsigned>(f.height));
  w.U8(serif ? 0x11 : 0x21);  // dfPitchAndFamily: variable pitch, roman or swiss
  w.U16(static_cast<unsigned>(f.avgWidth));
  w.U16(static_cast<unsigned>(f.maxWidth));
  w.U8(kFirstChar);
  w.U8(kLastChar);
  w.U8('_' - kFirstChar);  // dfDefaultChar, relative to the first
  w.U8(' ' - kFirstChar);  // dfBreakChar, relative to the first
  w.U16(widthBytes);
  w.U32(0);  // dfDevice: none
  w.U32(faceOffset);
}

// One FNT 2.00 font: header, character table (with the extra entry, a copy of the blank's),
// the glyph bitmaps in 8-pixel-wide column strips, then the face name.
std::vector<std::uint8_t> MakeFnt(const Font& f, bool serif) {
  const std::size_t tableSize = (kCharCount + 1) * 4;
  const std::size_t bitsOffset = kFnt2HeaderSize + tableSize;
  // Bitmaps: each distinct glyph once; the absent codes share the default character's.
  std::vector<std::uint8_t> bits;
  std::vector<std::uint32_t> offsets(kCharCount);
  unsigned widthBytes = 0;
  for (int i = 0; i < kCharCount; ++i) {
    const Glyph& g = f.glyphs[static_cast<std::size_t>(i)];
    if (!g.present) continue;
    offsets[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(bitsOffset + bits.size());
    int strips = (g.advance + 7) / 8;
    widthBytes += static_cast<unsigned>(strips);
    for (int s = 0; s < strips; ++s)
      for (int y = 0; y < f.height; ++y) {
        unsigned byte = 0;
        for (int b = 0; b < 8; ++b) {
          int x = s * 8 + b;
          if (x < g.advance && g.ink[static_cast<std::size_t>(y * g.advance + x)])
            byte |= 0x80u >> b;
        }
        bits.push_back(static_cast<std::uint8_t>(byte));
      }
  }
  for (int i = 0; i < kCharCount; ++i)
    if (!f.glyphs[static_cast<std::size_t>(i)].present)
      offsets[static_cast<std::size_t>(i)] = offsets['_' - kFirstChar];
  widthBytes = (widthBytes + 1) & ~1u;
  const std::size_t faceOffset = bitsOffset + bits.size();
  const std::size_t size = faceOffset + f.face.size() + 1;
  if (size > 0xFFFF) Fail("a font is too large for the 16-bit offsets of FNT 2.00");

  Writer w;
  FntHeaderStart(w, f, static_cast<std::uint32_t>(size), widthBytes,
                 static_cast<std::uint32_t>(faceOffset), serif);
  w.U32(0);                                       // dfBitsPointer
  w.U32(static_cast<std::uint32_t>(bitsOffset));  // dfBitsOffset
  w.U8(0);                                        // dfReserved
  for (int i = 0; i <= kCharCount; ++i) {
    int j = i < kCharCount ? i : 0;  // the extra entry repeats the blank
    w.U16(static_cast<unsigned>(f.glyphs[static_cast<std::size_t>(j)].advance));
    w.U16(offsets[static_cast<std::size_t>(j)]);
  }
  w.Bytes(bits);
  w.Text(f.face);
  w.U8(0);
  return w.Data();
}

std::vector<std::uint8_t> MakeFontDir(const std::vector<Font>& fonts,
                                      const std::vector<std::vector<std::uint8_t>>& fnts,
                                      bool serif) {
  Writer w;
  w.U16(static_cast<unsigned>(fonts.size()));
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    w.U16(static_cast<unsigned>(i + 1));  // the font resource's ordinal
    const auto& fnt = fnts[i];
    auto read16 = [&](std::size_t at) { return static_cast<unsigned>(fnt[at] | fnt[at + 1] << 8); };
    auto read32 = [&](std::size_t at) {
      return static_cast<std::uint32_t>(read16(at) | read16(at + 2) << 16);
    };
    FntHeaderStart(w, fonts[i], static_cast<std::uint32_t>(fnt.size()), read16(99), read32(105),
                   serif);
    w.U32(0);  // dfReserved
    w.U8(0);   // device name: none
    w.Text(fonts[i].face);
    w.U8(0);
  }
  return w.Data();
}

std::vector<std::uint8_t> MakeFon(const std::string& module, const std::vector<Font>& fonts,
                                  bool serif) {
  std::vector<std::vector<std::uint8_t>> fnts;
  for (const Font& f : fonts) fnts.push_back(MakeFnt(f, serif));
  std::vector<std::uint8_t> fontDir = MakeFontDir(fonts, fnts, serif);
  std::string notice = fonts.front().notice;
  std::vector<std::uint8_t> noticeData(notice.begin(), notice.end());
  noticeData.push_back(0);

  Writer w;
  // MZ header and a DOS stub that says what the file is.
  const std::size_t neAt = 0x80;
  w.Text("MZ");
  w.U16(0x80);  // bytes in the last page
  w.U16(1);     // pages
  w.U16(0);     // relocations
  w.U16(4);     // header paragraphs
  w.U16(0);     // minimum extra paragraphs
  w.U16(0xFFFF);
  w.U16(0);     // SS
  w.U16(0xB8);  // SP
  w.U16(0);     // checksum
  w.U16(0);     // IP
  w.U16(0);     // CS
  w.U16(0x40);  // relocation table
  w.U16(0);     // overlay
  w.Fill(0x3C);
  w.U32(neAt);
  static const std::uint8_t stub[] = {0x0E, 0x1F, 0xBA, 0x0E, 0x00, 0xB4, 0x09,
                                      0xCD, 0x21, 0xB8, 0x01, 0x4C, 0xCD, 0x21};
  for (std::uint8_t b : stub) w.U8(b);
  w.Text("This is a Windows font file.\r\n$");
  w.Fill(neAt);

  // NE header; the table offsets are patched once the tables are written.
  w.Text("NE");
  w.U8(5);  // linker version
  w.U8(10);
  const std::size_t entryAt = w.Size();
  w.U16(0);       // entry table offset
  w.U16(0);       // entry table length
  w.U32(0);       // CRC
  w.U16(0x8000);  // a library module
  w.U16(0);       // automatic data segment
  w.U16(0);       // heap
  w.U16(0);       // stack
  w.U32(0);       // CS:IP
  w.U32(0);       // SS:SP
  w.U16(0);       // segments
  w.U16(0);       // module references
  const std::size_t nonResSizeAt = w.Size();
  w.U16(0);  // non-resident name table size
  const std::size_t tablesAt = w.Size();
  for (int i = 0; i < 5; ++i) w.U16(0);  // segment, resource, resident, module ref, import
  const std::size_t nonResAt = w.Size();
  w.U32(0);  // non-resident name table (from the file start)
  w.U16(0);  // movable entries
  w.U16(kAlignShift);
  w.U16(0);  // resource segments
  w.U8(2);   // target: Windows
  w.U8(0);
  w.U16(0);
  w.U16(0);
  w.U16(0);
  w.U16(0x0300);  // expected Windows version
  auto rel = [&](std::size_t at) { return static_cast<unsigned>(at - neAt); };

  // Resource table: the font directory, the fonts, and the full notice.
  const std::size_t resTable = w.Size();
  w.Patch16(tablesAt + 0, rel(resTable));  // no segments
  w.Patch16(tablesAt + 2, rel(resTable));
  w.U16(kAlignShift);
  struct Pending {
    std::size_t at;
    const std::vector<std::uint8_t>* data;
  };
  std::vector<Pending> pending;
  std::size_t fontDirNameAt = 0;
  auto nameInfo = [&](const std::vector<std::uint8_t>& data, unsigned flags, unsigned id) {
    pending.push_back({w.Size(), &data});
    w.U16(0);  // offset (patched)
    w.U16(static_cast<unsigned>((data.size() + (1u << kAlignShift) - 1) >> kAlignShift));
    w.U16(flags);
    w.U16(id);
    w.U16(0);
    w.U16(0);
  };
  w.U16(0x8007);  // RT_FONTDIR
  w.U16(1);
  w.U32(0);
  fontDirNameAt = w.Size() + 6;
  nameInfo(fontDir, 0x0050, 0);  // named "FONTDIR" (patched)
  w.U16(0x8008);                 // RT_FONT
  w.U16(static_cast<unsigned>(fnts.size()));
  w.U32(0);
  for (std::size_t i = 0; i < fnts.size(); ++i)
    nameInfo(fnts[i], 0x1030, static_cast<unsigned>(0x8000 | (i + 1)));
  w.U16(0x800A);  // RT_RCDATA: the fonts' notice in full
  w.U16(1);
  w.U32(0);
  nameInfo(noticeData, 0x1030, 0x8001);
  w.U16(0);  // end of the types
  w.Patch16(fontDirNameAt, static_cast<unsigned>(w.Size() - resTable));
  w.Pascal("FONTDIR");
  w.U8(0);  // end of the names

  // Resident names: the module name; module references (none); imported names; entries.
  w.Patch16(tablesAt + 4, rel(w.Size()));
  w.Pascal(module);
  w.U16(0);
  w.U8(0);
  w.Patch16(tablesAt + 6, rel(w.Size()));
  w.Patch16(tablesAt + 8, rel(w.Size()));
  w.U8(0);
  w.Patch16(entryAt, rel(w.Size()));
  w.Patch16(entryAt + 2, 2);
  w.U16(0);
  // Non-resident names: the description, in the form font installers read.
  std::string sizes;
  for (const Font& f : fonts) sizes += (sizes.empty() ? "" : ",") + std::to_string(f.points);
  const std::string dpi = std::to_string(fonts.front().dpi);
  std::string description =
      "FONTRES 100," + dpi + "," + dpi + " : " + fonts.front().face + " " + sizes;
  w.Patch32(nonResAt, static_cast<std::uint32_t>(w.Size()));
  std::size_t nonResStart = w.Size();
  w.Pascal(description);
  w.U16(0);
  w.U8(0);
  w.Patch16(nonResSizeAt, static_cast<unsigned>(w.Size() - nonResStart));

  for (const Pending& p : pending) {
    w.Align(kAlignShift);
    w.Patch16(p.at, static_cast<unsigned>(w.Size() >> kAlignShift));
    w.Bytes(*p.data);
  }
  w.Align(kAlignShift);
  if (w.Size() >> kAlignShift > 0xFFFF) Fail("the file is too large");
  return w.Data();
}

}  // namespace
}  // namespace korvel::tools

int main(int argc, char** argv) {
  using namespace korvel::tools;
  std::string faceName, copyright;
  bool copyrightGiven = false;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--face=", 0) == 0) {
      faceName = arg.substr(7);
    } else if (arg.rfind("--copyright=", 0) == 0) {
      copyright = arg.substr(12);
      copyrightGiven = true;
    } else {
      args.push_back(arg);
    }
  }
  const std::string family = args.size() > 2 ? args[2] : "";
  const int dpi = args.size() > 3 ? std::atoi(args[3].c_str()) : 0;
  if ((args.size() != 5 && args.size() != 10) || (family != "swiss" && family != "roman") ||
      dpi < 50 || dpi > 300) {
    std::fprintf(stderr,
                 "usage: make_fon [--face=NAME] [--copyright=TEXT] <out.FON> <module> "
                 "<swiss|roman> <dpi> <outline font | six bitmap fonts, 8..24 points>\n");
    return 2;
  }
  if (copyright.size() >= kCopyrightSize) Fail("the copyright text is longer than 59 characters");
  FT_Library lib;
  if (FT_Init_FreeType(&lib) != 0) Fail("FreeType did not start");
  std::vector<Font> fonts;
  for (std::size_t i = 0; i < std::size(kPointSizes); ++i)
    fonts.push_back(ReadFont(lib, args[args.size() == 5 ? 4 : 4 + i].c_str(), kPointSizes[i], dpi));
  FT_Done_FreeType(lib);
  for (Font& f : fonts) {
    if (!faceName.empty() && faceName != f.face) {
      f.notice = faceName + " is " + f.source + " made into a bitmap font for " +
                 std::to_string(dpi) + " dpi. " + f.notice;
      f.face = faceName;
    }
    f.copyright = copyrightGiven ? copyright : CopyrightField(f.notice);
  }
  std::vector<std::uint8_t> data = MakeFon(args[1], fonts, family == "roman");
  std::FILE* out = std::fopen(args[0].c_str(), "wb");
  if (!out) Fail("cannot write " + args[0]);
  bool ok = std::fwrite(data.data(), 1, data.size(), out) == data.size();
  ok = std::fclose(out) == 0 && ok;
  if (!ok) Fail("cannot write " + args[0]);
  std::printf("%s: %s\n", args[1].c_str(), fonts.front().notice.c_str());
  for (const Font& f : fonts)
    std::printf("  %d pt: height %d, ascent %d, maximum width %d\n", f.points, f.height, f.ascent,
                f.maxWidth);
  return 0;
}
