// Loads the window module and makes its host.
#include "platform/sdl/window_module.h"

#include "platform/module_loader.h"

namespace korvel::platform {

std::unique_ptr<Host> LoadWindowHost(std::string& reason) {
  using Make = Host* (*)();
  // The cast is unchecked, so the module's entry must take no arguments and return a Host pointer
  // that the unique_ptr below can own and delete.
  auto make =
      reinterpret_cast<Make>(LoadModuleEntry(kWindowModuleName, kWindowModuleEntry, reason));
  if (make == nullptr) return nullptr;
  std::unique_ptr<Host> host(make());
  if (host == nullptr)
    reason = std::string(kWindowModuleName) + ": the window host could not be made";
  return host;
}

}  // namespace korvel::platform
