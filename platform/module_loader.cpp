// Finds and loads a module of the program's own.
#include "platform/module_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

// Where the build installs the modules; set by the build.
#ifndef KORVEL_MODULE_DIR
#define KORVEL_MODULE_DIR "/usr/local/lib/korvel/modules"
#endif

namespace korvel::platform {

// Tries each candidate path in turn and hands back `entry` from the first module file that exists
// there, setting `reason` only on failure.
void* LoadModuleEntry(const char* fileName, const char* entry, std::string& reason) {
  std::vector<std::filesystem::path> candidates;
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    candidates.push_back(exe.parent_path() / fileName);
    // For a program at /opt/k/bin/app this gives /opt/k/lib/korvel/modules/.
    candidates.push_back(exe.parent_path().parent_path() / "lib" / "korvel" / "modules" / fileName);
  }
  candidates.push_back(std::filesystem::path(KORVEL_MODULE_DIR) / fileName);
  for (const auto& path : candidates) {
    // Only a missing file moves the search on; the first file found settles the result, even when
    // it fails to load.
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    // RTLD_NOW resolves undefined functions here, so a missing library symbol becomes a `reason`
    // instead of ending the program at a later call.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      const char* e = dlerror();
      reason = e != nullptr ? e : path.string() + ": cannot be loaded";
      return nullptr;
    }
    void* function = dlsym(module, entry);
    if (function == nullptr) reason = path.string() + ": no " + entry;
    return function;
  }
  reason = std::string(fileName) + ": not found (looked beside the program, in " +
           "../lib/korvel/modules and in " + KORVEL_MODULE_DIR + ")";
  return nullptr;
}

}  // namespace korvel::platform
