// The bitmap compressor: whatever it is given, zlib's own inflater reads back the same bytes.
#include "platform/deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>

namespace korvel {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::array<std::size_t, 3> kBitmapRepeats = {1, 64, 192};

Bytes Inflated(const Bytes& stream, std::size_t size, int& status) {
  Bytes out(size + 16);
  uLongf length = static_cast<uLongf>(out.size());
  status = uncompress(out.data(), &length, stream.data(), static_cast<uLong>(stream.size()));
  out.resize(length);
  return out;
}

Bytes Repeated(std::size_t length, std::uint8_t value) { return Bytes(length, value); }

Bytes RandomBytes(std::size_t length, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes b(length);
  for (auto& v : b) v = static_cast<std::uint8_t>(rng());
  return b;
}

// Rows of 64 bytes, each three times, sparse dots among blanks: a page as the print makes it.
Bytes PageLike(unsigned seed) {
  std::mt19937 rng(seed);
  Bytes b;
  for (int row = 0; row < 800; ++row) {
    Bytes line(64, 0);
    for (auto& v : line) v = rng() % 4 == 0 ? static_cast<std::uint8_t>(rng()) : 0;
    for (int k = 0; k < 3; ++k) b.insert(b.end(), line.begin(), line.end());
  }
  return b;
}

TEST(ZlibCompress, InflatesBackToTheSameBytes) {
  struct Case {
    std::string name;
    Bytes data;
  };
  std::vector<Case> cases = {
      {"empty", {}},
      {"one byte", {0xA5}},
      {"every byte value once", {}},
      {"random past adler's 5552-byte sums", RandomBytes(70000, 3)},
      {"adler's largest sums, not a whole number of 16 bytes", Repeated(70001, 0xFF)},
      {"a page of rows and blanks", PageLike(9)},
      {"a blank page", Repeated(64 * 2376, 0)},
  };
  for (int v = 0; v < 256; ++v) cases[2].data.push_back(static_cast<std::uint8_t>(v));
  // Runs at each edge of the length codes and of the longest match, after one other byte.
  for (std::size_t n : {2, 3, 4, 10, 11, 12, 257, 258, 259, 260, 261, 516, 517}) {
    Bytes b = {7};
    const Bytes run = Repeated(n, 0xFF);
    b.insert(b.end(), run.begin(), run.end());
    cases.push_back({"a run of " + std::to_string(n), b});
  }
  for (const Case& c : cases) {
    const Bytes stream = platform::ZlibCompress(c.data, kBitmapRepeats);
    int status = Z_DATA_ERROR;
    EXPECT_EQ(Inflated(stream, c.data.size(), status), c.data) << c.name;
    EXPECT_EQ(status, Z_OK) << c.name;
    EXPECT_EQ(platform::ZlibCompress(c.data, kBitmapRepeats), stream) << c.name << ": same bytes";
  }
}

TEST(ZlibCompress, RepeatsAtTheGivenDistancesOnlyAndWithinTheWindow) {
  // Given a random row repeated 40 times at 1,000 bytes apart, then a block repeated past
  // the 32 KiB window, When compressed with distances that include 0, one too far back to
  // be used and the row's own,
  const Bytes row = RandomBytes(1000, 11);
  Bytes data;
  for (int k = 0; k < 40; ++k) data.insert(data.end(), row.begin(), row.end());
  const std::array<std::size_t, 4> distances = {0, 40000, 1000, 32769};
  const Bytes stream = platform::ZlibCompress(data, distances);
  // Then it reads back the same, and the repeats made it small: one row of literals and
  // matches of 258 bytes for the rest.
  int status = Z_DATA_ERROR;
  EXPECT_EQ(Inflated(stream, data.size(), status), data);
  EXPECT_EQ(status, Z_OK);
  EXPECT_LT(stream.size(), 1600u);
  // And without a usable distance every byte stays a literal, still read back the same.
  const std::array<std::size_t, 2> none = {0, 50000};
  const Bytes plain = platform::ZlibCompress(data, none);
  EXPECT_EQ(Inflated(plain, data.size(), status), data);
  EXPECT_GT(plain.size(), data.size());
}

}  // namespace
TEST(ZlibCompress, TheSameStreamWhetherLiteralsAreToldEightBytesAtATimeOrOneByOne) {
  // Given data shorter than 32 KiB, where a distance of 32 KiB can never be used but keeps
  // every position within its reach, so that the search looks at each byte on its own
  Bytes planted = RandomBytes(30000, 5);
  for (std::size_t at = 200; at + 3 < planted.size(); at += 37) {
    // a repeat of exactly three bytes 64 back, beginning at every place in a word
    std::copy_n(planted.begin() + static_cast<std::ptrdiff_t>(at - 64), 3,
                planted.begin() + static_cast<std::ptrdiff_t>(at));
  }
  Bytes page = PageLike(3);
  page.resize(30000);
  for (const Bytes& data : {planted, page, RandomBytes(30000, 8), Repeated(30000, 0)}) {
    // When it is compressed with the bitmap's distances, with and without that one
    const std::array<std::size_t, 4> slow = {1, 64, 192, 32768};
    // Then the streams are the same byte for byte
    EXPECT_EQ(platform::ZlibCompress(data, kBitmapRepeats), platform::ZlibCompress(data, slow));
  }
}

}  // namespace korvel
