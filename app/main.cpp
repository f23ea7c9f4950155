// Entry point: makes the host, the file store, the printer and the program state, and runs.
#include <filesystem>
#include <memory>

#include "app/program.h"
#include "app/startup.h"
#include "platform/sdl_host.h"

#ifndef KORVEL_FONT_DIR
#define KORVEL_FONT_DIR "/usr/local/share/korvel"
#endif

int main() {
  using namespace korvel;
  std::unique_ptr<platform::Host> host = platform::MakeSdlHost();
  platform::DirectoryFileStore files(std::filesystem::current_path(), KORVEL_FONT_DIR);
  platform::FilePrinter printer(files);
  auto program = std::make_unique<Program>(*host, files, printer);
  try {
    app::RunKorvel(*program);
  } catch (const platform::ProgramExit& exit) {
    return exit.status;
  }
  return 0;
}
