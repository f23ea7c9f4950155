// Entry point: makes the host, the file store, the printer and the program state, and runs.
#include <filesystem>
#include <memory>

#include "app/program.h"
#include "app/startup.h"
#include "platform/sdl_host.h"

#ifndef KORVEL_FONT_DIR
#define KORVEL_FONT_DIR "/usr/local/share/korvel"
#endif

namespace {

// Where the font files were installed: share/korvel beside the bin/ that holds this program,
// so an installed tree can be moved; the program's own directory in a build tree, where the
// build makes them, so a pilot can run it from a folder of worksheets; the configured prefix
// when neither is there.
std::filesystem::path InstalledFontDirectory() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const auto dir = exe.parent_path().parent_path() / "share" / "korvel";
    if (std::filesystem::is_directory(dir, ec)) return dir;
    if (std::filesystem::is_regular_file(exe.parent_path() / "HELVE.FON", ec)) {
      return exe.parent_path();
    }
  }
  return KORVEL_FONT_DIR;
}

}  // namespace

int main() {
  using namespace korvel;
  std::unique_ptr<platform::Host> host = platform::MakeSdlHost();
  platform::DirectoryFileStore files(std::filesystem::current_path(), InstalledFontDirectory());
  platform::FilePrinter printer(files);
  auto program = std::make_unique<Program>(*host, files, printer);
  try {
    app::RunKorvel(*program);
  } catch (const platform::ProgramExit& exit) {
    return exit.status;
  }
  return 0;
}
