// Entry point: reads the command line, then makes the host, the file store, the printer and
// the program state, and runs the window or a batch mode.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "app/batch.h"
#include "app/command_line.h"
#include "app/program.h"
#include "app/startup.h"
#include "platform/sdl/window_module.h"
#include "platform/text_out.h"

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

// The working directory by the name the system still knows it by, even once it has been
// deleted (getcwd then fails, but the kernel keeps the old path); the shell's idea of it
// when even that is unknown.
std::string WorkingDirectoryName() {
  std::error_code ec;
  const auto cwd = std::filesystem::read_symlink("/proc/self/cwd", ec);
  if (!ec && !cwd.empty()) return cwd.string();
  if (const char* pwd = std::getenv("PWD"); pwd != nullptr && *pwd != '\0') return pwd;
  return "(unknown)";
}

// Worksheets are saved to and loaded from the directory Korvel was started in; without one
// there is nothing to work in, so the program refuses to start rather than lose a Save.
bool CurrentDirectory(std::filesystem::path& dir) {
  std::error_code ec;
  dir = std::filesystem::current_path(ec);
  if (!ec) return true;
  std::fprintf(stderr, "korvel: cannot work in the current directory %s: %s\n",
               WorkingDirectoryName().c_str(), ec.message().c_str());
  return false;
}

// Korvel's own folder, for a start from the desktop menu, which would otherwise put
// worksheets, actyp.nav and prints loose in the home folder: Korvel in the documents folder
// the desktop names (XDG_DOCUMENTS_DIR, or user-dirs.dirs), else ~/Korvel. Made when missing;
// empty, with the reason, when there is no home folder or it cannot be made.
std::string OwnFolder(std::string& reason) {
  const char* homeVar = std::getenv("HOME");
  if (homeVar == nullptr || *homeVar == '\0') {
    reason = "HOME is not set";
    return {};
  }
  const std::filesystem::path home(homeVar);
  std::string documents;
  if (const char* v = std::getenv("XDG_DOCUMENTS_DIR"); v != nullptr) documents = v;
  if (documents.empty()) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::ifstream dirs(
        (config != nullptr && *config != '\0' ? std::filesystem::path(config) : home / ".config") /
        "user-dirs.dirs");
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    for (std::string line; documents.empty() && std::getline(dirs, line);) {
      if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
      documents = line.substr(key.size(), line.size() - key.size() - 1);
      if (documents.rfind("$HOME", 0) == 0) documents = home.string() + documents.substr(5);
    }
  }
  std::error_code ec;
  std::filesystem::path folder = home / "Korvel";
  if (!documents.empty() && std::filesystem::path(documents).is_absolute() &&
      std::filesystem::is_directory(documents, ec) &&
      !std::filesystem::equivalent(documents, home, ec)) {
    folder = std::filesystem::path(documents) / "Korvel";
  }
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    reason = "cannot make " + folder.string() + ": " + ec.message();
    return {};
  }
  return folder.string();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace korvel;
  // Every way out is a status and a line on the terminal: nothing may end in an abort.
  try {
    const std::vector<std::string> args(argc > 1 ? argv + 1 : argv, argc > 1 ? argv + argc : argv);
    app::CommandLine command = app::ParseCommandLine(args);
    if (command.ownFolder && command.error.empty() && !command.help && !command.version) {
      std::string reason;
      const std::string folder = OwnFolder(reason);
      if (folder.empty()) {
        std::fprintf(stderr, "korvel: no folder of its own: %s\n", reason.c_str());
        return app::kExitTrouble;
      }
      // First, so that -C DIR is taken inside it.
      command.directories.insert(command.directories.begin(), folder);
    }
    // Standard output and error through stdio: a batch run sets up no C++ streams.
    platform::TextOut out(stdout), err(stderr);
    if (const auto status = app::PrepareCommandLine(command, out, err)) {
      return *status;
    }
    std::filesystem::path dir;
    if (!CurrentDirectory(dir)) return app::kExitTrouble;
    // A save that a killed run left midway is put right in the worksheet folder, and only
    // there: a folder named for output is never searched for records to act on.
    if (command.mode != app::Mode::kWindow) {
      // Only the print draws with the font files; the other modes are spared finding them.
      platform::DirectoryFileStore files(dir, command.mode == app::Mode::kPrint
                                                  ? InstalledFontDirectory()
                                                  : std::filesystem::path());
      files.RecoverInterruptedSave();
      return app::RunBatch(command, files, out, err);
    }

    // Only the window needs SDL: it is loaded here, so the batch modes above never load it.
    std::string reason;
    std::unique_ptr<platform::Host> host = platform::LoadWindowHost(reason);
    if (host == nullptr) {
      std::fprintf(stderr, "korvel: cannot open the window: %s\n", reason.c_str());
      return 1;
    }
    platform::DirectoryFileStore files(dir, InstalledFontDirectory());
    files.RecoverInterruptedSave();
    platform::FilePrinter printer(files);
    auto program = std::make_unique<Program>(*host, files, printer);
    try {
      app::RunKorvel(*program, command.name);
    } catch (const platform::ProgramExit& exit) {
      return exit.status;
    }
    return 0;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "korvel: out of memory\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "korvel: stopped: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "korvel: stopped by an unexpected error\n");
  }
  // A status of its own, so a script never takes a failed run for a plan with warnings.
  return korvel::app::kExitInternal;
}
