// The vector page on the desktop: cairo's PDF surface, with the sans-serif family that Debian
// installs (Liberation Sans, regular and bold) embedded as subsets.
#pragma once

#include <memory>
#include <string>

#include "platform/vector_page.h"

namespace korvel::platform {

// A new one-page PDF document; nullptr with `error` (one line) when a font file is missing
// or cairo cannot start. Called by the printers of the desktop, the command line and the
// tests.
std::unique_ptr<VectorPage> NewCairoPdfPage(const PageInfo& info, std::string& error);

}  // namespace korvel::platform
