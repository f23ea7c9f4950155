// The navigation log as CSV (RFC 4180): a header row, a row for each leg with its check
// points and every column in the form the worksheet shows, then the totals row.
#pragma once

#include <string>
#include <string_view>

namespace korvel::worksheet {
struct Worksheet;
}

namespace korvel::app {

// The whole CSV text, lines ending in CR LF. Called by the --csv batch mode after the load.
std::string LogCsv(const worksheet::Worksheet& ws);
// Code page 437 text (names, the degree sign) as UTF-8.
std::string Utf8FromCp437(std::string_view text);

}  // namespace korvel::app
