// The print job as a PDF, written by Korvel itself: what lpt1.pdf and --print's pages hold.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace korvel::platform {

// Renders an ESC/P bit-image job (ESC 3 n, ESC 2, ESC K n1 n2 data, CR, LF, FF) as a PDF at
// the printer's geometry: 60 dot columns per inch across, each needle dot 1/60 x 1/72 inch
// (bit 7 the top needle), lines n/216 inch apart. A form feed starts a new page; a job of
// one page gives one page. Each page is one image mask of its dots at 60 x 216 per inch,
// which every PDF reader draws with the dots' own edges. The same job always gives the same
// bytes. Safe to call from several threads at once.
std::vector<std::uint8_t> RenderJobAsPdf(std::span<const std::uint8_t> job);

}  // namespace korvel::platform
