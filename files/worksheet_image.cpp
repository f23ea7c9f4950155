// The byte forms of the worksheet files and the aircraft-type line: memory images of the
// names and the grid, read and written field by field. No screen or file access here.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "files/worksheet_files.h"
#include "worksheet/model.h"

namespace korvel::files {
namespace {

// The bits of a single and back. (memcpy rather than std::bit_cast, which not every C++
// library this program is built with has yet.)
std::uint32_t BitsOf(float v) {
  std::uint32_t bits = 0;
  static_assert(sizeof bits == sizeof v);
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}
float SingleOf(std::uint32_t bits) {
  float v = 0;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

std::uint16_t GetU16(std::span<const std::uint8_t> in, std::size_t at) {
  return static_cast<std::uint16_t>(in[at] | (in[at + 1] << 8));
}

}  // namespace

std::vector<std::uint8_t> EncodeMemoryImage(std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> out;
  out.reserve(kImageHeaderSize + data.size());
  out.push_back(kImageMarker);
  PutU16(out, 0);  // segment: never read back
  PutU16(out, 0);  // offset: never read back
  PutU16(out, static_cast<std::uint16_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

ImageFault CheckMemoryImage(std::span<const std::uint8_t> file, std::size_t capacity) {
  if (file.size() < kImageHeaderSize || file[0] != kImageMarker) return ImageFault::kNotAnImage;
  const std::size_t length = GetU16(file, 5);
  if (length > capacity) return ImageFault::kTooLong;
  if (file.size() - kImageHeaderSize < length) return ImageFault::kCutShort;
  return ImageFault::kNone;
}

std::size_t MemoryImageLength(std::span<const std::uint8_t> file) {
  return file.size() < kImageHeaderSize ? 0 : GetU16(file, 5);
}

std::optional<std::vector<std::uint8_t>> DecodeMemoryImage(std::span<const std::uint8_t> file,
                                                           std::size_t capacity) {
  if (CheckMemoryImage(file, capacity) != ImageFault::kNone) return std::nullopt;
  const auto data = file.subspan(kImageHeaderSize, GetU16(file, 5));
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
    const auto bits = BitsOf(v);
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
    auto bits = BitsOf(ws.WorksheetGrid[cell]);
    for (std::size_t b = 0; b < 4 && cell * 4 + b < n; ++b) {
      const int shift = static_cast<int>(8 * b);
      bits = (bits & ~(0xFFu << shift)) | (static_cast<std::uint32_t>(data[cell * 4 + b]) << shift);
    }
    ws.WorksheetGrid[cell] = SingleOf(bits);
  }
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
  // The text is digits, a point and an exponent only, which strtod reads whole in the "C"
  // locale (the program never sets another). (Not std::from_chars: not every C++ library
  // this program is built with reads doubles with it yet.) A result too large or too small
  // for a double becomes infinity or 0.
  errno = 0;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return 0;
  if (errno == ERANGE && (std::isinf(value) || value == 0.0)) {
    value = negativeExponent ? 0.0 : std::numeric_limits<double>::infinity();
  }
  return negative ? -value : value;
}

}  // namespace korvel::files
