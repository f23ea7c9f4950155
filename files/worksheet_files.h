// Worksheet files (name + ".cp", name + ".nvg") in the memory-image format, and the
// aircraft-type file "actyp.nav".
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_store.h"
#include "platform/machine.h"
#include "presentation/text.h"
#include "worksheet/model.h"

namespace korvel::files {

inline constexpr std::uint8_t kImageMarker = 253;
inline constexpr std::size_t kNameDataSize = 600;
inline constexpr std::size_t kGridDataSize = 1104;
// The header of a memory image: marker, segment 0, offset 0, length.
inline constexpr std::size_t kImageHeaderSize = 7;

// The header followed by the data.
std::vector<std::uint8_t> EncodeMemoryImage(std::span<const std::uint8_t> data);
// What keeps a file from being read as a memory image for a target of `capacity` bytes.
enum class ImageFault {
  kNone,
  kNotAnImage,  // shorter than the header, or the first byte is not the marker
  kTooLong,     // the length field is more than the target holds
  kCutShort,    // the file ends before the data that the length field gives
};
ImageFault CheckMemoryImage(std::span<const std::uint8_t> file, std::size_t capacity);
// The length field of an image's header (the file holds at least the header).
std::size_t MemoryImageLength(std::span<const std::uint8_t> file);
// The data of a valid image whose length is at most `capacity`; nullopt when the marker,
// the length or the size is wrong.
std::optional<std::vector<std::uint8_t>> DecodeMemoryImage(std::span<const std::uint8_t> file,
                                                           std::size_t capacity);
// The 600 name bytes and the 1104 grid bytes (little-endian singles) of a worksheet.
std::vector<std::uint8_t> NameData(const worksheet::Worksheet& ws);
std::vector<std::uint8_t> GridData(const worksheet::Worksheet& ws);
// Fill the front of the names / the grid with data (at most the full size).
void ApplyNameData(worksheet::Worksheet& ws, std::span<const std::uint8_t> data);
void ApplyGridData(worksheet::Worksheet& ws, std::span<const std::uint8_t> data);

// Save box: prompts for a name, writes name + ".cp" and name + ".nvg" (the pair replaced as
// one unit), shows "File saved" or "Not saved", then the name.
void SaveWorksheet(presentation::Display& p, platform::FileStore& files, worksheet::Worksheet& ws);
// Load box: prompts for a name; both files are found (any case) and checked before anything
// changes; "Not Found" or "Bad file" leave the worksheet as it was. What is wrong with a
// damaged file is reported to the file store, one line naming the file.
void LoadWorksheet(presentation::Display& p, platform::FileStore& files, worksheet::Worksheet& ws);
// What Load does once the prompt has given `name`: the same checks, messages, redraw,
// altitude reduction and recalculation. Called by LoadWorksheet and by the command line.
enum class LoadResult { kLoaded, kNotFound, kBadFile };
LoadResult LoadNamedWorksheet(presentation::Display& p, platform::FileStore& files,
                              worksheet::Worksheet& ws, const std::string& name);
// The same load without a screen, for what only reads the worksheet's figures (the CSV, the
// plan check): the same checks and reports, the same values and recalculation, no message,
// nothing drawn.
LoadResult ReadNamedWorksheet(platform::FileStore& files, worksheet::Worksheet& ws,
                              const std::string& name);
// A two-second message at the message place (face 1, 10 points, attribute 11 at pen
// (560, 120)), then drawn over in attribute 0. The caller hides the pointer.
void ShowFileMessage(presentation::Display& p, std::string_view text);
// The first 8 characters of CurrentFileName in the status area, as text cells.
void ShowFileName(platform::Machine& m, const worksheet::Worksheet& ws);

// The numeric value of the aircraft-type file's first line; 0 when there is none.
double AircraftTypeLineValue(std::span<const std::uint8_t> file);
// The file that remembers the aircraft type.
inline constexpr std::string_view kAircraftTypeFileName = "actyp.nav";
// Start-up: sets AircraftType from "actyp.nav" (1 when there is no file).
void ReadAircraftTypeFile(platform::FileStore& files, worksheet::Worksheet& ws);
// Type command: replaces "actyp.nav" with AircraftType as one printed number. False when the
// file could not be written (the old one is then untouched).
[[nodiscard]] bool WriteAircraftTypeFile(platform::FileStore& files,
                                         const worksheet::Worksheet& ws);

}  // namespace korvel::files
