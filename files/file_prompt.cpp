// The file name prompt: a one-line field right of the grid, filled with the last name.
#include "files/file_prompt.h"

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

std::string UpperCase(std::string k) {
  for (char& c : k) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return k;
}

}  // namespace

std::string PromptFileName(presentation::Display& p, worksheet::Worksheet& ws) {
  using namespace presentation;
  platform::WaitButtonsUp(p);
  platform::MouseHide(p);
  SelectFace(p, 1, 10);
  SetTextColor(p, 10);
  SetPen(p, 552, 120);
  DrawTextAtPen(p, kLabel);

  std::string buffer = ws.CurrentFileName;
  platform::SetPrintColor(p, 15);
  platform::LocateCursor(p, 10, 71);
  platform::PrintText(p, buffer, false);
  platform::PrintText(p, kCursor, false);

  std::string result;
  for (;;) {
    std::string k = UpperCase(platform::PollKey(p));
    std::int16_t row = 0, column = 0, left = 0, right = 0;
    platform::MouseStatus(p, row, column, left, right);
    // A click accepts the field as it stands, whatever key came with it.
    const bool clicked = left != 0 || right != 0;
    if (k.empty() && !clicked) continue;
    platform::WaitButtonsUp(p);
    if (clicked || k == "\r") {
      result = buffer;
      ws.CurrentFileName = buffer;
      break;
    }
    if (k == "\b") {
      if (!buffer.empty()) {
        buffer.pop_back();
        platform::PrintText(p, kRubOut, false);
      }
      continue;
    }
    if (k == "\x1b") {
      result.clear();
      break;
    }
    // Keys of two characters (character 0 and a scan code) are never part of a name.
    if (k.size() != 1 || !IsNameCharacter(static_cast<unsigned char>(k[0])) ||
        buffer.size() >= kMaxNameLength) {
      continue;
    }
    buffer += k;
    platform::PrintText(p, k, false);
    platform::PrintText(p, kCursor, false);
  }

  SetTextColor(p, 0);
  SetPen(p, 552, 120);
  DrawTextAtPen(p, kLabel);
  platform::SetPrintColor(p, 10);
  platform::LocateCursor(p, 10, 71);
  platform::PrintText(p, std::string(9, ' '), false);
  platform::MouseShow(p);
  // Kept on purpose: Enter on an empty field empties the name; Escape (below) keeps it.
  // "CLEAR" empties the remembered name; the command still goes on with "CLEAR".
  if (ws.CurrentFileName == "CLEAR") ws.CurrentFileName.clear();
  return result;
}

std::optional<std::string> ConfirmableFileName(std::string_view typed) {
  const std::string name = UpperCase(std::string(typed));
  if (name.empty() || name.size() > kMaxNameLength) return std::nullopt;
  for (char c : name) {
    if (!IsNameCharacter(static_cast<unsigned char>(c))) return std::nullopt;
  }
  return name;
}

void ConfirmFileName(worksheet::Worksheet& ws, const std::string& name) {
  ws.CurrentFileName = name == "CLEAR" ? std::string() : name;
}

}  // namespace korvel::files
