// The vector page as a PDF written by Korvel itself, for where cairo is not at hand (the
// browser edition): text in one TrueType family of two faces, embedded as subsets, in the
// WinAnsi character set; filled rectangles; lines.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/vector_page.h"

namespace korvel::platform {

// The contents of the regular and the bold face's TrueType files.
struct PageFontFiles {
  std::vector<std::uint8_t> regular;
  std::vector<std::uint8_t> bold;
};

// A new one-page document; nullptr with `error` (one line) when a font file cannot be read
// as a TrueType font with a Unicode character map. Text outside WinAnsi is drawn as "?".
std::unique_ptr<VectorPage> NewPlainPdfPage(const PageInfo& info, const PageFontFiles& fonts,
                                            std::string& error);

}  // namespace korvel::platform
