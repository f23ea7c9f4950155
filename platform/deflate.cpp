// Deflate with the fixed Huffman codes and a few fixed match distances, in a zlib frame.
#include "platform/deflate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

namespace korvel::platform {
namespace {

constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 258;
constexpr std::size_t kWindow = 32768;

// Lengths 3..258 as length codes 257..285: the first length of each code and its extra bits.
constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                       15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                       67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Distances 1..32768 as distance codes 0..29.
constexpr std::array<std::uint16_t, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistanceExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                         4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                         9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Bits go out from each byte's lowest bit up; Huffman codes go out from their highest bit.
class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  // `count` is at most 16.
  void Bits(std::uint32_t value, int count) {
    buffer_ |= static_cast<std::uint64_t>(value) << filled_;
    filled_ += count;
    if (filled_ >= 32) {
      for (int k = 0; k < 4; ++k) out_.push_back(static_cast<std::uint8_t>(buffer_ >> (8 * k)));
      buffer_ >>= 32;
      filled_ -= 32;
    }
  }
  // Out with what is left, the last byte filled up with 0 bits.
  void Flush() {
    for (; filled_ > 0; filled_ -= 8) {
      out_.push_back(static_cast<std::uint8_t>(buffer_));
      buffer_ >>= 8;
    }
    filled_ = 0;
  }

 private:
  std::vector<std::uint8_t>& out_;
  std::uint64_t buffer_ = 0;
  int filled_ = 0;
};

constexpr std::uint32_t Reversed(std::uint32_t code, int length) {
  std::uint32_t reversed = 0;
  for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
  return reversed;
}

// A Huffman code as it goes out: its bits reversed, and its length.
struct Code {
  std::uint16_t bits = 0;
  std::uint8_t length = 0;
};

// The fixed literal/length codes of symbols 0..287.
constexpr std::array<Code, 288> kSymbolCodes = [] {
  std::array<Code, 288> codes{};
  for (std::uint32_t s = 0; s < 288; ++s) {
    const auto [code, length] = s < 144   ? std::pair{0x30 + s, 8}
                                : s < 256 ? std::pair{0x190 + s - 144, 9}
                                : s < 280 ? std::pair{s - 256, 7}
                                          : std::pair{0xC0 + s - 280, 8};
    codes[s] = {static_cast<std::uint16_t>(Reversed(code, length)),
                static_cast<std::uint8_t>(length)};
  }
  return codes;
}();

void Symbol(BitWriter& bits, std::uint32_t symbol) {
  bits.Bits(kSymbolCodes[symbol].bits, kSymbolCodes[symbol].length);
}

// How many bytes from `here` on repeat those from `from` on, at most `most`.
std::size_t MatchLength(const std::uint8_t* from, const std::uint8_t* here, std::size_t most) {
  std::size_t length = 0;
  // Eight bytes at a time while they last; the first that differs ends the match.
  while (length + 8 <= most) {
    std::uint64_t a = 0, b = 0;
    std::memcpy(&a, from + length, 8);
    std::memcpy(&b, here + length, 8);
    if (a != b) {
      const std::uint64_t differ = a ^ b;
      return length + static_cast<std::size_t>(std::endian::native == std::endian::little
                                                   ? std::countr_zero(differ) / 8
                                                   : std::countl_zero(differ) / 8);
    }
    length += 8;
  }
  while (length < most && from[length] == here[length]) ++length;
  return length;
}

// The length code (0..28) of each match length 3..258: the last whose first length is not
// above it.
constexpr std::array<std::uint8_t, kMaxMatch + 1> kLengthCodes = [] {
  std::array<std::uint8_t, kMaxMatch + 1> codes{};
  std::size_t code = 0;
  for (std::size_t length = kMinMatch; length <= kMaxMatch; ++length) {
    while (code + 1 < kLengthBase.size() && kLengthBase[code + 1] <= length) ++code;
    codes[length] = static_cast<std::uint8_t>(code);
  }
  return codes;
}();

// The distance code (0..29) of a distance 1..32768: the last whose first distance is not
// above it. Past the first four, each power of two holds two codes.
constexpr std::uint32_t DistanceCode(std::size_t distance) {
  const auto v = static_cast<std::uint32_t>(distance - 1);
  if (v < 4) return v;
  const auto n = static_cast<std::uint32_t>(std::bit_width(v) - 1);
  return 2 * n + ((v >> (n - 1)) & 1u);
}

// The distance codes as they go out: five bits, highest first.
constexpr std::array<std::uint8_t, 30> kDistanceCodeBits = [] {
  std::array<std::uint8_t, 30> bits{};
  for (std::uint32_t code = 0; code < bits.size(); ++code)
    bits[code] = static_cast<std::uint8_t>(Reversed(code, 5));
  return bits;
}();

void Match(BitWriter& bits, std::size_t length, std::size_t distance) {
  const std::size_t lengthCode = kLengthCodes[length];
  Symbol(bits, static_cast<std::uint32_t>(257 + lengthCode));
  bits.Bits(static_cast<std::uint32_t>(length - kLengthBase[lengthCode]), kLengthExtra[lengthCode]);
  const std::uint32_t code = DistanceCode(distance);
  bits.Bits(kDistanceCodeBits[code], 5);
  bits.Bits(static_cast<std::uint32_t>(distance - kDistanceBase[code]), kDistanceExtra[code]);
}

// Every distance's code is the last whose first distance is not above it. The code only grows
// with the distance, so the first and the last distance of each code's range tell it for all
// of them (a check of every distance takes more steps than compilers allow a constant).
static_assert([] {
  for (std::size_t code = 0; code < kDistanceBase.size(); ++code) {
    const std::size_t first = kDistanceBase[code];
    const std::size_t last =
        code + 1 < kDistanceBase.size() ? kDistanceBase[code + 1] - 1u : kWindow;
    if (first > last || DistanceCode(first) != code || DistanceCode(last) != code) return false;
  }
  return DistanceCode(kWindow) + 1 == kDistanceBase.size();
}());

// How many positions from `at` on (at most six) begin no repeat of three bytes at any of
// `distances`, so that each can only be a literal: the bytes are compared eight at a time
// with those at each distance back, as the search would compare them one by one. 0 where
// that cannot be told so (near either end of `data`, or on a big-endian machine).
std::size_t LiteralsAhead(std::span<const std::uint8_t> data, std::size_t at,
                          std::span<const std::size_t> distances, std::size_t farthest) {
  if constexpr (std::endian::native != std::endian::little) return 0;
  if (at < farthest || at + 8 > data.size()) return 0;
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu, kHigh = 0x8080808080808080u;
  std::uint64_t here = 0;
  std::memcpy(&here, data.data() + at, 8);
  std::uint64_t repeats = 0;  // the high bit of byte k: a repeat of three begins at at + k
  for (std::size_t distance : distances) {
    if (distance == 0 || distance > kWindow) continue;
    std::uint64_t back = 0;
    std::memcpy(&back, data.data() + at - distance, 8);
    const std::uint64_t differ = here ^ back;
    const std::uint64_t equal = ~(((differ & kLow7) + kLow7) | differ) & kHigh;
    repeats |= equal & (equal >> 8) & (equal >> 16);
  }
  // Bytes 6 and 7 are not told: their three bytes reach past the eight.
  return static_cast<std::size_t>(std::countr_zero(repeats | (std::uint64_t{1} << 55)) / 8);
}

std::uint32_t Adler32(std::span<const std::uint8_t> data) {
  std::uint32_t a = 1, b = 0;
  // 5552 bytes is the most that can be summed before the sums must be reduced.
  for (std::size_t at = 0; at < data.size();) {
    const std::size_t end = std::min(data.size(), at + 5552);
    // Sixteen bytes at a time: after them `b` has gained sixteen times `a` and each byte
    // once for every step still to come, and `a` their sum, the very sums the bytes one by
    // one would make, with no step depending on the one before.
    for (; at + 16 <= end; at += 16) {
      std::uint32_t sum = 0, weighted = 0;
      for (std::uint32_t k = 0; k < 16; ++k) {
        sum += data[at + k];
        weighted += (16 - k) * data[at + k];
      }
      b += 16 * a + weighted;
      a += sum;
    }
    for (; at < end; ++at) {
      a += data[at];
      b += a;
    }
    a %= 65521;
    b %= 65521;
  }
  return (b << 16) | a;
}

}  // namespace

std::vector<std::uint8_t> ZlibCompress(std::span<const std::uint8_t> data,
                                       std::span<const std::size_t> distances) {
  std::vector<std::uint8_t> out = {0x78, 0x01};  // deflate, 32 KiB window, fastest
  out.reserve(data.size() / 4 + 64);
  BitWriter bits(out);
  bits.Bits(1, 1);  // the last block
  bits.Bits(1, 2);  // of the fixed codes
  const std::size_t n = data.size();
  std::size_t farthest = 0;
  for (std::size_t distance : distances) {
    if (distance <= kWindow) farthest = std::max(farthest, distance);
  }
  for (std::size_t at = 0; at < n;) {
    if (const std::size_t literals = LiteralsAhead(data, at, distances, farthest)) {
      for (std::size_t k = 0; k < literals; ++k) Symbol(bits, data[at + k]);
      at += literals;
      continue;
    }
    std::size_t bestLength = 0, bestDistance = 0;
    const std::size_t most = std::min(kMaxMatch, n - at);
    const std::uint8_t* here = data.data() + at;
    for (std::size_t distance : distances) {
      if (most < kMinMatch || bestLength == most) break;
      if (distance == 0 || distance > kWindow || distance > at) continue;
      const std::uint8_t* from = here - distance;
      // A repeat that differs where the best so far ends cannot be longer, and one shorter
      // than the shortest match is no match.
      if (from[bestLength] != here[bestLength] || std::memcmp(from, here, kMinMatch) != 0) {
        continue;
      }
      const std::size_t length = MatchLength(from, here, most);
      if (length > bestLength) {
        bestLength = length;
        bestDistance = distance;
      }
    }
    if (bestLength >= kMinMatch) {
      Match(bits, bestLength, bestDistance);
      at += bestLength;
    } else {
      Symbol(bits, data[at]);
      ++at;
    }
  }
  Symbol(bits, 256);  // the end of the block
  bits.Flush();
  const std::uint32_t check = Adler32(data);
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(check >> shift));
  return out;
}

}  // namespace korvel::platform
