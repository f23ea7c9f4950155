// The program's own modules (the window, the PDF writer), loaded with dlopen when first
// needed, so that what needs none of their libraries starts without them.
#pragma once

#include <string>

namespace korvel::platform {

// Loads module `fileName` and returns its function `entry`: from beside this program (a
// build tree), from ../lib/korvel/modules beside its bin/ (an installed tree, wherever it was
// moved), or from the folder it was installed to. Null when it cannot, with the reason (what
// was tried, and why it failed). Only these places are searched, never a path from the
// environment, so what runs is what was installed. A loaded module is never unloaded.
void* LoadModuleEntry(const char* fileName, const char* entry, std::string& reason);

}  // namespace korvel::platform
