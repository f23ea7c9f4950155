// The log as CSV and JSON: each value in the form the worksheet stores and shows it (so a
// spreadsheet gets the digits the pilot sees and no more), as a plain number.
#include "app/log_csv.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/cp437.h"
#include "presentation/cell_display.h"
#include "presentation/plan_check.h"
#include "worksheet/model.h"
#include "worksheet/number_format.h"
#include "worksheet/units.h"

namespace korvel::app {
namespace {

// One field, quoted when it holds a comma, a double quote or a line end (quotes doubled).
std::string Field(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

void AppendRow(std::string& out, const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    out += Field(fields[i]);
  }
  out += "\r\n";
}

// The unit of each column, id order 1..22, as the header and the JSON name it.
constexpr std::array<std::string_view, 22> kColumnUnits = {
    "ft",  "deg true",     "kt",  "degF",        "kt", "deg true", "deg", "deg true",
    "deg", "deg magnetic", "deg", "deg compass", "nm", "nm",       "kt",  "h:mm",
    "gal", "gal",          "ft",  "ft",          "kt", "inHg"};
// The JSON names of the columns, id order 1..22.
constexpr std::array<std::string_view, 22> kJsonNames = {
    "ind_alt_ft",  "wind_dir_deg", "wind_vel_kt", "temp_f",      "tas_kt",      "tc_deg",
    "wca_deg",     "th_deg",       "mag_var_deg", "mh_deg",      "mag_dev_deg", "hdg_deg",
    "leg_dist_nm", "dist_rem_nm",  "est_gs_kt",   "ete",         "fuel_gal",    "fuel_rem_gal",
    "pres_alt_ft", "dens_alt_ft",  "cas_kt",      "alt_set_inhg"};

// A column's unit and JSON name in the units shown: the converted columns name theirs.
std::string_view Unit(std::int16_t c, const worksheet::Units& units) {
  if (worksheet::ShownConverted(c, units)) {
    switch (c) {
      case worksheet::kTemp:
        return "degC";
      case worksheet::kAltSet:
        return "hPa";
      default:
        return "L";
    }
  }
  return kColumnUnits[static_cast<std::size_t>(c - 1)];
}

std::string_view JsonName(std::int16_t c, const worksheet::Units& units) {
  if (worksheet::ShownConverted(c, units)) {
    switch (c) {
      case worksheet::kTemp:
        return "temp_c";
      case worksheet::kAltSet:
        return "alt_set_hpa";
      case worksheet::kFuel:
        return "fuel_l";
      default:
        return "fuel_rem_l";
    }
  }
  return kJsonNames[static_cast<std::size_t>(c - 1)];
}

bool Litres(const worksheet::Units& units) { return units.fuel == worksheet::FuelUnit::kLitres; }

// A number for JSON: a value without a figure in its unit is null.
std::string JsonNumber(const std::string& plain) { return plain.empty() ? "null" : plain; }

// A number's text without blanks and with a digit before its point (".5" is "0.5"), which
// both spreadsheets and JSON read.
std::string Plain(std::string_view text) {
  std::string s = worksheet::TrimBlanks(text);
  if (s.empty()) return "0";
  const bool negative = s[0] == '-';
  if (s[negative ? 1 : 0] == '.')
    s = (negative ? std::string("-0") : std::string("0")).append(s, negative ? 1 : 0);
  if (s == "-0" || s == "-0.0" || s == "-0.00") s.erase(0, 1);
  return s;
}

// The value of cell (c, r) as the worksheet shows it, as a plain number: rounded as the
// screen rounds it, but with its sign, and without the screen's padding, degree sign or the
// " **" of a negative fuel remaining.
// A value with no figure in the chosen unit is empty.
std::string PlainValue(const worksheet::Worksheet& ws, std::int16_t c, std::int16_t r) {
  using namespace worksheet;
  const float v = presentation::ComputeCellForm(c, r, ws.Cell(c, r), ws.units).stored;
  if (ShownConverted(c, ws.units)) {
    const std::optional<double> figure = ConvertedFigure(c, v, ws.units);
    if (!figure) return "";
    const float x = ToSingle(*figure);
    return Plain(c == kFuel || c == kFuelRem ? FormatNumber(x, 1) : NumberText(x));
  }
  switch (c) {
    case kFuel: {
      // The screen rounds the digits of the value to tenths.
      const float size = ToSingle(NumberValue(Digits(v)));
      std::string text(v < 0 ? "-" : "");
      text += FormatNumber(size, 1);
      return Plain(text);
    }
    case kFuelRem:
      return Plain(FormatNumber(v, 1));
    case kAltSet:
      return Plain(FormatNumber(v, 2));
    default:
      return Plain(NumberText(v));
  }
}

// The same for a leg's cell, where a leg that cannot be flown has no heading to give: its
// correction angle and headings are empty (JSON: null), its ground speed 0.
std::string LegValue(const worksheet::Worksheet& ws, std::int16_t c, std::int16_t r) {
  if (ws.CannotBeFlown(r) && worksheet::IsWindResult(c) && c != worksheet::kEstGs) return "";
  return PlainValue(ws, c, r);
}

// Why leg r shows no ground speed or heading; empty for a leg that can be flown.
std::string Note(const worksheet::Worksheet& ws, std::int16_t r) {
  return ws.CannotBeFlown(r) ? std::string(presentation::kCannotBeFlownReason) : "";
}

std::string TimeOf(const worksheet::Worksheet& ws, std::int16_t r) {
  const float v =
      presentation::ComputeCellForm(worksheet::kEte, r, ws.Cell(worksheet::kEte, r)).stored;
  return worksheet::TrimBlanks(worksheet::TimeText(v));
}

// The same time in whole minutes, rounded as the h:mm is (0:15 is 15), but never cut to the
// screen's two hour digits, for a spreadsheet to add.
std::string MinutesOf(const worksheet::Worksheet& ws, std::int16_t r) {
  const double v =
      presentation::ComputeCellForm(worksheet::kEte, r, ws.Cell(worksheet::kEte, r)).stored;
  const double whole = std::copysign(std::floor(std::fabs(v) + 0.5), v);
  return Plain(worksheet::NumberText(worksheet::ToSingle(whole)));
}

// A check point name as shown: the blanks that pad it to 50 characters are not part of it.
std::string ShownName(const worksheet::Worksheet& ws, int k) {
  std::string name = ws.Name(k);
  const auto last = name.find_last_not_of(' ');
  name.erase(last == std::string::npos ? 0 : last + 1);
  return platform::Utf8FromCp437Text(name);
}

// The fuel of all legs together, in the tenths the legs show.
std::string TotalFuel(const worksheet::Worksheet& ws) {
  double total = 0;
  for (std::int16_t r = 1; r <= worksheet::kLegs; ++r)
    total += worksheet::NumberValue(PlainValue(ws, worksheet::kFuel, r));
  return Plain(worksheet::FormatNumber(worksheet::ToSingle(total), 1));
}

std::string JsonString(std::string_view s) {
  std::string out = "\"";
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

}  // namespace

std::string LogCsvHeader(bool bom, const worksheet::Units& units) {
  std::string out = bom ? "\xEF\xBB\xBF" : "";
  std::vector<std::string> header = {"WORKSHEET", "LEG", "FROM", "TO"};
  for (std::int16_t c = worksheet::kIndAlt; c <= worksheet::kAltSet; ++c) {
    header.push_back(std::string(worksheet::kColumnNames[static_cast<std::size_t>(c - 1)]) + " [" +
                     std::string(Unit(c, units)) + "]");
    // The time as the pilot reads it, then as a number a spreadsheet can add.
    if (c == worksheet::kEte) header.emplace_back("ETE [min]");
  }
  header.emplace_back(Litres(units) ? "FUEL FLOW [L/h]" : "FUEL FLOW [gal/h]");
  header.emplace_back(Litres(units) ? "FUEL ON BOARD [L]" : "FUEL ON BOARD [gal]");
  header.emplace_back("NOTE");
  AppendRow(out, header);
  return out;
}

std::string LogCsvRows(const worksheet::Worksheet& ws, std::string_view name) {
  using namespace worksheet;
  std::string out;
  const std::string sheet = platform::Utf8FromCp437Text(name);
  for (std::int16_t r = 1; r <= worksheet::kLegs; ++r) {
    std::vector<std::string> row = {sheet, std::to_string(r), ShownName(ws, r),
                                    ShownName(ws, r + 1)};
    const bool used = presentation::LegHasEntries(ws, r);
    for (std::int16_t c = kIndAlt; c <= kAltSet; ++c) {
      if (c == kEte) {
        row.push_back(used ? TimeOf(ws, r) : "");
        row.push_back(used ? MinutesOf(ws, r) : "");
      } else {
        row.push_back(used ? LegValue(ws, c, r) : "");
      }
    }
    row.insert(row.end(), {"", "", Note(ws, r)});
    AppendRow(out, row);
  }
  // The totals: distance, time and fuel of all legs; then the two figures of the whole
  // flight, the fuel flow and the fuel on board, in columns of their own.
  std::vector<std::string> totals = {sheet, "TOTAL", "", ""};
  for (std::int16_t c = kIndAlt; c <= kAltSet; ++c) {
    if (c == kEte) {
      totals.push_back(TimeOf(ws, 0));
      totals.push_back(MinutesOf(ws, 0));
    } else if (c == kLegDist) {
      totals.push_back(PlainValue(ws, kLegDist, 0));
    } else if (c == kFuel) {
      totals.push_back(TotalFuel(ws));
    } else {
      totals.emplace_back();
    }
  }
  totals.push_back(PlainValue(ws, kFuel, 0));
  totals.push_back(PlainValue(ws, kFuelRem, 0));
  totals.emplace_back();
  AppendRow(out, totals);
  return out;
}

std::string LogJson(const worksheet::Worksheet& ws, std::string_view name,
                    const std::vector<std::string>& warnings) {
  using namespace worksheet;
  std::string j = "{\"worksheet\":" + JsonString(platform::Utf8FromCp437Text(name));
  j += ",\"aircraft_type\":" + std::to_string(ws.AircraftType);
  const bool litres = Litres(ws.units);
  const std::string flowKey = litres ? "fuel_flow_lph" : "fuel_flow_gph";
  const std::string onBoardKey = litres ? "fuel_on_board_l" : "fuel_on_board_gal";
  j += ",\"" + flowKey + "\":" + JsonNumber(PlainValue(ws, kFuel, 0));
  j += ",\"" + onBoardKey + "\":" + JsonNumber(PlainValue(ws, kFuelRem, 0));
  j += ",\"legs\":[";
  for (std::int16_t r = 1; r <= worksheet::kLegs; ++r) {
    if (r > 1) j += ',';
    j += "{\"leg\":" + std::to_string(r) + ",\"from\":" + JsonString(ShownName(ws, r)) +
         ",\"to\":" + JsonString(ShownName(ws, r + 1));
    const bool used = presentation::LegHasEntries(ws, r);
    j += std::string(",\"used\":") + (used ? "true" : "false");
    for (std::int16_t c = kIndAlt; c <= kAltSet; ++c) {
      const std::string key(JsonName(c, ws.units));
      if (c == kEte) {
        j += ",\"ete\":" + (used ? JsonString(TimeOf(ws, r)) : "null");
        j += ",\"ete_min\":" + (used ? MinutesOf(ws, r) : "null");
      } else {
        j += ",\"" + key + "\":" + (used ? JsonNumber(LegValue(ws, c, r)) : "null");
      }
    }
    const std::string note = Note(ws, r);
    j += ",\"note\":" + (note.empty() ? std::string("null") : JsonString(note));
    j += '}';
  }
  j += "],\"totals\":{\"leg_dist_nm\":" + PlainValue(ws, kLegDist, 0) +
       ",\"ete\":" + JsonString(TimeOf(ws, 0)) + ",\"ete_min\":" + MinutesOf(ws, 0) + ",\"" +
       std::string(JsonName(kFuel, ws.units)) + "\":" + TotalFuel(ws) + "}";
  j += ",\"warnings\":[";
  for (std::size_t i = 0; i < warnings.size(); ++i) {
    if (i > 0) j += ',';
    j += JsonString(warnings[i]);
  }
  j += "],\"units\":{";
  for (std::int16_t c = kIndAlt; c <= kAltSet; ++c) {
    j += std::string(c > kIndAlt ? "," : "") + "\"" + std::string(JsonName(c, ws.units)) + "\":\"" +
         std::string(Unit(c, ws.units)) + "\"";
  }
  j += ",\"ete_min\":\"min\",\"" + flowKey + "\":\"" + (litres ? "L/h" : "gal/h") + "\",\"" +
       onBoardKey + "\":\"" + (litres ? "L" : "gal") + "\"}}";
  return j;
}

}  // namespace korvel::app
