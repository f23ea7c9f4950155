// Finds and loads the window module. Only the program's own install locations are searched,
// never a path from the environment, so what runs as the window is what was installed.
#include "platform/sdl/window_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace korvel::platform {

std::unique_ptr<Host> LoadWindowHost(const std::string& installedDir, std::string& reason) {
  std::vector<std::filesystem::path> candidates;
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    candidates.push_back(exe.parent_path() / kWindowModuleName);
    candidates.push_back(exe.parent_path().parent_path() / "lib" / "korvel" / "modules" /
                         kWindowModuleName);
  }
  candidates.push_back(std::filesystem::path(installedDir) / kWindowModuleName);
  for (const auto& path : candidates) {
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      const char* e = dlerror();
      reason = e != nullptr ? e : path.string() + ": cannot be loaded";
      return nullptr;
    }
    using Make = Host* (*)();
    auto make = reinterpret_cast<Make>(dlsym(module, kWindowModuleEntry));
    if (make == nullptr) {
      reason = path.string() + ": no " + kWindowModuleEntry;
      return nullptr;
    }
    std::unique_ptr<Host> host(make());
    if (host == nullptr) reason = path.string() + ": the window host could not be made";
    return host;
  }
  reason = std::string(kWindowModuleName) + ": not found (looked beside the program, in " +
           "../lib/korvel/modules and in " + installedDir + ")";
  return nullptr;
}

}  // namespace korvel::platform
