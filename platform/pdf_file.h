// What the PDFs Korvel writes itself share (the print's pages, and the browser edition's
// vector page): numbers, strings and dates in PDF's own notation, stream objects, and the
// file around a list of numbered objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::platform::pdf {

// `v` with at most three decimals and no trailing zeros ("12.5", "0", never "-0").
std::string Number(double v);
// A literal string: the bytes, with ( ) and \ escaped.
std::string Literal(std::string_view bytes);
// A text string of printable ASCII for the document's information; other bytes become "?".
std::string InfoText(std::string_view text);
// "2000-01-01T00:00:00Z" as a date, "D:20000101000000Z", as a literal string.
std::string Date(std::string_view iso);
// A stream object: its dictionary holds the length and `extra` (entries, each led by a blank).
std::string Stream(std::string_view data, std::string_view extra);
// The whole file: `objects[i]` is object i + 1, the catalog is object 1 and the document's
// information object `info`; the same objects always give the same bytes.
std::vector<std::uint8_t> File(const std::vector<std::string>& objects, std::size_t info);

}  // namespace korvel::platform::pdf
