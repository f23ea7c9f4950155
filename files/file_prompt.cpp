// The file name prompt: a one-line field right of the grid, filled with the last name.
#include "files/file_prompt.h"

#include "platform/cp437.h"
#include "platform/mouse.h"
#include "platform/screen.h"
#include "presentation/text.h"

namespace korvel::files {
namespace {

constexpr std::string_view kLabel = "Enter filename";
constexpr std::size_t kMaxNameLength = 8;
// "_" as the cursor, then character 29 to step back onto it.
constexpr std::string_view kCursor = "_\x1d";
// Blank the cursor cell and move the "_" back onto the dropped character.
constexpr std::string_view kRubOut = " \x1d\x1d_\x1d";

// A name holds A..Z, 0..9 and ! # $ ' ( ) -: the characters "!" to "Z" less the ones that
// have a meaning in file names or commands.
bool IsNameCharacter(unsigned char c) {
  if (c < '!' || c > 'Z') return false;
  return std::string_view("\"%&*+,./:;<=>?@").find(static_cast<char>(c)) == std::string_view::npos;
}

}  // namespace

namespace {

// What a prompt at the message place takes: its label, the longest text, and the keys.
struct FieldRules {
  std::string_view label;
  std::size_t maxLength;
  bool upperCase;
  bool (*accepts)(unsigned char c);
};

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The field at text row 10, column 71, filled with `initial` and ended by Enter or a click
// (the field as it stands) or Escape (nullopt), with the label at the message place.
std::optional<std::string> PromptField(presentation::Display& p, const FieldRules& rules,
                                       std::string buffer) {
  using namespace presentation;
  platform::WaitButtonsUp(p.mouse, p.machine.host);
  // The name and its cursor: nine cells from text row 10, column 71.
  const platform::EditingField field(p.machine.host,
                                     {platform::FieldKind::kText, 560, 144, 72, 16});
  platform::MouseHide(p.mouse, p.machine.host);
  SelectFace(p, 1, 10);
  SetTextColor(p, 10);
  SetPen(p, 552, 120);
  DrawTextAtPen(p, rules.label);

  platform::SetPrintColor(p.machine, 15);
  platform::LocateCursor(p.machine, 10, 71);
  platform::PrintText(p.machine, buffer, false);
  platform::PrintText(p.machine, kCursor, false);

  std::optional<std::string> result;
  for (;;) {
    std::string k = platform::PollKey(p.machine);
    if (rules.upperCase) k = platform::UpperAscii(k);
    std::int16_t row = 0, column = 0, left = 0, right = 0;
    platform::MouseStatus(p.mouse, p.machine.host, row, column, left, right);
    // A click accepts the field as it stands, whatever key came with it.
    const bool clicked = left != 0 || right != 0;
    if (k.empty() && !clicked) continue;
    platform::WaitButtonsUp(p.mouse, p.machine.host);
    if (clicked || k == "\r") {
      result = buffer;
      break;
    }
    if (k == "\b") {
      if (!buffer.empty()) {
        buffer.pop_back();
        platform::PrintText(p.machine, kRubOut, false);
      }
      continue;
    }
    if (k == "\x1b") break;
    // Keys of two characters (character 0 and a scan code) are never part of a field.
    if (k.size() != 1 || !rules.accepts(static_cast<unsigned char>(k[0])) ||
        buffer.size() >= rules.maxLength) {
      continue;
    }
    buffer += k;
    platform::PrintText(p.machine, k, false);
    platform::PrintText(p.machine, kCursor, false);
  }

  SetTextColor(p, 0);
  SetPen(p, 552, 120);
  DrawTextAtPen(p, rules.label);
  platform::SetPrintColor(p.machine, 10);
  platform::LocateCursor(p.machine, 10, 71);
  platform::PrintText(p.machine, std::string(9, ' '), false);
  platform::MouseShow(p.mouse, p.machine.host);
  return result;
}

}  // namespace

std::string PromptFileName(presentation::Display& p, worksheet::Worksheet& ws) {
  const std::optional<std::string> name =
      PromptField(p, {kLabel, kMaxNameLength, true, IsNameCharacter}, ws.CurrentFileName);
  if (!name) return {};
  ConfirmFileName(ws, *name);
  return *name;
}

std::optional<int> PromptMinutes(presentation::Display& p, std::string_view label, int initial,
                                 int maxMinutes) {
  const std::optional<std::string> typed =
      PromptField(p, {label, 3, false, IsDigit}, std::to_string(initial));
  if (!typed || typed->empty()) return std::nullopt;
  const int minutes = std::stoi(*typed);
  return minutes <= maxMinutes ? std::optional<int>(minutes) : std::nullopt;
}

std::optional<std::string> ConfirmableFileName(std::string_view typed) {
  const std::string name = platform::UpperAscii(typed);
  if (name.empty() || name.size() > kMaxNameLength) return std::nullopt;
  for (char c : name) {
    if (!IsNameCharacter(static_cast<unsigned char>(c))) return std::nullopt;
  }
  return name;
}

// Kept on purpose: Enter on an empty field empties the name; Escape keeps it. "CLEAR" empties
// the remembered name; the command still goes on with "CLEAR".
void ConfirmFileName(worksheet::Worksheet& ws, const std::string& name) {
  ws.CurrentFileName = name == "CLEAR" ? std::string() : name;
}

}  // namespace korvel::files
