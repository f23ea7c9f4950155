// The introduction shown at start and the information page of the Info box: their texts,
// how the item lists are joined into running text, and the two screens.
#include "presentation/info_screens.h"

#include <array>
#include <cstdint>

#include "platform/font_service.h"
#include "platform/host_input.h"
#include "platform/mouse.h"
#include "platform/screen.h"
#include "presentation/plan_check.h"
#include "presentation/text.h"
#include "worksheet/calculations.h"
#include "worksheet/model.h"
#include "worksheet/totals.h"

namespace korvel::presentation {
namespace {

// "~" ends a paragraph; "~" alone leaves an empty line; "XXX" ends the list.
constexpr auto kIntroductionText = std::to_array<std::string_view>({
    // Paragraph 1: what Korvel is for.
    "     Welcome to Korvel, the aircraft navigation aid. Korvel helps you prepare the",
    "navigation plan of a cross-country flight: the check points of your route, the wind",
    "and the wind correction for every leg, the headings to fly, and the time and fuel",
    "that each leg takes, all worked out for you without a hand-held flight computer.~",
    "~",
    // Paragraph 2: the developers, and where suggestions go.
    "     A note on Korvel's developers: Korvel is written and looked after by its",
    "developers, and it can only get better with the ideas of the pilots who use it.",
    "If you find a mistake, miss a feature, or know how planning could be made easier,",
    "please tell us through the project's issue tracker. Your reports and suggestions",
    "are the best support you can give, and each one helps to make Korvel a better",
    "companion for your flight planning. Thank you for your support.~",
    "~",
    // Paragraph 3: the tools and the book.
    "     Korvel is written in C++20. It shows its screen through SDL2 and draws its text",
    "in bitmap fonts made with FreeType from Liberation Sans and Liberation Serif",
    "(SIL Open Font License 1.1). The altitude formulas follow the International",
    "Standard Atmosphere (ICAO Doc 7488), and the wind triangle is solved the way the",
    "FAA's Pilot's Handbook of Aeronautical Knowledge (FAA-H-8083-25) teaches it.",
    "The handbook is well worth reading alongside this program; it is available free",
    "of charge from the FAA.~",
    "~",
    "Press any key when you are ready to begin.~",
    "XXX",
});

constexpr auto kInfoText = std::to_array<std::string_view>({
    // Paragraph 1: the developers, and where suggestions go.
    "     A note on Korvel's developers: Korvel is written and looked after by its",
    "developers. Tell us what works and what does not: send suggestions, questions and",
    "reports of anything that looks wrong",
    "through the project's issue tracker;",
    "we will be glad to hear from you.~",
    "~",
    // Paragraph 2: the aircraft with climb figures.
    "     The automatic time, fuel and distance to climb are available for the Cessna 152",
    "and 172 and the Piper Arrow III and Seminole: choose the type with the Type box and",
    "start the first check point's name with \"/\" and the field elevation. The figures are",
    "typical: check them, and the manufacturer's climb settings, in your",
    "handbook. More aircraft may follow; others",
    "can use everything but the climb.~",
    "~",
    // Paragraph 3: the documentation, the keys, the right button, and how to quit.
    "     Please read the documentation that comes with Korvel (the README file) before",
    "you plan a flight with it. A few hints: the arrow keys and Tab move a yellow cursor;",
    "type a value or press Enter to edit the cell under it. Ctrl+S saves, Ctrl+O loads,",
    "Ctrl+P prints, F1 shows this page, Ctrl+Z undoes and Ctrl+Y redoes; F2 switches to a "
    "dim night palette for a dark cockpit and back. The right button alone on a computed value (or",
    "? on it) shows how it was worked out; on the Print box it makes the kneeboard log,",
    "NAME-kneeboard.pdf, after asking for the fuel reserve. To leave, press both mouse",
    "buttons together on the Quit box; one button alone does nothing there.~",
    "~",
    // Paragraph 4: thanks and the version.
    "Our thanks go to everyone who helped us with the formulas",
    "and with the testing of Korvel.",
    "Version 1.0, 22 December 2026.~",
    "~",
    "Press W for the plan check of this worksheet, any other key to return to it.~",
    "XXX",
});

// Waits for a key or a button, and for that button to be let go, so the click that ends a
// page does not reach the worksheet. The click that opened the page is let go first, or the
// page would close as soon as it is drawn. Returns the key, empty for a click.
std::string WaitForKeyOrClick(Display& p) {
  platform::WaitButtonsUp(p.mouse, p.machine.host);
  std::string key;
  while (!platform::EitherButtonDown(p.mouse, p.machine.host) &&
         (key = platform::PollKey(p.machine)).empty()) {
  }
  platform::WaitButtonsUp(p.mouse, p.machine.host);
  return key;
}

// The introduction's page fades through attribute 14.
void SetIntroColour(Display& p, std::int16_t g, std::int16_t b) {
  platform::SetPaletteRGB(p.machine, 14, g, g, b);
}

}  // namespace

std::string JoinText(std::span<const std::string_view> items) {
  std::string t;
  for (std::string_view s : items) {
    if (s == "XXX") break;
    if (!t.empty() && t.back() == '~') {
      t += s;
    } else {
      t += ' ';
      t += s;
    }
  }
  for (char& ch : t) {
    if (ch == '~') ch = presentation::CarriageReturn[0];
  }
  return t;
}

std::span<const std::string_view> IntroductionText() { return kIntroductionText; }
std::span<const std::string_view> InfoText() { return kInfoText; }

void ShowIntroduction(Display& p) {
  SetPen(p, 550, 460);
  SetTextColor(p, 15);
  SelectFace(p, 1, 12);
  DrawTextAtPen(p, "Standby...");

  // The page is drawn in a dim grey and then faded up, so it appears all at once.
  SetTextColor(p, 14);
  SetIntroColour(p, 20, 20);
  SelectFace(p, 2, 12);
  SetPen(p, 10, 105);
  DrawWrappedText(p, JoinText(IntroductionText()));

  SetPen(p, 550, 460);
  SetTextColor(p, 0);
  SelectFace(p, 1, 12);
  DrawTextAtPen(p, "Standby...");

  SetTextColor(p, 11);
  SetPen(p, 10, 55);
  SelectFace(p, 2, 24);
  DrawCentredText(p, "Korvel - An Introduction");

  platform::MouseShow(p.mouse, p.machine.host);
  std::int16_t b = 20;
  for (std::int16_t g = 20; g <= 63; ++g) {
    b = static_cast<std::int16_t>(b > 0 ? b - 1 : 0);
    SetIntroColour(p, g, b);
    platform::WaitSeconds(p.machine, 0.01f);
  }
  // Keys typed while the page was coming up do not count as "ready".
  while (!platform::PollKey(p.machine).empty()) {
  }
  while (platform::PollKey(p.machine).empty() &&
         !platform::EitherButtonDown(p.mouse, p.machine.host)) {
  }

  b = -1;
  for (std::int16_t g = 63; g >= 20; --g) {
    b = static_cast<std::int16_t>(b < 20 ? b + 1 : 20);
    SetIntroColour(p, g, b);
    platform::WaitSeconds(p.machine, 0.01f);
  }
  SetIntroColour(p, 20, 20);
  platform::MouseHide(p.mouse, p.machine.host);
  platform::ClearTextWindow(p.machine);
  platform::WaitSeconds(p.machine, 1.0f);
  platform::SetPaletteRGB(p.machine, 14, 63, 63, 0);
}

std::vector<std::string> PlanCheckPageLines(const std::vector<std::string>& warnings) {
  std::vector<std::string> lines;
  for (const std::string& w : warnings) lines.push_back(" " + platform::Cp437FromUtf8(w));
  if (lines.empty())
    lines.emplace_back(" The plan check finds nothing to warn of in this worksheet.");
  return lines;
}

void DrawPlanCheckPage(Display& p, const std::vector<std::string>& warnings) {
  platform::ClearTextWindow(p.machine);
  SetTextColor(p, 11);
  SelectFace(p, 2, 14);
  SetPen(p, 10, 55);
  DrawCentredText(p, "Plan check of this worksheet");
  SelectFace(p, 2, 12);
  platform::FontInfo info;
  platform::FontGetInfo(p.fonts, info);
  SetPen(p, 10, kPlanCheckTextY);
  // Each warning is its own paragraph of at most two lines. A worksheet can hold more than
  // the page shows: the page goes on while a warning and the four closing lines still fit
  // above the bottom row, and says how many are left out rather than draw over the edge.
  const double last = platform::kScreenHeight - 1 - 6.0 * info.pixelHeight;
  const std::vector<std::string> lines = PlanCheckPageLines(warnings);
  std::size_t shown = 0;
  for (; shown < lines.size() && p.text.PenY <= last; ++shown) DrawWrappedText(p, lines[shown]);
  std::string closing(CarriageReturn);
  if (shown < lines.size()) {
    closing += " " + std::to_string(lines.size() - shown) +
               " more not shown here: korvel --check lists them all.";
    closing += CarriageReturn;
    closing += CarriageReturn;
  }
  closing += " Press any key or click to return to the worksheet.";
  DrawWrappedText(p, closing);
}

void ShowInfoPage(Display& p, const worksheet::Worksheet& ws) {
  platform::MouseHide(p.mouse, p.machine.host);
  platform::ClearTextWindow(p.machine);
  SelectFace(p, 2, 12);
  SetPen(p, 1, 54);
  SetTextColor(p, 11);
  DrawWrappedText(p, JoinText(InfoText()));
  platform::MouseShow(p.mouse, p.machine.host);

  const std::string key = WaitForKeyOrClick(p);
  if (key != "w" && key != "W") return;
  // The warnings are those of the worksheet worked out, as the caller leaves it afterwards,
  // even while calculation is off and the figures shown are older than the entries.
  worksheet::Worksheet worked = ws;
  worked.CalcMode = -1;
  worksheet::NoCellChanges unseen;
  worksheet::RecalcAll(unseen, worked);
  platform::MouseHide(p.mouse, p.machine.host);
  DrawPlanCheckPage(p, PlanWarnings(worked));
  platform::MouseShow(p.mouse, p.machine.host);
  WaitForKeyOrClick(p);
}

}  // namespace korvel::presentation
