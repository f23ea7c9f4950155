// Worksheet files (memory images of the names and the grid) and the aircraft-type file.
#include "files/worksheet_files.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "app/program.h"
#include "app/startup.h"
#include "files/file_prompt.h"
#include "interaction/mouse.h"
#include "platform/screen.h"
#include "presentation/text.h"
#include "presentation/worksheet_layout.h"
#include "worksheet/calculations.h"

namespace korvel::files {
namespace {

constexpr std::size_t kHeaderSize = 7;
constexpr std::string_view kAircraftTypeFileName = "actyp.nav";

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

std::uint16_t GetU16(std::span<const std::uint8_t> in, std::size_t at) {
  return static_cast<std::uint16_t>(in[at] | (in[at + 1] << 8));
}

// The shown worksheet name: always 8 cells, so a shorter name wipes a longer one.
void ShowCurrentFileName(Program& p) {
  platform::SetPrintColor(p, 14);
  platform::LocateCursor(p, 12, 71);
  platform::PrintText(p, (p.ws.CurrentFileName + std::string(8, ' ')).substr(0, 8), false);
}

// Reads both files of a worksheet and checks them; the images' data on success.
enum class LoadCheck { kOk, kNotFound, kBadFile };
struct LoadedImages {
  std::vector<std::uint8_t> names, grid;
};

LoadCheck ReadWorksheetImages(Program& p, const std::string& name, LoadedImages& out) {
  const auto cpName = p.files.Find(name + ".cp");
  const auto nvgName = p.files.Find(name + ".nvg");
  if (!cpName || !nvgName) return LoadCheck::kNotFound;
  const auto cp = p.files.Read(*cpName);
  const auto nvg = p.files.Read(*nvgName);
  if (!cp || !nvg) return LoadCheck::kBadFile;
  auto names = DecodeMemoryImage(*cp, kNameDataSize);
  auto grid = DecodeMemoryImage(*nvg, kGridDataSize);
  if (!names || !grid) return LoadCheck::kBadFile;
  out.names = std::move(*names);
  out.grid = std::move(*grid);
  return LoadCheck::kOk;
}

// Indicated altitude of a loaded leg: whole feet (halves to even), then the remainder of the
// division by 18001 with the sign of the value.
float ReduceIndicatedAltitude(float v) {
  if (!std::isfinite(v)) return v;
  const double whole = std::nearbyint(static_cast<double>(v));
  return static_cast<float>(std::fmod(whole, 18001.0));
}

bool GridIsFinite(const worksheet::Worksheet& ws) {
  for (float v : ws.WorksheetGrid) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodeMemoryImage(std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> out;
  out.reserve(kHeaderSize + data.size());
  out.push_back(kImageMarker);
  PutU16(out, 0);  // segment: never read back
  PutU16(out, 0);  // offset: never read back
  PutU16(out, static_cast<std::uint16_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::optional<std::vector<std::uint8_t>> DecodeMemoryImage(std::span<const std::uint8_t> file,
                                                           std::size_t capacity) {
  if (file.size() < kHeaderSize || file[0] != kImageMarker) return std::nullopt;
  const std::size_t length = GetU16(file, 5);
  if (length > capacity || file.size() - kHeaderSize < length) return std::nullopt;
  const auto data = file.subspan(kHeaderSize, length);
  return std::vector<std::uint8_t>(data.begin(), data.end());
}

std::vector<std::uint8_t> NameData(const worksheet::Worksheet& ws) {
  std::vector<std::uint8_t> out;
  out.reserve(kNameDataSize);
  for (const auto& name : ws.CheckpointNames) {
    for (char c : name) out.push_back(static_cast<std::uint8_t>(c));
  }
  return out;
}

std::vector<std::uint8_t> GridData(const worksheet::Worksheet& ws) {
  std::vector<std::uint8_t> out;
  out.reserve(kGridDataSize);
  for (float v : ws.WorksheetGrid) {
    const auto bits = std::bit_cast<std::uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) {
      out.push_back(static_cast<std::uint8_t>((bits >> shift) & 0xFF));
    }
  }
  return out;
}

void ApplyNameData(worksheet::Worksheet& ws, std::span<const std::uint8_t> data) {
  const std::size_t n = std::min(data.size(), kNameDataSize);
  for (std::size_t i = 0; i < n; ++i) {
    ws.CheckpointNames[i / worksheet::kNameLength][i % worksheet::kNameLength] =
        static_cast<char>(data[i]);
  }
}

void ApplyGridData(worksheet::Worksheet& ws, std::span<const std::uint8_t> data) {
  const std::size_t n = std::min(data.size(), kGridDataSize);
  // Byte by byte into each single's little-endian form, so a length that ends inside a
  // single replaces only its leading bytes, as a memory image does.
  for (std::size_t cell = 0; cell * 4 < n; ++cell) {
    auto bits = std::bit_cast<std::uint32_t>(ws.WorksheetGrid[cell]);
    for (std::size_t b = 0; b < 4 && cell * 4 + b < n; ++b) {
      const int shift = static_cast<int>(8 * b);
      bits = (bits & ~(0xFFu << shift)) | (static_cast<std::uint32_t>(data[cell * 4 + b]) << shift);
    }
    ws.WorksheetGrid[cell] = std::bit_cast<float>(bits);
  }
}

void ShowFileMessage(Program& p, std::string_view text) {
  presentation::SelectFace(p, 1, 10);
  presentation::SetTextColor(p, 11);
  presentation::SetPen(p, 560, 120);
  presentation::DrawTextAtPen(p, text);
  app::WaitSeconds(p, 2);
  presentation::SetTextColor(p, 0);
  presentation::SetPen(p, 560, 120);
  presentation::DrawTextAtPen(p, text);
}

void SaveWorksheet(Program& p) {
  const std::string name = PromptFileName(p);
  if (name.empty()) return;
  // The grid file is not written when the name file failed, so a failed Save never pairs a
  // new grid with old names.
  const bool saved = p.files.WriteReplace(name + ".cp", EncodeMemoryImage(NameData(p.ws))) &&
                     p.files.WriteReplace(name + ".nvg", EncodeMemoryImage(GridData(p.ws)));
  interaction::MouseHide(p);
  ShowFileMessage(p, saved ? "File saved" : "Not saved");
  ShowCurrentFileName(p);
  interaction::MouseShow(p);
}

void LoadWorksheet(Program& p) {
  const std::string name = PromptFileName(p);
  if (name.empty()) return;
  // Both files are read and checked, and the result built aside, before anything changes.
  LoadedImages images;
  LoadCheck check = ReadWorksheetImages(p, name, images);
  worksheet::Worksheet loaded = p.ws;
  if (check == LoadCheck::kOk) {
    ApplyNameData(loaded, images.names);
    ApplyGridData(loaded, images.grid);
    // No worksheet holds an infinity or a NaN; such a file is damaged.
    if (!GridIsFinite(loaded)) check = LoadCheck::kBadFile;
  }
  if (check != LoadCheck::kOk) {
    interaction::MouseHide(p);
    ShowFileMessage(p, check == LoadCheck::kNotFound ? "Not Found" : "Bad file");
    interaction::MouseShow(p);
    return;
  }
  p.ws.CheckpointNames = loaded.CheckpointNames;
  p.ws.WorksheetGrid = loaded.WorksheetGrid;

  interaction::MouseHide(p);
  platform::ClearTextWindow(p);
  presentation::DrawWorksheet(p);
  if (p.ws.AircraftType >= 1 && p.ws.AircraftType <= 4) {
    for (int r = 1; r <= 11; ++r) {
      float& alt = p.ws.Cell(worksheet::kIndAlt, r);
      alt = ReduceIndicatedAltitude(alt);
    }
  }
  worksheet::RecalcAll(p);
  ShowCurrentFileName(p);
  interaction::MouseShow(p);
}

double AircraftTypeLineValue(std::span<const std::uint8_t> file) {
  std::size_t i = 0;
  auto at = [&](std::size_t k) -> int { return k < file.size() ? file[k] : -1; };
  auto isDigit = [&](std::size_t k) { return at(k) >= '0' && at(k) <= '9'; };
  // The first line only; a line end stops the number as any other character does.
  while (at(i) == ' ' || at(i) == '\t') ++i;
  std::string text;
  bool negative = false;
  if (at(i) == '+' || at(i) == '-') {
    negative = at(i) == '-';
    ++i;
  }
  std::size_t digits = 0;
  while (isDigit(i)) text.push_back(static_cast<char>(file[i++])), ++digits;
  if (at(i) == '.') {
    text.push_back('.');
    ++i;
    while (isDigit(i)) text.push_back(static_cast<char>(file[i++])), ++digits;
  }
  if (digits == 0) return 0;
  bool negativeExponent = false;
  const int e = at(i);
  if (e == 'E' || e == 'e' || e == 'D' || e == 'd') {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (at(j) == '+' || at(j) == '-') {
      negativeExponent = at(j) == '-';
      exponent.push_back(static_cast<char>(file[j++]));
    }
    if (isDigit(j)) {
      while (isDigit(j)) exponent.push_back(static_cast<char>(file[j++]));
      text += exponent;
    }
  }
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    value = negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
  } else if (result.ec != std::errc()) {
    return 0;
  }
  return negative ? -value : value;
}

void ReadAircraftTypeFile(Program& p) {
  const auto name = p.files.Find(kAircraftTypeFileName);
  if (!name) {
    p.ws.AircraftType = 1;
    return;
  }
  // An unreadable file gives no number, like an empty one: the type stays as it is.
  const auto data = p.files.Read(*name);
  if (!data) return;
  const double v = AircraftTypeLineValue(*data);
  if (v > 0 && v < 5) p.ws.AircraftType = static_cast<std::int16_t>(v);
}

bool WriteAircraftTypeFile(Program& p) {
  const int type = p.ws.AircraftType;
  std::string line = type < 0 ? "-" : " ";
  line += std::to_string(type < 0 ? -type : type);
  line += " \r\n";
  const std::vector<std::uint8_t> bytes(line.begin(), line.end());
  return p.files.WriteReplace(kAircraftTypeFileName, bytes);
}

}  // namespace korvel::files
