// libFuzzer target: any bytes as a name file and as a grid file. Decoding never reads past
// the input or gives more than the target holds, and applying the data touches only the
// worksheet's own 600 name bytes and 276 singles.
#include <cstddef>
#include <cstdint>
#include <span>

#include "files/worksheet_files.h"
#include "worksheet/model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvel;
  const std::span<const std::uint8_t> file(data, size);
  worksheet::Worksheet ws;
  for (const std::size_t capacity : {files::kNameDataSize, files::kGridDataSize}) {
    const auto decoded = files::DecodeMemoryImage(file, capacity);
    if (!decoded) continue;
    if (decoded->size() > capacity || decoded->size() + 7 > size) __builtin_trap();
    // A valid image re-encodes to its own first 7 + length bytes, the two ignored fields
    // written as 0.
    const auto again = files::EncodeMemoryImage(*decoded);
    for (std::size_t i = 0; i < again.size(); ++i) {
      const bool ignored = i >= 1 && i <= 4;
      if (again[i] != (ignored ? 0 : data[i])) __builtin_trap();
    }
    if (capacity == files::kNameDataSize) {
      files::ApplyNameData(ws, *decoded);
    } else {
      files::ApplyGridData(ws, *decoded);
    }
  }
  // Whatever came in, the worksheet's data still encodes to the full sizes.
  if (files::NameData(ws).size() != files::kNameDataSize) __builtin_trap();
  if (files::GridData(ws).size() != files::kGridDataSize) __builtin_trap();
  // The raw data straight into the worksheet, of any length, stays inside it too.
  files::ApplyNameData(ws, file);
  files::ApplyGridData(ws, file);
  return 0;
}
