// The print job as a PDF, drawn with cairo (the PDF module's half of the printer).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace korvel::platform {

// Renders an ESC/P bit-image job (ESC 3 n, ESC 2, ESC K n1 n2 data, CR, LF, FF) as a PDF at
// the printer's geometry: 60 dot columns per inch across, each needle dot 1/60 x 1/72 inch
// (bit 7 the top needle), lines n/216 inch apart. A form feed starts a new page; a job of
// one page gives one page. The same job always gives the same bytes. Empty on failure.
std::vector<std::uint8_t> RenderJobAsPdf(std::span<const std::uint8_t> job);

}  // namespace korvel::platform
