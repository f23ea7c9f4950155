// The print job's pages as a PDF of Korvel's own: each page one image mask of the head's
// dots, compressed by platform/deflate, so that printing loads no drawing library.
#include "platform/job_pdf.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "platform/deflate.h"
#include "platform/pdf_file.h"
#include "platform/printer.h"

namespace korvel::platform {
namespace {

// The page is kept as a bitmap at the head's own steps: 60 columns per inch across and
// 216 rows per inch down (a needle dot is 3 rows, 1/72 inch, high).
constexpr int kColumnsPerInch = 60;
constexpr int kRowsPerInch = 216;
constexpr int kPageColumns = kPageWidthPt * kColumnsPerInch / 72;
constexpr int kPageRows = kPageHeightPt * kRowsPerInch / 72;
constexpr int kLeftMarginColumns = kLeftMarginPt * kColumnsPerInch / 72;
constexpr int kTopMarginRows = kTopMarginPt * kRowsPerInch / 72;
constexpr int kRowsPerDot = kRowsPerInch / 72;
constexpr int kDefaultLineSpacing = kRowsPerInch / 6;  // ESC 2: 1/6 inch

// Fixed so that the same job always gives the same file.
constexpr const char* kCreationDate = "2000-01-01T00:00:00Z";

// The page's dots as the image holds them: rows from the top, each row's columns from the
// left in the high bit of its first byte down. The bits are made at the first dot, so that
// a job of many blank pages costs none.
constexpr std::size_t kRowBytes = (kPageColumns + 7) / 8;

// Each column byte's eight needles spread one to a byte: needle n (bit 7 - n) is the lowest
// bit of byte n. Eight columns, shifted into place and added up, then hold each needle's row
// of eight dots in one byte, leftmost column first.
constexpr std::array<std::uint64_t, 256> kSpreadNeedles = [] {
  std::array<std::uint64_t, 256> spread{};
  for (std::size_t b = 0; b < 256; ++b) {
    for (std::size_t n = 0; n < 8; ++n) spread[b] |= std::uint64_t{(b >> (7 - n)) & 1u} << (8 * n);
  }
  return spread;
}();

struct Page {
  std::vector<std::uint8_t> bits;
  bool used = false;
  void Dot(int column, int row) {
    if (column < 0 || column >= kPageColumns) return;
    const auto bit = static_cast<std::uint8_t>(0x80u >> (column % 8));
    for (int r = row; r < row + kRowsPerDot; ++r) {
      if (r < 0 || r >= kPageRows) continue;
      if (bits.empty()) bits.resize(kRowBytes * kPageRows);
      bits[static_cast<std::size_t>(r) * kRowBytes + static_cast<std::size_t>(column / 8)] |= bit;
      used = true;
    }
  }
  // The dots of one head column's eight needles (bit 7 the top one), the top needle's first
  // row at `row`: a page has some 300,000 of them, so a column wholly on the page is set
  // without the checks of each dot.
  void Column(int column, int row, std::uint8_t needles) {
    if (needles == 0 || column < 0 || column >= kPageColumns) return;
    if (row < 0 || row + 8 * kRowsPerDot > kPageRows) {
      for (int needle = 0; needle < 8; ++needle) {
        if (needles & (0x80 >> needle)) Dot(column, row + needle * kRowsPerDot);
      }
      return;
    }
    if (bits.empty()) bits.resize(kRowBytes * kPageRows);
    used = true;
    std::uint8_t* at =
        &bits[static_cast<std::size_t>(row) * kRowBytes + static_cast<std::size_t>(column / 8)];
    const auto bit = static_cast<std::uint8_t>(0x80u >> (column % 8));
    for (int needle = 0; needle < 8; ++needle, at += kRowBytes * kRowsPerDot) {
      if (!(needles & (0x80 >> needle))) continue;
      for (int r = 0; r < kRowsPerDot; ++r) at[static_cast<std::size_t>(r) * kRowBytes] |= bit;
    }
  }
  // The columns of one band, the first at `column`: a band wholly on the page is made as its
  // eight needles' rows, eight columns at a time, and each row added to the page three times.
  void Band(int column, int row, std::span<const std::uint8_t> columns) {
    const auto n = static_cast<int>(columns.size());
    if (column < 0 || column + n > kPageColumns || row < 0 || row + 8 * kRowsPerDot > kPageRows) {
      for (int k = 0; k < n; ++k) Column(column + k, row, columns[static_cast<std::size_t>(k)]);
      return;
    }
    // One byte more than a row, for the spill of the last byte's shift (always 0).
    std::array<std::array<std::uint8_t, kRowBytes + 1>, 8> needleRows{};
    bool any = false;
    for (int c = 0; c < n; c += 8) {
      std::uint64_t needles = 0;
      for (int k = 0; k < 8 && c + k < n; ++k) {
        needles |= kSpreadNeedles[columns[static_cast<std::size_t>(c + k)]] << (7 - k);
      }
      if (needles == 0) continue;
      any = true;
      const auto at = static_cast<std::size_t>(column + c);
      const unsigned shift = at % 8;
      for (std::size_t needle = 0; needle < 8; ++needle) {
        const auto eight = static_cast<unsigned>((needles >> (8 * needle)) & 0xFF);
        needleRows[needle][at / 8] |= static_cast<std::uint8_t>(eight >> shift);
        needleRows[needle][at / 8 + 1] |= static_cast<std::uint8_t>(eight << (8 - shift));
      }
    }
    if (!any) return;
    if (bits.empty()) bits.resize(kRowBytes * kPageRows);
    used = true;
    for (std::size_t needle = 0; needle < 8; ++needle) {
      for (std::size_t r = 0; r < kRowsPerDot; ++r) {
        std::uint8_t* line =
            &bits[(static_cast<std::size_t>(row) + needle * kRowsPerDot + r) * kRowBytes];
        for (std::size_t b = 0; b < kRowBytes; ++b) line[b] |= needleRows[needle][b];
      }
    }
  }
};

// Reads the ESC/P job into pages of dots, each handed to `done` when its form feed (or the
// job's end) comes, so that only one page's bits are ever held. Text bytes and unknown
// commands move nothing.
template <typename Done>
void ParseJob(std::span<const std::uint8_t> job, Done done) {
  Page page;
  int column = 0;  // head position from the left margin, in 1/60 inch
  int row = 0;     // paper position from the top margin, in 1/216 inch
  int spacing = kDefaultLineSpacing;
  std::size_t i = 0;
  auto next = [&](std::size_t k) -> int { return k < job.size() ? job[k] : -1; };
  while (i < job.size()) {
    const std::uint8_t c = job[i];
    if (c == 13) {
      column = 0;
      ++i;
    } else if (c == 10) {
      // Past the page's foot no dot is drawn, however many more lines come.
      row = std::min(row + spacing, kPageRows);
      ++i;
    } else if (c == 12) {
      done(page);
      if (page.used) std::fill(page.bits.begin(), page.bits.end(), std::uint8_t{0});
      page.used = false;
      column = 0;
      row = 0;
      ++i;
    } else if (c == 27) {
      const int command = next(i + 1);
      if (command == '3' && next(i + 2) >= 0) {
        spacing = next(i + 2);
        i += 3;
      } else if (command == '2') {
        spacing = kDefaultLineSpacing;
        i += 2;
      } else if (command == 'K' && next(i + 3) >= 0) {
        const std::size_t count =
            static_cast<std::size_t>(next(i + 2)) + 256u * static_cast<std::size_t>(next(i + 3));
        i += 4;
        const std::size_t present = std::min(count, job.size() - std::min(i, job.size()));
        page.Band(kLeftMarginColumns + column, kTopMarginRows + row, job.subspan(i, present));
        i += present;
        // Past the page's right edge no dot is drawn either.
        column = std::min(column + static_cast<int>(std::min<std::size_t>(present, kPageColumns)),
                          kPageColumns);
      } else {
        i += command >= 0 ? 2 : 1;
      }
    } else {
      ++i;
    }
  }
  // The form feed at the end of a job leaves an empty page behind; it is not printed.
  done(page);
}

// The image's repeats: a blank stretch repeats the byte before, a dot's three rows the row
// above, and the next needle's row often the row a dot above.
constexpr std::array<std::size_t, 3> kRepeats = {1, kRowBytes, kRowBytes* std::size_t{kRowsPerDot}};

}  // namespace

std::vector<std::uint8_t> RenderJobAsPdf(std::span<const std::uint8_t> job) {
  // Objects: 1 the catalog, 2 the page tree, 3 the information, then for each page its page,
  // its contents and, unless it is blank, its image.
  std::vector<std::string> objects(3);
  std::string kids;
  std::size_t pages = 0;
  const std::string pageSize =
      std::to_string(kPageWidthPt) + " 0 0 " + std::to_string(kPageHeightPt) + " 0 0 cm\n";
  const auto add = [&](const Page& page) {
    ++pages;
    const std::size_t number = objects.size() + 1;
    kids += (kids.empty() ? "" : " ") + std::to_string(number) + " 0 R";
    std::string resources, contents;
    if (page.used) {
      resources = " /Resources << /XObject << /Dots " + std::to_string(number + 2) + " 0 R >> >>";
      // The image fills the page; its set bits are painted black and nothing else is.
      contents = "0 g\n" + pageSize + "/Dots Do\n";
    }
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " +
                      std::to_string(kPageWidthPt) + " " + std::to_string(kPageHeightPt) + "]" +
                      resources + " /Contents " + std::to_string(number + 1) + " 0 R >>");
    objects.push_back(pdf::Stream(contents, ""));
    if (page.used) {
      const std::vector<std::uint8_t> image = ZlibCompress(page.bits, kRepeats);
      objects.push_back(
          pdf::Stream(std::string_view(reinterpret_cast<const char*>(image.data()), image.size()),
                      " /Type /XObject /Subtype /Image /Width " + std::to_string(kPageColumns) +
                          " /Height " + std::to_string(kPageRows) +
                          " /ImageMask true /BitsPerComponent 1 /Decode [1 0] /Interpolate false"
                          " /Filter /FlateDecode"));
    }
  };
  // The form feed at the end of a job leaves a blank page behind, which is not printed: blank
  // pages are added only once a page with dots follows them. A job without any dot is one
  // blank page.
  std::size_t blanks = 0;
  const Page blank;
  ParseJob(job, [&](const Page& page) {
    if (!page.used) {
      ++blanks;
      return;
    }
    for (; blanks > 0; --blanks) add(blank);
    add(page);
  });
  if (pages == 0) add(blank);
  objects[0] = "<< /Type /Catalog /Pages 2 0 R >>";
  objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
  objects[2] = "<< /Title (Korvel navigation log) /Creator (Korvel) /CreationDate " +
               pdf::Date(kCreationDate) + " /ModDate " + pdf::Date(kCreationDate) + " >>";
  return pdf::File(objects, 3);
}

}  // namespace korvel::platform
