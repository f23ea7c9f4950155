// Worksheet files (memory images of the names and the grid) and the aircraft-type file.
#include "files/worksheet_files.h"

#include <cmath>
#include <string>

#include "files/file_prompt.h"
#include "platform/mouse.h"
#include "platform/screen.h"
#include "presentation/cell_display.h"
#include "presentation/text.h"
#include "presentation/worksheet_layout.h"
#include "worksheet/aircraft.h"
#include "worksheet/calculations.h"
#include "worksheet/totals.h"

namespace korvel::files {
namespace {

// The front of "actyp.nav" that is read: far more than any line of one number needs.
constexpr std::size_t kAircraftTypeReadBytes = 4096;

// Reads both files of a worksheet and checks them; the images' data on success.
enum class LoadCheck { kOk, kNotFound, kBadFile };
struct LoadedImages {
  std::vector<std::uint8_t> names, grid;
  std::string gridFileName;  // as found, for a report about its values
};

// The data of one worksheet file, read no further than its header and a full target; what is
// wrong with it goes to the file store's report, naming the file.
std::optional<std::vector<std::uint8_t>> ReadImage(platform::FileStore& files,
                                                   const std::string& fileName,
                                                   std::size_t capacity, std::string_view kind) {
  const auto file = files.ReadPrefix(fileName, kImageHeaderSize + capacity);
  if (!file) return std::nullopt;  // the store has said why
  const std::string length = std::to_string(MemoryImageLength(*file));
  switch (CheckMemoryImage(*file, capacity)) {
    case ImageFault::kNone:
      return DecodeMemoryImage(*file, capacity);
    case ImageFault::kNotAnImage:
      files.Report(fileName + ": not a worksheet " + std::string(kind) + " file");
      break;
    case ImageFault::kTooLong:
      files.Report(fileName + ": " + length + " bytes of data, more than the " +
                   std::to_string(capacity) + " of a worksheet " + std::string(kind) + " file");
      break;
    case ImageFault::kCutShort:
      files.Report(fileName + ": cut short, " + std::to_string(file->size() - kImageHeaderSize) +
                   " of its " + length + " bytes of data");
      break;
  }
  return std::nullopt;
}

LoadCheck ReadWorksheetImages(platform::FileStore& files, const std::string& name,
                              LoadedImages& out) {
  const auto cpName = files.Find(name + ".cp");
  const auto nvgName = files.Find(name + ".nvg");
  if (!cpName || !nvgName) return LoadCheck::kNotFound;
  auto names = ReadImage(files, *cpName, kNameDataSize, "check point");
  auto grid = ReadImage(files, *nvgName, kGridDataSize, "grid");
  if (!names || !grid) return LoadCheck::kBadFile;
  out.names = std::move(*names);
  out.grid = std::move(*grid);
  out.gridFileName = *nvgName;
  return LoadCheck::kOk;
}

// The first cell that holds an infinity or a NaN, as "column c, row r"; empty when none does.
std::string FirstCellWithoutANumber(const worksheet::Worksheet& ws) {
  for (std::size_t i = 0; i < ws.WorksheetGrid.size(); ++i) {
    if (!std::isfinite(ws.WorksheetGrid[i])) {
      return "column " + std::to_string(i % worksheet::kColumns) + ", row " +
             std::to_string(i / worksheet::kColumns);
    }
  }
  return {};
}

}  // namespace

// Always 8 cells, so a shorter name wipes a longer one.
void ShowFileName(platform::Machine& m, const worksheet::Worksheet& ws) {
  platform::SetPrintColor(m, 14);
  platform::LocateCursor(m, 12, 71);
  platform::PrintText(m, (ws.CurrentFileName + std::string(8, ' ')).substr(0, 8), false);
}

void ShowFileMessage(presentation::Display& p, std::string_view text) {
  presentation::SelectFace(p, 1, 10);
  presentation::SetTextColor(p, 11);
  presentation::SetPen(p, 560, 120);
  presentation::DrawTextAtPen(p, text);
  platform::WaitSeconds(p.machine, 2);
  presentation::SetTextColor(p, 0);
  presentation::SetPen(p, 560, 120);
  presentation::DrawTextAtPen(p, text);
}

void SaveWorksheet(presentation::Display& p, platform::FileStore& files, worksheet::Worksheet& ws) {
  const std::string name = PromptFileName(p, ws);
  if (name.empty()) return;
  // The two files are one worksheet: both are replaced, or neither is, so a failed or
  // interrupted Save never pairs new names with an old grid.
  const std::string cpName = name + ".cp", nvgName = name + ".nvg";
  const std::vector<std::uint8_t> cp = EncodeMemoryImage(NameData(ws));
  const std::vector<std::uint8_t> nvg = EncodeMemoryImage(GridData(ws));
  const platform::FileWrite pair[] = {{cpName, cp}, {nvgName, nvg}};
  const bool saved = files.WriteReplaceAll(pair);
  platform::MouseHide(p.mouse, p.machine.host);
  ShowFileMessage(p, saved ? "File saved" : "Not saved");
  ShowFileName(p.machine, ws);
  platform::MouseShow(p.mouse, p.machine.host);
}

void LoadWorksheet(presentation::Display& p, platform::FileStore& files, worksheet::Worksheet& ws) {
  const std::string name = PromptFileName(p, ws);
  if (name.empty()) return;
  LoadNamedWorksheet(p, files, ws, name);
}

namespace {

// Both files read and checked, the result built aside, and on success the names and the grid
// taken into `ws`; `ws` is left as it was otherwise.
LoadResult TakeNamedWorksheet(platform::FileStore& files, worksheet::Worksheet& ws,
                              const std::string& name) {
  LoadedImages images;
  LoadCheck check = ReadWorksheetImages(files, name, images);
  worksheet::Worksheet loaded = ws;
  if (check == LoadCheck::kOk) {
    ApplyNameData(loaded, images.names);
    ApplyGridData(loaded, images.grid);
    // No worksheet holds an infinity or a NaN; such a file is damaged.
    const std::string cell = FirstCellWithoutANumber(loaded);
    if (!cell.empty()) {
      files.Report(images.gridFileName + ": " + cell + " holds no number");
      check = LoadCheck::kBadFile;
    }
  }
  if (check != LoadCheck::kOk) {
    return check == LoadCheck::kNotFound ? LoadResult::kNotFound : LoadResult::kBadFile;
  }
  // Every shown cell holds what it will show, as a typed one does: every indicated altitude
  // becomes whole feet below 100,000, and is not reduced any further, so 20000 ft stays 20000.
  worksheet::ApplyStoredForms(loaded);
  // Kept on purpose: TasEntered is not in the files; a new session works TAS out from CAS.
  ws.CheckpointNames = loaded.CheckpointNames;
  ws.WorksheetGrid = loaded.WorksheetGrid;
  // Kept on purpose: which legs cannot be flown is the calculation's finding, not the file's;
  // the recalculation after the load finds it again (with Calc on).
  ws.WindExceedsTas.fill(false);
  return LoadResult::kLoaded;
}

// Computed cells change nothing on a screen that nobody draws.
class UnseenCells final : public worksheet::CellChanges {
 public:
  void EraseCell(std::int16_t, std::int16_t, float) override {}
  void DrawCell(std::int16_t, std::int16_t, float) override {}
};

}  // namespace

LoadResult ReadNamedWorksheet(platform::FileStore& files, worksheet::Worksheet& ws,
                              const std::string& name) {
  const LoadResult result = TakeNamedWorksheet(files, ws, name);
  if (result != LoadResult::kLoaded) return result;
  UnseenCells unseen;
  worksheet::RecalcAll(unseen, ws);
  return result;
}

LoadResult LoadNamedWorksheet(presentation::Display& p, platform::FileStore& files,
                              worksheet::Worksheet& ws, const std::string& name) {
  const LoadResult result = TakeNamedWorksheet(files, ws, name);
  if (result != LoadResult::kLoaded) {
    platform::MouseHide(p.mouse, p.machine.host);
    ShowFileMessage(p, result == LoadResult::kNotFound ? "Not Found" : "Bad file");
    platform::MouseShow(p.mouse, p.machine.host);
    return result;
  }

  platform::MouseHide(p.mouse, p.machine.host);
  platform::ClearTextWindow(p.machine);
  presentation::DrawWorksheet(p, ws);
  platform::MouseHide(p.mouse, p.machine.host);
  presentation::ScreenCells screen(p, ws);
  worksheet::RecalcAll(screen, ws);
  // The click or key that ended the prompt must not reach the worksheet.
  platform::WaitButtonsUp(p.mouse, p.machine.host);
  platform::MouseShow(p.mouse, p.machine.host);
  ShowFileName(p.machine, ws);
  platform::MouseShow(p.mouse, p.machine.host);
  return LoadResult::kLoaded;
}

void ReadAircraftTypeFile(platform::FileStore& files, worksheet::Worksheet& ws) {
  const auto name = files.Find(kAircraftTypeFileName);
  if (!name) {
    ws.AircraftType = 1;
    return;
  }
  // Only the first line counts, so only the front of the file is read. An unreadable file
  // gives no number, like an empty one: the type stays as it is.
  const auto data = files.ReadPrefix(*name, kAircraftTypeReadBytes);
  if (!data) return;
  const double v = AircraftTypeLineValue(*data);
  // Truncated, as the number was always read: 2.7 is the C172.
  if (v > 0 && v < static_cast<double>(worksheet::kAircraftTypes.size() + 1)) {
    ws.AircraftType = static_cast<std::int16_t>(v);
  }
}

bool WriteAircraftTypeFile(platform::FileStore& files, const worksheet::Worksheet& ws) {
  const int type = ws.AircraftType;
  std::string line = type < 0 ? "-" : " ";
  line += std::to_string(type < 0 ? -type : type);
  line += " \r\n";
  const std::vector<std::uint8_t> bytes(line.begin(), line.end());
  return files.WriteReplace(kAircraftTypeFileName, bytes);
}

}  // namespace korvel::files
