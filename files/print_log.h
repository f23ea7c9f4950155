// The printed navigation log: the screen as an ESC/P bit image, turned a quarter turn.
#pragma once

#include <cstdint>
#include <vector>

namespace korvel {
struct Program;
}

namespace korvel::files {

// Column byte of the band starting at screen column x (multiple of 8) for screen row y.
std::int16_t PrintColumnByte(Program& p, std::int16_t x, std::int16_t y);
// The whole job, with Escape looked at between bands.
std::vector<std::uint8_t> BuildPrintJob(Program& p);
// Print box: sends the job to the printer channel.
void PrintLog(Program& p);

}  // namespace korvel::files
