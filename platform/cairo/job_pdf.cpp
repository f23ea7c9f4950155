// The print job's pages drawn with cairo as a PDF, as lpt1.pdf holds them.
#include "platform/cairo/job_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <bit>
#include <cstring>
#include <memory>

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

// The page's dots as the stencil holds them, one bit a dot in 32-bit words, so that drawing
// a page copies rows instead of testing a million cells one by one.
constexpr int kPageWords = (kPageColumns + 31) / 32;

struct Page {
  std::vector<std::uint32_t> bits =
      std::vector<std::uint32_t>(static_cast<std::size_t>(kPageWords) * kPageRows, 0);
  bool used = false;
  void Dot(int column, int row) {
    if (column < 0 || column >= kPageColumns) return;
    // A1 pixels sit in native-endian 32-bit words; pixel 0 is the word's low bit on a
    // little-endian machine and its high bit on a big-endian one.
    const std::uint32_t bit = std::endian::native == std::endian::little
                                  ? (1u << (column % 32))
                                  : (0x80000000u >> (column % 32));
    for (int r = row; r < row + kRowsPerDot; ++r) {
      if (r < 0 || r >= kPageRows) continue;
      bits[static_cast<std::size_t>(r) * kPageWords + static_cast<std::size_t>(column / 32)] |= bit;
      used = true;
    }
  }
};

// Reads the ESC/P job into pages of dots. Text bytes and unknown commands move nothing.
std::vector<Page> ParseJob(std::span<const std::uint8_t> job) {
  std::vector<Page> pages(1);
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
      row += spacing;
      ++i;
    } else if (c == 12) {
      pages.emplace_back();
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
        for (std::size_t k = 0; k < count && i < job.size(); ++k, ++i, ++column) {
          for (int needle = 0; needle < 8; ++needle) {
            if (job[i] & (0x80 >> needle)) {
              pages.back().Dot(kLeftMarginColumns + column,
                               kTopMarginRows + row + needle * kRowsPerDot);
            }
          }
        }
      } else {
        i += command >= 0 ? 2 : 1;
      }
    } else {
      ++i;
    }
  }
  // The form feed at the end of a job leaves an empty page behind; it is not printed.
  while (pages.size() > 1 && !pages.back().used) pages.pop_back();
  return pages;
}

cairo_status_t AppendToVector(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// Draws one page: every dot a black 1/60 x 1/72 inch cell, through a stencil of the page
// bitmap scaled to points, with no smoothing so each dot keeps its edges.
bool DrawPage(cairo_t* cr, const Page& page) {
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> mask(
      cairo_image_surface_create(CAIRO_FORMAT_A1, kPageColumns, kPageRows));
  if (cairo_surface_status(mask.get()) != CAIRO_STATUS_SUCCESS) return false;
  cairo_surface_flush(mask.get());
  unsigned char* bits = cairo_image_surface_get_data(mask.get());
  const int stride = cairo_image_surface_get_stride(mask.get());
  if (stride < kPageWords * 4) return false;
  for (int r = 0; r < kPageRows; ++r) {
    unsigned char* line = bits + static_cast<std::ptrdiff_t>(r) * stride;
    std::memset(line, 0, static_cast<std::size_t>(stride));
    std::memcpy(line, page.bits.data() + static_cast<std::size_t>(r) * kPageWords,
                static_cast<std::size_t>(kPageWords) * 4);
  }
  cairo_surface_mark_dirty(mask.get());

  cairo_save(cr);
  cairo_scale(cr, 72.0 / kColumnsPerInch, 72.0 / kRowsPerInch);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask.get());
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  cairo_mask(cr, pattern);
  cairo_pattern_destroy(pattern);
  cairo_restore(cr);
  cairo_show_page(cr);
  return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::vector<std::uint8_t> RenderJobAsPdf(std::span<const std::uint8_t> job) {
  const std::vector<Page> pages = ParseJob(job);
  std::vector<std::uint8_t> pdf;
  {
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_pdf_surface_create_for_stream(AppendToVector, &pdf, kPageWidthPt, kPageHeightPt));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return {};
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE,
                                   "Korvel navigation log");
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATE_DATE, kCreationDate);
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_MOD_DATE, kCreationDate);
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    for (const Page& page : pages) {
      if (!DrawPage(cr.get(), page)) return {};
    }
    cr.reset();
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return {};
  }
  return pdf;
}

}  // namespace korvel::platform
