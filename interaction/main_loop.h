// The event loop of the live worksheet and its command dispatch.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/settings.h"
#include "platform/file_store.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/printer.h"
#include "presentation/text.h"
#include "worksheet/model.h"

namespace korvel::interaction {

// Runs until Quit is clicked with both buttons. `settings` are the choices remembered between
// runs, which some commands change (the units, the kneeboard's reserve); each is written to
// the settings file at once.
void MainLoop(presentation::Display& p, platform::FileStore& store,
              platform::PrinterChannel& printer, worksheet::Worksheet& ws,
              files::Settings& settings);
// The whole worksheet recalculated on the screen with the pointer hidden; returns when both
// buttons are up, so the click that asked for it does not reach the worksheet.
void RecalcAllShown(presentation::Display& p, worksheet::Worksheet& ws);
// The Info box: the information page, then the worksheet drawn and recalculated again.
void ShowInfo(presentation::Display& p, worksheet::Worksheet& ws);
// The right button pressed alone: polls until it comes up, true when the left button stayed
// up all along. False as soon as the left button goes down too: that is a two-button press
// (Quit), and `left` and `right` are then the buttons as they are now, for the caller to act
// on. Called with the right button down and the left up.
bool RightClickAlone(platform::MouseState& mouse, platform::Host& host, std::int16_t& left,
                     std::int16_t& right);
// The status area: `label` (the item under the pointer) in two lines of 11 characters, the
// second for what does not fit on the first, broken at a blank, and the first 8 characters of
// CurrentFileName. Called by MainLoop when the pointer cell or what it says changes, and by
// the batch print to show what a click on Print shows.
void ShowStatus(platform::Machine& m, const worksheet::Worksheet& ws, std::string_view label);
// What the status area says with the pointer on cell (column, row) whose item is `label`:
// the label, or, on a wind result of a leg that cannot be flown, why it shows none.
std::string PointerStatus(const worksheet::Worksheet& ws, std::int16_t column, std::int16_t row,
                          std::string_view label);

}  // namespace korvel::interaction
