// Worksheet files (memory images of the names and the grid) and the aircraft-type file.
#include "files/worksheet_files.h"

#include <cmath>
#include <string>

#include "app/program.h"
#include "app/startup.h"
#include "files/file_prompt.h"
#include "interaction/mouse.h"
#include "platform/screen.h"
#include "presentation/cell_display.h"
#include "presentation/text.h"
#include "presentation/worksheet_layout.h"
#include "worksheet/calculations.h"

namespace korvel::files {
namespace {

constexpr std::string_view kAircraftTypeFileName = "actyp.nav";

// The shown worksheet name: always 8 cells, so a shorter name wipes a longer one.
void ShowCurrentFileName(Program& p) {
  platform::SetPrintColor(p, 14);
  platform::LocateCursor(p, 12, 71);
  platform::PrintText(p, (p.ws.CurrentFileName + std::string(8, ' ')).substr(0, 8), false);
}

// Reads both files of a worksheet and checks them; the images' data on success.
enum class LoadCheck { kOk, kNotFound, kBadFile };
struct LoadedImages {
  std::vector<std::uint8_t> names, grid;
};

LoadCheck ReadWorksheetImages(Program& p, const std::string& name, LoadedImages& out) {
  const auto cpName = p.files.Find(name + ".cp");
  const auto nvgName = p.files.Find(name + ".nvg");
  if (!cpName || !nvgName) return LoadCheck::kNotFound;
  const auto cp = p.files.Read(*cpName);
  const auto nvg = p.files.Read(*nvgName);
  if (!cp || !nvg) return LoadCheck::kBadFile;
  auto names = DecodeMemoryImage(*cp, kNameDataSize);
  auto grid = DecodeMemoryImage(*nvg, kGridDataSize);
  if (!names || !grid) return LoadCheck::kBadFile;
  out.names = std::move(*names);
  out.grid = std::move(*grid);
  return LoadCheck::kOk;
}

bool GridIsFinite(const worksheet::Worksheet& ws) {
  for (float v : ws.WorksheetGrid) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

}  // namespace

void ShowFileMessage(Program& p, std::string_view text) {
  presentation::SelectFace(p, 1, 10);
  presentation::SetTextColor(p, 11);
  presentation::SetPen(p, 560, 120);
  presentation::DrawTextAtPen(p, text);
  app::WaitSeconds(p, 2);
  presentation::SetTextColor(p, 0);
  presentation::SetPen(p, 560, 120);
  presentation::DrawTextAtPen(p, text);
}

void SaveWorksheet(Program& p) {
  const std::string name = PromptFileName(p);
  if (name.empty()) return;
  // The grid file is not written when the name file failed, so a failed Save never pairs a
  // new grid with old names.
  const bool saved = p.files.WriteReplace(name + ".cp", EncodeMemoryImage(NameData(p.ws))) &&
                     p.files.WriteReplace(name + ".nvg", EncodeMemoryImage(GridData(p.ws)));
  interaction::MouseHide(p);
  ShowFileMessage(p, saved ? "File saved" : "Not saved");
  ShowCurrentFileName(p);
  interaction::MouseShow(p);
}

void LoadWorksheet(Program& p) {
  const std::string name = PromptFileName(p);
  if (name.empty()) return;
  // Both files are read and checked, and the result built aside, before anything changes.
  LoadedImages images;
  LoadCheck check = ReadWorksheetImages(p, name, images);
  worksheet::Worksheet loaded = p.ws;
  if (check == LoadCheck::kOk) {
    ApplyNameData(loaded, images.names);
    ApplyGridData(loaded, images.grid);
    // No worksheet holds an infinity or a NaN; such a file is damaged.
    if (!GridIsFinite(loaded)) check = LoadCheck::kBadFile;
  }
  if (check != LoadCheck::kOk) {
    interaction::MouseHide(p);
    ShowFileMessage(p, check == LoadCheck::kNotFound ? "Not Found" : "Bad file");
    interaction::MouseShow(p);
    return;
  }
  p.ws.CheckpointNames = loaded.CheckpointNames;
  p.ws.WorksheetGrid = loaded.WorksheetGrid;

  interaction::MouseHide(p);
  platform::ClearTextWindow(p);
  // The redraw leaves every indicated altitude in its shown form, whole feet below 100,000;
  // a loaded altitude is not reduced any further, so 20000 ft stays 20000 ft.
  presentation::DrawWorksheet(p);
  worksheet::RecalcAll(p);
  ShowCurrentFileName(p);
  interaction::MouseShow(p);
}

void ReadAircraftTypeFile(Program& p) {
  const auto name = p.files.Find(kAircraftTypeFileName);
  if (!name) {
    p.ws.AircraftType = 1;
    return;
  }
  // An unreadable file gives no number, like an empty one: the type stays as it is.
  const auto data = p.files.Read(*name);
  if (!data) return;
  const double v = AircraftTypeLineValue(*data);
  if (v > 0 && v < 5) p.ws.AircraftType = static_cast<std::int16_t>(v);
}

bool WriteAircraftTypeFile(Program& p) {
  const int type = p.ws.AircraftType;
  std::string line = type < 0 ? "-" : " ";
  line += std::to_string(type < 0 ? -type : type);
  line += " \r\n";
  const std::vector<std::uint8_t> bytes(line.begin(), line.end());
  return p.files.WriteReplace(kAircraftTypeFileName, bytes);
}

}  // namespace korvel::files
