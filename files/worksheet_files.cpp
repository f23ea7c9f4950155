// Worksheet files and the aircraft-type file.
#include "files/worksheet_files.h"

#include "app/program.h"

namespace korvel::files {

std::vector<std::uint8_t> EncodeMemoryImage(std::span<const std::uint8_t>) { return {}; }
std::optional<std::vector<std::uint8_t>> DecodeMemoryImage(std::span<const std::uint8_t>,
                                                           std::size_t) {
  return std::nullopt;
}
std::vector<std::uint8_t> NameData(const worksheet::Worksheet&) { return {}; }
std::vector<std::uint8_t> GridData(const worksheet::Worksheet&) { return {}; }
void ApplyNameData(worksheet::Worksheet&, std::span<const std::uint8_t>) {}
void ApplyGridData(worksheet::Worksheet&, std::span<const std::uint8_t>) {}
void SaveWorksheet(Program&) {}
void LoadWorksheet(Program&) {}
double AircraftTypeLineValue(std::span<const std::uint8_t>) { return 0; }
void ReadAircraftTypeFile(Program& p) { p.ws.AircraftType = 1; }
void WriteAircraftTypeFile(Program&) {}

}  // namespace korvel::files
