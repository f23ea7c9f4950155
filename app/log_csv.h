// The navigation log for spreadsheets and scripts: CSV (RFC 4180) with a header naming every
// column and its unit, a row for each leg and the totals row; and one JSON object for each
// worksheet. Both give plain numbers: the value the worksheet shows, rounded as it shows it,
// with its sign and without the screen's units or marks; a leg the wind will not let the
// aircraft fly has no correction angle or heading, and says why in its note.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "worksheet/units.h"

namespace korvel::worksheet {
struct Worksheet;
}

namespace korvel::app {

// The header row (and, with `bom`, the UTF-8 byte-order mark before it), CR LF at the end,
// naming each column's unit in `units`: the worksheets of a run share them.
std::string LogCsvHeader(bool bom, const worksheet::Units& units);
// The 11 leg rows and the totals row of worksheet `name`, lines ending in CR LF, in the
// worksheet's units. A leg with nothing typed into it has empty fields, and so has a value
// with no figure in its unit (JSON: null).
std::string LogCsvRows(const worksheet::Worksheet& ws, std::string_view name);
// Worksheet `name` as one JSON object on one line: its inputs, computed values, totals, the
// plan check's `warnings`, and the unit of every number.
std::string LogJson(const worksheet::Worksheet& ws, std::string_view name,
                    const std::vector<std::string>& warnings);

}  // namespace korvel::app
