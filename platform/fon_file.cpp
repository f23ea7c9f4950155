// Windows bitmap font file reader.
#include "platform/fon_file.h"

namespace korvel::platform {

std::vector<FntFont> ParseFonFile(std::span<const std::uint8_t>) { return {}; }

}  // namespace korvel::platform
