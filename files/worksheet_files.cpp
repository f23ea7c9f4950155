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

// Indicated altitude of a loaded leg: whole feet (halves to even), then the remainder of the
// division by 18001 with the sign of the value.
float ReduceIndicatedAltitude(float v) {
  if (!std::isfinite(v)) return v;
  const double whole = std::nearbyint(static_cast<double>(v));
  // Adding 0 turns a -0 (from -0.4, say) into the 0 that a whole number has.
  return static_cast<float>(std::fmod(whole, 18001.0) + 0.0);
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
  LoadNamedWorksheet(p, name);
}

LoadResult LoadNamedWorksheet(Program& p, const std::string& name) {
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
    return check == LoadCheck::kNotFound ? LoadResult::kNotFound : LoadResult::kBadFile;
  }
  p.ws.CheckpointNames = loaded.CheckpointNames;
  p.ws.WorksheetGrid = loaded.WorksheetGrid;

  interaction::MouseHide(p);
  platform::ClearTextWindow(p);
  presentation::DrawWorksheet(p);
  if (p.ws.AircraftType >= 1 && p.ws.AircraftType <= 4) {
    for (std::int16_t r = 1; r <= 11; ++r) {
      const float drawn = p.ws.Cell(worksheet::kIndAlt, r);
      const float reduced = ReduceIndicatedAltitude(drawn);
      if (reduced == drawn) continue;
      // The redraw above showed the altitude as loaded; take that text off and show the
      // reduced one, so the screen never shows a value the cell no longer holds (and the
      // next erase of the cell removes exactly what is there).
      presentation::ShowCell(p, worksheet::kIndAlt, r, 0);
      p.ws.Cell(worksheet::kIndAlt, r) = reduced;
      presentation::ShowCell(p, worksheet::kIndAlt, r, 1);
    }
  }
  worksheet::RecalcAll(p);
  ShowCurrentFileName(p);
  interaction::MouseShow(p);
  return LoadResult::kLoaded;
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
