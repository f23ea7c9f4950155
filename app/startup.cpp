// Start-up (device checks, fonts, palette, the title band and its fade), the run through the
// introduction, the worksheet and the main loop, and the farewell.
#include "app/startup.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "app/program.h"
#include "files/file_prompt.h"
#include "files/settings.h"
#include "files/worksheet_files.h"
#include "interaction/main_loop.h"
#include "platform/cp437.h"
#include "platform/font_service.h"
#include "platform/mouse.h"
#include "platform/screen.h"
#include "presentation/info_screens.h"
#include "presentation/text.h"
#include "presentation/worksheet_layout.h"
#include "worksheet/model.h"

namespace korvel::app {
namespace {

using presentation::CarriageReturn;

// The font files in registration order.
constexpr std::array<std::string_view, 2> FontFileList = {"HELVE.FON", "TMSRE.FON"};
constexpr std::string_view kFontLoadList = "N1/N2/N3/N4/N5/N6/N7/N8/N9/N10/N11/N12";

constexpr std::string_view kTitle = "Korvel";
constexpr std::string_view kSubtitle = "Aircraft Navigation Aid";
constexpr std::string_view kCredit1 = "VFR Route Planner";
constexpr std::string_view kCredit2 = "Version 1.0";
constexpr std::string_view kFarewell = "Press any key to end Korvel.";

void PrintLine(platform::Machine& m, std::string_view line) { platform::PrintText(m, line, true); }

// The sizes of each face, in the order fonts 1..6 and 7..12 hold them; SelectFace finds a
// size by its place in this list, so a file with other fonts would show other sizes.
constexpr std::array<std::uint16_t, 6> kFaceSizes = {8, 10, 12, 14, 18, 24};

// Why the fonts a file added cannot be the face the screens use; "" when they can.
std::string FaceFault(const platform::FontState& s, std::size_t first, std::size_t added) {
  bool ok = added == kFaceSizes.size();
  std::string sizes;
  for (std::size_t i = 0; i < added && first + i < s.registered.size(); ++i) {
    const std::uint16_t points = s.registered[first + i].points;
    if (i < kFaceSizes.size() && points != kFaceSizes[i]) ok = false;
    sizes += (i == 0 ? "" : ", ") + std::to_string(points);
  }
  if (ok) return "";
  return "holds " + std::to_string(added) + (added == 1 ? " font" : " fonts") + " (" + sizes +
         " points), not the six of 8, 10, 12, 14, 18, 24 points";
}

// The terminal's line about a font file, with the folders that were searched for it.
void ReportFontFile(platform::FileStore& files, platform::Host& host, std::string_view file,
                    std::string_view fault) {
  std::string folders;
  for (const std::string& f : files.FontFolders()) folders += (folders.empty() ? "" : ", ") + f;
  host.ErrorLine(std::string(file) + ": " + std::string(fault) +
                 " (folders searched: " + (folders.empty() ? "none" : folders) + ")");
}

[[noreturn]] void FontFailure(platform::Machine& m, std::string_view message,
                              std::string_view file) {
  platform::SetTextMode(m);
  platform::ClearScreen(m);
  PrintLine(m, std::string(message) + platform::UpperAscii(file));
  PrintLine(m, "Program execution is terminated.");
  PrintLine(m, "");
  throw platform::ProgramExit{kExitTrouble};
}

// One line of the title table: face and size (selected only when they change), colour,
// pen, text.
struct TitleText {
  std::int16_t face, size, colour, x, y;
  std::string_view text;
};
// The shadows (colour 2, which the palette has just made black) stand 5 pixels left of and
// below the text drawn over them; colour 16 draws as 15, white.
constexpr std::array<TitleText, 7> kTitleTexts = {{
    {1, 24, 2, 5, 10, kTitle},
    {1, 24, 16, 10, 5, kTitle},
    {1, 14, 2, 136, 20, kSubtitle},
    {1, 14, 10, 141, 15, kSubtitle},
    {2, 18, 2, 395, 19, kCredit1},
    {2, 18, 15, 400, 14, kCredit1},
    {2, 8, 12, 445, 0, kCredit2},
}};

void DrawTitle(presentation::Display& d) {
  platform::DrawLine(d.machine, 0, 46, 640, 46, 10);
  platform::DrawLine(d.machine, 0, 47, 640, 47, 10);
  std::int16_t face = 0;
  std::int16_t size = 0;
  for (const TitleText& t : kTitleTexts) {
    if (t.face != face || t.size != size) {
      presentation::SelectFace(d, t.face, t.size);
      face = t.face;
      size = t.size;
    }
    presentation::SetTextColor(d, t.colour);
    presentation::SetPen(d, t.x, t.y);
    presentation::DrawTextAtPen(d, t.text);
  }
}

// Ends the program with its message when there is no mouse or no graphics mode.
void CheckDevices(platform::Machine& m, const platform::MouseState& mouse) {
  if (platform::MousePresent(mouse) == 0) {
    platform::ClearScreen(m);
    PrintLine(m, "Sorry, due to the extensive role it plays in manipulating data on the screen,");
    PrintLine(m, "this program requires a Microsoft compatible mouse in order to run.");
    PrintLine(m, "");
    throw platform::ProgramExit{kExitTrouble};
  }
  if (!platform::SetGraphicsMode(m)) {
    platform::ClearScreen(m);
    PrintLine(m, "Sorry, due to the amount of information that is crammed on the screen, this");
    PrintLine(m, "program requires a VGA card and monitor in order to run.");
    PrintLine(m, "");
    throw platform::ProgramExit{kExitTrouble};
  }
}

// Registers the font files; fatal message when a font is missing or damaged.
void RegisterFonts(platform::Machine& m, platform::FontState& fonts, platform::FileStore& files) {
  platform::ClearScreen(m);
  platform::FontInit(fonts, 12, 12);
  for (std::string_view name : FontFileList) {
    // Read first, and asked for only when it could not be read: each look-up of a font
    // missing from a large worksheet folder tries every spelling of its name by case.
    const std::size_t first = fonts.registered.size();
    const std::int16_t added = platform::FontRegister(fonts, files, name);
    if (added == 0 && !files.FontExists(name)) {
      ReportFontFile(files, m.host, name, "not found");
      FontFailure(m, "A font file is missing: ", name);
    }
    const std::string fault =
        added == 0 ? fonts.registerFault : FaceFault(fonts, first, static_cast<std::size_t>(added));
    if (!fault.empty()) {
      ReportFontFile(files, m.host, name, "damaged font file: " + fault);
      FontFailure(m, "A font file is corrupted: ", name);
    }
  }
}

// The aircraft type (actyp.nav) and the other remembered choices (korvel.cfg: the units, the
// palette), read right after the fonts are registered.
void ReadRememberedChoices(platform::FileStore& store, platform::Machine& m,
                           worksheet::Worksheet& ws, files::Settings& settings) {
  files::ReadAircraftTypeFile(store, ws);
  settings = files::ReadSettingsFile(store);
  ws.units = files::SettingsUnits(settings);
  platform::SetNightPalette(m, files::SettingsNightPalette(settings));
}

}  // namespace

void Shutdown(Program& p) {
  platform::MouseHide(p.mouse, p.machine.host);
  platform::ClearTextWindow(p.machine);
  std::int16_t row = 0, column = 0, left = 0, right = 0;
  // The Quit click itself must not end the farewell: wait until it is released.
  do {
    platform::MouseStatus(p.mouse, p.machine.host, row, column, left, right);
  } while (left != 0 || right != 0);
  presentation::SelectFace(p.display, 2, 14);
  presentation::SetTextColor(p.display, 11);
  presentation::SetPen(p.display, 1, 54);
  presentation::DrawWrappedText(p.display, std::string(" ") + std::string(CarriageReturn) +
                                               std::string(CarriageReturn) +
                                               std::string(kFarewell));
  platform::MouseShow(p.mouse, p.machine.host);
  for (;;) {
    platform::MouseStatus(p.mouse, p.machine.host, row, column, left, right);
    if (left != 0 || right != 0) break;
    // Kept on purpose: a key left waiting since the main loop ends the farewell at once.
    if (!platform::PollKey(p.machine).empty()) break;
  }
  platform::MouseHide(p.mouse, p.machine.host);
  throw platform::ProgramExit{0};
}

void RunKorvel(Program& p, const std::string& firstWorksheet) {
  StartUp(p);
  presentation::ShowIntroduction(p.display);
  presentation::DrawWorksheet(p.display, p.ws);
  if (!firstWorksheet.empty()) {
    files::ConfirmFileName(p.ws, firstWorksheet);
    files::LoadNamedWorksheet(p.display, p.files, p.ws, firstWorksheet);
  }
  interaction::MainLoop(p.display, p.files, p.printer, p.ws, p.settings);
  Shutdown(p);
}

void StartUp(Program& p) {
  worksheet::ResetWorksheet(p.ws);

  platform::MouseReset(p.mouse, p.machine.host);
  CheckDevices(p.machine, p.mouse);
  RegisterFonts(p.machine, p.fonts, p.files);
  ReadRememberedChoices(p.files, p.machine, p.ws, p.settings);
  // The remembered units are known now: a fresh leg's temperature is 0 in its unit.
  worksheet::SetInitialCells(p.ws);

  platform::SetTextWindow(p.machine, 4, 30);
  platform::ClearTextWindow(p.machine);
  platform::FontLoadList(p.fonts, kFontLoadList);
  platform::FontSetCharset(p.fonts, 0);
  presentation::SetTextDirection(p.display, 0);

  presentation::SetPen(p.display, 0, 0);

  platform::SetPaletteRGB(p.machine, 2, 0, 0, 0);
  platform::SetPaletteRGB(p.machine, 7, 0, 35, 25);
  platform::SetPaletteRGB(p.machine, 8, 0, 0, 0);
  platform::SetPaletteRGB(p.machine, 4, 50, 0, 0);

  platform::MouseSetWindow(p.mouse, p.machine.host, 8, 2, 60, 80);

  DrawTitle(p.display);

  // The background fades from black to the dark grey that stays for the whole run.
  for (std::int16_t i = 0; i <= 20; ++i) {
    platform::SetPaletteRGB(p.machine, 0, i, i, i);
    platform::WaitSeconds(p.machine, 0.01f);
  }
}

std::vector<std::string_view> FilesLookedForAtStart(bool fonts) {
  std::vector<std::string_view> names = {files::kAircraftTypeFileName, files::kSettingsFileName};
  if (fonts) names.insert(names.end(), FontFileList.begin(), FontFileList.end());
  return names;
}

void StartUnseen(Program& p) {
  ReadRememberedChoices(p.files, p.machine, p.ws, p.settings);
  worksheet::ResetWorksheet(p.ws);
}

}  // namespace korvel::app
