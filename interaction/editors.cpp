// The numeric editor in the status-area field, and the check point name editor in place.
#include "interaction/editors.h"

#include <string>
#include <string_view>

#include "platform/font_service.h"
#include "platform/mouse.h"
#include "platform/screen.h"
#include "presentation/cell_display.h"
#include "presentation/text.h"
#include "worksheet/model.h"
#include "worksheet/number_format.h"

namespace korvel::interaction {

namespace {

// The field: text row 8, columns 71..78; the cursor cell follows the text.
constexpr int kFieldRow = 8;
constexpr int kFieldColumn = 71;
constexpr std::size_t kFieldLength = 8;
constexpr int kLastTextColumn = 80;
constexpr int kFieldColour = 11;
constexpr int kCursorColour = 10;
constexpr std::string_view kCursorBlock("\xdb", 1);  // character 219: the full block
constexpr std::string_view kAltA("\0\x1e", 2);

// A name with its cursor fits the band up to the column line: at most this many pixels.
constexpr int kNameWidthLimit = 137;
constexpr char kNameCursor = '_';

int CursorColumn(const std::string& text) { return kFieldColumn + static_cast<int>(text.size()); }

// Writes `s` into text cell `column` of the field row. The row ends at column 80: a cell
// beyond it is not written, so a long initial text never wraps onto the worksheet.
void PutCell(platform::Machine& m, int column, std::string_view s) {
  if (column > kLastTextColumn) return;
  platform::LocateCursor(m, kFieldRow, column);
  platform::PrintText(m, s, false);
}

// Between the blinks the cursor cell shows the field's underscore inside the field, and a
// blank once the text fills the field and the cursor stands outside it.
std::string_view FieldFill(const std::string& text) {
  return text.size() < kFieldLength ? "_" : " ";
}

// Lets the click that opened the editor end: waits until no button is held and drops the
// keys typed until then (with the click, or while it was held). Keys and button changes come
// in the order they were made, so the keys drained before each poll of the buttons are the
// ones typed before the change that poll shows; a key typed after the release stays for the
// editor, however soon it follows. With the buttons already up and no key waiting this
// costs one key poll and one button poll.
// Kept on purpose: keys typed before the opening click is released are dropped.
void SettleInput(presentation::Display& p) {
  do {
    while (!platform::PollKey(p.machine).empty()) {
    }
  } while (platform::EitherButtonDown(p.mouse, p.machine.host));
}

// The key of one pass: a press of either button reads as Enter, and says so in `click`.
std::string NextKey(presentation::Display& p, bool& click) {
  click = platform::EitherButtonDown(p.mouse, p.machine.host);
  if (click) return std::string(presentation::CarriageReturn);
  return platform::PollKey(p.machine);
}

// A keyboard opening drops nothing: there is no click to let go of, and every key typed
// after the one that opened the editor belongs to it.
void Settle(presentation::Display& p, const EditOpening& opening) {
  if (opening.fromKeyboard) {
    WaitButtonsUp(p.mouse, p.machine.host);
  } else {
    SettleInput(p);
  }
}

}  // namespace

EditEnding EditNumber(presentation::Display& p, std::int16_t& propagateDown, float& value) {
  return EditNumber(p, propagateDown, value, worksheet::EntryRule{});
}

EditEnding EditNumber(presentation::Display& p, std::int16_t& propagateDown, float& value,
                      const worksheet::EntryRule& rule, const EditOpening& opening) {
  // The field and the cursor cell after it.
  const platform::EditingField field(
      p.machine.host, {platform::FieldKind::kNumber, (kFieldColumn - 1) * 8, (kFieldRow - 1) * 16,
                       (static_cast<int>(kFieldLength) + 1) * 8, 16});
  MouseHide(p.mouse, p.machine.host);
  platform::SetPrintColor(p.machine, kFieldColour);
  PutCell(p.machine, kFieldColumn, std::string(kFieldLength, '_'));

  std::string text = worksheet::TrimBlanks(worksheet::NumberText(value));
  if (text == "0" || !opening.firstKey.empty()) text.clear();
  // A text longer than the field is shown in full as far as the row goes (column 80).
  const bool pastField = text.size() > kFieldLength;
  PutCell(p.machine, kFieldColumn,
          std::string_view(text).substr(0, kLastTextColumn - kFieldColumn + 1));

  Settle(p, opening);

  // One second in the past, so that the cursor shows at once.
  float blinkClock =
      static_cast<float>(static_cast<double>(platform::ClockSeconds(p.machine)) - 1.0);
  bool blinkOn = false;
  propagateDown = 0;
  EditEnding ending = EditEnding::kEnter;
  // The key that opened the editor is its first key.
  std::string pending = opening.firstKey;

  for (;;) {
    bool click = false;
    std::string key = pending.empty() ? NextKey(p, click) : std::move(pending);
    pending.clear();

    const float now = platform::ClockSeconds(p.machine);
    if (static_cast<double>(now) - blinkClock > 0.5 || now < blinkClock) {
      blinkClock = now;
      blinkOn = !blinkOn;
      if (blinkOn) {
        platform::SetPrintColor(p.machine, kCursorColour);
        PutCell(p.machine, CursorColumn(text), kCursorBlock);
        platform::SetPrintColor(p.machine, kFieldColour);
      } else {
        PutCell(p.machine, CursorColumn(text), FieldFill(text));
      }
    }

    if (key.empty()) continue;

    PutCell(p.machine, CursorColumn(text), FieldFill(text));
    blinkOn = false;
    blinkClock = static_cast<float>(static_cast<double>(platform::ClockSeconds(p.machine)) - 1.0);

    ending = click ? EditEnding::kClick : EditEnding::kEnter;
    if (key == kAltA) {
      key = std::string(presentation::CarriageReturn);
      propagateDown = -1;
      ending = EditEnding::kAltA;
    }

    // A figure the column cannot hold is refused as a key is: the pilot types on.
    if (key == presentation::CarriageReturn && !worksheet::EntryMayEnd(rule, text)) {
      propagateDown = 0;
      continue;
    }
    if (key == presentation::CarriageReturn) {
      value = worksheet::ToSingle(worksheet::NumberValue(text));
      platform::LocateCursor(p.machine, kFieldRow, kFieldColumn, false);
      platform::PrintText(p.machine, std::string(kFieldLength, ' '), false);
      // What a long initial text wrote beyond the field goes too.
      if (pastField) PutCell(p.machine, kFieldColumn + static_cast<int>(kFieldLength), "  ");
      break;
    }
    if (key == "\b") {
      if (!text.empty()) {
        text.pop_back();
        PutCell(p.machine, CursorColumn(text), " ");
      }
      continue;
    }
    bool accept = false;
    if (key == "-") {
      accept = text.empty();
    } else if (key == ".") {
      accept = text.find('.') == std::string::npos && text.size() < kFieldLength;
    } else if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
      accept = text.size() < kFieldLength;
    }
    if (accept && worksheet::EntryCanBecome(rule, text + key)) {
      PutCell(p.machine, CursorColumn(text), key);
      text += key;
    }
  }

  MouseShow(p.mouse, p.machine.host);
  WaitButtonsUp(p.mouse, p.machine.host);
  // Kept on purpose: no cancel; an empty field stores the clear mark, which shows as 0.
  if (text.empty()) value = worksheet::ClearMark;
  return ending;
}

EditEnding EditName(presentation::Display& p, worksheet::Worksheet& ws, std::int16_t row,
                    const EditOpening& opening) {
  // There is no such name to edit.
  if (row < 1 || row > worksheet::kNames) return EditEnding::kEnter;
  // The name's band in the check point column.
  const platform::EditingField field(p.machine.host,
                                     {platform::FieldKind::kText, 11, 32 * row + 59, 140, 31});
  MouseHide(p.mouse, p.machine.host);

  std::string name = ws.Name(row);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  while (!name.empty() && name.back() == '\0') name.pop_back();
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (!opening.firstKey.empty()) name.clear();
  std::string working = name + kNameCursor;
  ws.SetName(row, working);
  presentation::ShowCell(p, ws, worksheet::kName, row, presentation::Ink::kDraw);

  Settle(p, opening);
  EditEnding ending = EditEnding::kEnter;
  std::string pending = opening.firstKey;

  for (;;) {
    bool click = false;
    const std::string key = pending.empty() ? NextKey(p, click) : std::move(pending);
    pending.clear();
    if (key.empty()) continue;
    if (key == presentation::CarriageReturn) {
      if (click) ending = EditEnding::kClick;
      break;
    }

    std::string changed;
    if (key == "\b") {
      if (working.size() == 1) continue;
      changed = working.substr(0, working.size() - 2) + kNameCursor;
    } else {
      // One printable character from the blank to "z"; two-character keys never qualify.
      if (key.size() != 1) continue;
      const auto ch = static_cast<unsigned char>(key[0]);
      if (ch < ' ' || ch > 'z') continue;
      if (working.size() >= worksheet::kNameLength) continue;
      if (platform::FontTextWidth(p.fonts, working + key) > kNameWidthLimit) continue;
      changed = working.substr(0, working.size() - 1) + key + kNameCursor;
    }
    presentation::ShowCell(p, ws, worksheet::kName, row, presentation::Ink::kErase);
    working = changed;
    ws.SetName(row, working);
    presentation::ShowCell(p, ws, worksheet::kName, row, presentation::Ink::kDraw);
  }

  presentation::ShowCell(p, ws, worksheet::kName, row, presentation::Ink::kErase);
  working.pop_back();
  ws.SetName(row, working);
  presentation::ShowCell(p, ws, worksheet::kName, row, presentation::Ink::kDraw);

  MouseShow(p.mouse, p.machine.host);
  WaitButtonsUp(p.mouse, p.machine.host);
  return ending;
}

}  // namespace korvel::interaction
