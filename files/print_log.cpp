// The printed log.
#include "files/print_log.h"

#include "app/program.h"

namespace korvel::files {

std::int16_t PrintColumnByte(Program&, std::int16_t, std::int16_t) { return 0; }
std::vector<std::uint8_t> BuildPrintJob(Program&) { return {}; }
void PrintLog(Program&) {}

}  // namespace korvel::files
