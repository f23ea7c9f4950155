// A small compressor of Korvel's own for the bitmaps it writes into PDFs, so that printing
// needs no compression library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace korvel::platform {

// `data` as a zlib stream (RFC 1950) that any inflater reads back byte for byte: one
// deflate block with the fixed codes (RFC 1951), whose repeats are looked for only at the
// given `distances` back (each 1 to 32768; others are ignored). That is enough for a bitmap:
// its blank stretches repeat the byte before, its rows the rows above. The same input always
// gives the same bytes.
std::vector<std::uint8_t> ZlibCompress(std::span<const std::uint8_t> data,
                                       std::span<const std::size_t> distances);

}  // namespace korvel::platform
