// Entry point: reads the command line, then makes the host, the file store, the printer and
// the program state, and runs the window or a batch mode.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/batch.h"
#include "app/command_line.h"
#include "app/program.h"
#include "app/startup.h"
#include "platform/sdl_host.h"

#ifndef KORVEL_FONT_DIR
#define KORVEL_FONT_DIR "/usr/local/share/korvel"
#endif

namespace {

// Where the font files were installed: share/korvel beside the bin/ that holds this program,
// so an installed tree can be moved; the configured prefix when that is not there.
std::filesystem::path InstalledFontDirectory() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const auto dir = exe.parent_path().parent_path() / "share" / "korvel";
    if (std::filesystem::is_directory(dir, ec)) return dir;
  }
  return KORVEL_FONT_DIR;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace korvel;
  const std::vector<std::string> args(argc > 1 ? argv + 1 : argv, argc > 1 ? argv + argc : argv);
  app::CommandLine command = app::ParseCommandLine(args);
  if (const auto status = app::PrepareCommandLine(command, std::cout, std::cerr)) return *status;
  if (command.mode != app::Mode::kWindow) {
    platform::DirectoryFileStore files(std::filesystem::current_path(), InstalledFontDirectory());
    return app::RunBatch(command, files, std::cout, std::cerr);
  }

  std::unique_ptr<platform::Host> host = platform::MakeSdlHost();
  platform::DirectoryFileStore files(std::filesystem::current_path(), InstalledFontDirectory());
  platform::FilePrinter printer(files);
  auto program = std::make_unique<Program>(*host, files, printer);
  try {
    app::RunKorvel(*program, command.name);
  } catch (const platform::ProgramExit& exit) {
    return exit.status;
  }
  return 0;
}
