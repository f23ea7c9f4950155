// Entry point of the browser edition: the page's host, the file store on the browser's
// storage, the print job for the page, and the program state; then the same run as on the
// desktop.
#include <memory>

#include "app/program.h"
#include "app/startup.h"
#include "files/worksheet_files.h"
#include "interaction/hit_test.h"
#include "platform/web/web_host.h"
#include "platform/web/web_storage.h"
#include "worksheet/model.h"

namespace {

// Where the page keeps the pilot's files (in IndexedDB) and where it puts the font files.
constexpr const char* kStorageDirectory = "/korvel";
constexpr const char* kFontDirectory = "/fonts";

// True when the worksheet differs both from a fresh one and from the pair last saved or
// loaded, so leaving the page would lose work.
bool HasUnsavedChanges(const korvel::Program& p, const korvel::platform::WebFileStore& files) {
  using namespace korvel;
  worksheet::Worksheet fresh;
  fresh.units = p.ws.units;  // a fresh leg's temperature is 0 in the unit shown
  worksheet::ResetWorksheet(fresh);
  const auto names = files::NameData(p.ws);
  const auto grid = files::GridData(p.ws);
  if (names == files::NameData(fresh) && grid == files::GridData(fresh)) return false;
  return files::EncodeMemoryImage(names) != files.LastStored(".cp") ||
         files::EncodeMemoryImage(grid) != files.LastStored(".nvg");
}

}  // namespace

int main() {
  using namespace korvel;
  std::unique_ptr<platform::Host> host = platform::MakeWebHost();
  platform::WebFileStore files(kStorageDirectory, kFontDirectory);
  files.RecoverInterruptedSave();
  platform::WebPrinter printer(files);
  auto program = std::make_unique<Program>(*host, files, printer);
  host->SetUnsavedProbe([&p = *program, &files] { return HasUnsavedChanges(p, files); });
  host->SetFieldProbe(interaction::FieldUnder);
  int status = 0;
  try {
    app::RunKorvel(*program);
  } catch (const platform::ProgramExit& exit) {
    status = exit.status;
  }
  host->SetUnsavedProbe(nullptr);
  host->SetFieldProbe(nullptr);
  host->Ended(status);
  return status;
}
