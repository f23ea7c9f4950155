// The printed navigation log: the screen as an ESC/P bit image, turned a quarter turn.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/machine.h"
#include "platform/printer.h"
#include "presentation/text.h"

namespace korvel::files {

// Column byte of the band starting at screen column x (multiple of 8) for screen row y.
std::int16_t PrintColumnByte(const platform::Machine& m, std::int16_t x, std::int16_t y);
// The whole job: ESC 3 25, up to 80 bands of ESC K 224 1 + 480 column bytes + CR LF, then
// FF ESC 2. The keyboard is polled once after each band; Escape ends the bands there.
std::vector<std::uint8_t> BuildPrintJob(platform::Machine& m);
// Print box: the job to the printer channel with the pointer hidden; "Not printed" at the
// message place when it could not be delivered. The screen is left as it was.
void PrintLog(presentation::Display& p, platform::PrinterChannel& printer);

}  // namespace korvel::files
