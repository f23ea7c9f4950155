// The log as CSV: the texts the worksheet shows, taken from the cell display itself, so a
// spreadsheet gets exactly the digits the pilot sees and no more.
#include "app/log_csv.h"

#include <array>
#include <cstdint>
#include <vector>

#include "presentation/cell_display.h"
#include "worksheet/model.h"

namespace korvel::app {
namespace {

// Unicode of code page 437 characters 0..31 (the screen's symbols), 127, and 128..255.
constexpr std::array<char16_t, 32> kLowSymbols = {
    u' ',      u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC'};
constexpr char16_t kHouse = u'\u2302';
constexpr std::array<char16_t, 128> kHighHalf = {
    // 128..143
    u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u00E0', u'\u00E5', u'\u00E7',
    u'\u00EA', u'\u00EB', u'\u00E8', u'\u00EF', u'\u00EE', u'\u00EC', u'\u00C4', u'\u00C5',
    // 144..159
    u'\u00C9', u'\u00E6', u'\u00C6', u'\u00F4', u'\u00F6', u'\u00F2', u'\u00FB', u'\u00F9',
    u'\u00FF', u'\u00D6', u'\u00DC', u'\u00A2', u'\u00A3', u'\u00A5', u'\u20A7', u'\u0192',
    // 160..175
    u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA', u'\u00F1', u'\u00D1', u'\u00AA', u'\u00BA',
    u'\u00BF', u'\u2310', u'\u00AC', u'\u00BD', u'\u00BC', u'\u00A1', u'\u00AB', u'\u00BB',
    // 176..191
    u'\u2591', u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u2561', u'\u2562', u'\u2556',
    u'\u2555', u'\u2563', u'\u2551', u'\u2557', u'\u255D', u'\u255C', u'\u255B', u'\u2510',
    // 192..207
    u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C', u'\u255E', u'\u255F',
    u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u2567',
    // 208..223
    u'\u2568', u'\u2564', u'\u2565', u'\u2559', u'\u2558', u'\u2552', u'\u2553', u'\u256B',
    u'\u256A', u'\u2518', u'\u250C', u'\u2588', u'\u2584', u'\u258C', u'\u2590', u'\u2580',
    // 224..239
    u'\u03B1', u'\u00DF', u'\u0393', u'\u03C0', u'\u03A3', u'\u03C3', u'\u00B5', u'\u03C4',
    u'\u03A6', u'\u0398', u'\u03A9', u'\u03B4', u'\u221E', u'\u03C6', u'\u03B5', u'\u2229',
    // 240..255
    u'\u2261', u'\u00B1', u'\u2265', u'\u2264', u'\u2320', u'\u2321', u'\u00F7', u'\u2248',
    u'\u00B0', u'\u2219', u'\u00B7', u'\u221A', u'\u207F', u'\u00B2', u'\u25A0', u'\u00A0'};

void AppendUtf8(std::string& out, char16_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string TrimBlanks(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(' ');
  return std::string(s.substr(first, last - first + 1));
}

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

// The text cell (c, r) shows, without the blanks that place it in its box.
// Kept on purpose: values as the screen shows them, so -140.0 gal is "140.0 **".
std::string ShownText(const worksheet::Worksheet& ws, std::int16_t c, std::int16_t r) {
  const presentation::CellForm form = presentation::ComputeCellForm(c, r, ws.Cell(c, r));
  return Utf8FromCp437(TrimBlanks(form.text));
}

// A check point name as shown: the blanks that pad it to 50 characters are not part of it.
std::string ShownName(const worksheet::Worksheet& ws, int k) {
  std::string name = ws.Name(k);
  const auto last = name.find_last_not_of(' ');
  name.erase(last == std::string::npos ? 0 : last + 1);
  return Utf8FromCp437(name);
}

}  // namespace

std::string Utf8FromCp437(std::string_view text) {
  std::string out;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 128) {
      AppendUtf8(out, kHighHalf[c - 128]);
    } else if (c == 127) {
      AppendUtf8(out, kHouse);
    } else if (c < 32) {
      AppendUtf8(out, kLowSymbols[c]);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string LogCsv(const worksheet::Worksheet& ws) {
  std::string out;
  std::vector<std::string> header = {"LEG", "FROM", "TO"};
  for (std::string_view name : worksheet::kColumnNames) header.emplace_back(name);
  AppendRow(out, header);
  for (std::int16_t r = 1; r <= worksheet::kLegs; ++r) {
    std::vector<std::string> row = {std::to_string(r), ShownName(ws, r), ShownName(ws, r + 1)};
    for (std::int16_t c = worksheet::kIndAlt; c <= worksheet::kAltSet; ++c)
      row.push_back(ShownText(ws, c, r));
    AppendRow(out, row);
  }
  // Row 0 as the worksheet shows it: the total distance and time, and in the fuel columns
  // the fuel flow (gallons per hour) and the fuel on board at departure.
  std::vector<std::string> totals = {"TOTAL", "", ""};
  for (std::int16_t c = worksheet::kIndAlt; c <= worksheet::kAltSet; ++c) {
    const bool shown = c == worksheet::kLegDist || c == worksheet::kEte || c == worksheet::kFuel ||
                       c == worksheet::kFuelRem;
    totals.push_back(shown ? ShownText(ws, c, 0) : std::string());
  }
  AppendRow(out, totals);
  return out;
}

}  // namespace korvel::app
