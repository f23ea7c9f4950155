// Files and printer of the browser edition, on the page's persistent storage.
#include "platform/web/web_storage.h"

#include <emscripten.h>

// clang-format off
// Starts copying the files to the browser's storage; korvel_web_sync_state then says 0 while
// it runs, 1 when done, -1 when it failed.
EM_JS(void, korvel_web_sync_start, (), {
  Module.korvelSyncState = 0;
  Module.korvelPage.sync().then(() => { Module.korvelSyncState = 1; },
                                () => { Module.korvelSyncState = -1; });
});
EM_JS(int, korvel_web_sync_state, (), { return Module.korvelSyncState | 0; });
EM_JS(void, korvel_web_printed, (), { Module.korvelPage.printed(); });
// clang-format on

namespace korvel::platform {
namespace {

bool EndsWithNoCase(std::string_view name, std::string_view end) {
  if (name.size() < end.size()) return false;
  for (std::size_t i = 0; i < end.size(); ++i) {
    char c = name[name.size() - end.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != end[i]) return false;
  }
  return true;
}

// A copy to the storage takes milliseconds; one that has not ended after this long is taken
// as failed, so that a stuck browser storage gives "Not saved" and never a program that hangs.
constexpr double kSyncTimeoutMs = 10000;

// Waits for the storage, giving the page its turns meanwhile.
bool SyncStorage() {
  korvel_web_sync_start();
  const double start = emscripten_get_now();
  int state = 0;
  while ((state = korvel_web_sync_state()) == 0) {
    if (emscripten_get_now() - start > kSyncTimeoutMs) return false;
    emscripten_sleep(1);
  }
  return state > 0;
}

}  // namespace

bool WebFileStore::WriteReplaceAll(std::span<const FileWrite> files) {
  const bool written = DirectoryFileStore::WriteReplaceAll(files);
  const bool lasting = SyncStorage();
  // Only what reached the storage counts as kept.
  if (written && lasting) {
    for (const FileWrite& f : files) Remember(f.name, f.data);
  }
  return written && lasting;
}

std::optional<Bytes> WebFileStore::ReadPrefix(std::string_view name, std::size_t maxBytes) {
  auto data = DirectoryFileStore::ReadPrefix(name, maxBytes);
  if (data) Remember(name, *data);
  return data;
}

void WebFileStore::Remember(std::string_view name, std::span<const std::uint8_t> data) {
  for (const char* extension : {".cp", ".nvg"}) {
    if (EndsWithNoCase(name, extension)) lastStored_[extension].assign(data.begin(), data.end());
  }
}

const Bytes& WebFileStore::LastStored(const std::string& extension) const {
  static const Bytes kNone;
  const auto it = lastStored_.find(extension);
  return it == lastStored_.end() ? kNone : it->second;
}

bool WebPrinter::SendJob(std::span<const std::uint8_t> job) {
  const bool ok = files_.WriteReplace("lpt1.prn", job);
  if (ok) korvel_web_printed();
  return ok;
}

std::unique_ptr<VectorPage> WebPrinter::NewVectorPage(const PageInfo& /*info*/,
                                                      std::string& error) {
  error = "the browser edition makes no vector pages yet";
  return nullptr;
}

}  // namespace korvel::platform
