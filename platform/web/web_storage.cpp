// Files and printer of the browser edition, on the page's persistent storage.
#include "platform/web/web_storage.h"

#include <emscripten.h>

#include <utility>

#include "platform/plain_pdf.h"

// clang-format off
// Starts copying the files to the browser's storage through the page's one queue, which
// answers within its time limit; korvel_web_sync_state then says 0 while it runs, 1 when
// done, -1 when it failed.
EM_JS(void, korvel_web_sync_start, (), {
  Module.korvelSyncState = 0;
  Module.korvelPage.sync().then(() => { Module.korvelSyncState = 1; },
                                () => { Module.korvelSyncState = -1; });
});
EM_JS(int, korvel_web_sync_state, (), { return Module.korvelSyncState | 0; });
EM_JS(void, korvel_web_printed, (), { Module.korvelPage.printed(); });
// The page fetches the kneeboard log's faces only after the title; waits until they are in
// the font directory (1) or failed to load (0).
EM_ASYNC_JS(int, korvel_web_kneeboard_faces, (), {
  return (await Module.korvelPage.kneeboardFaces()) ? 1 : 0;
});
// clang-format on

namespace korvel::platform {
namespace {

// The page's queue gives up on a copy after a few seconds; this is only a guard in case the
// page itself stops answering, so that the program never waits for good.
constexpr double kSyncGuardMs = 15000;

// Waits for the storage, giving the page its turns meanwhile.
bool SyncStorage() {
  korvel_web_sync_start();
  const double start = emscripten_get_now();
  int state = 0;
  while ((state = korvel_web_sync_state()) == 0) {
    if (emscripten_get_now() - start > kSyncGuardMs) return false;
    emscripten_sleep(2);
  }
  return state > 0;
}

}  // namespace

WebFileStore::WebFileStore(std::filesystem::path dir, std::filesystem::path fontDir)
    : LastingFileStore(std::move(dir), fontDir, SyncStorage), fonts_(std::move(fontDir), {}) {}

bool WebPrinter::SendJob(std::span<const std::uint8_t> job) {
  const bool ok = files_.WriteReplace("lpt1.prn", job);
  if (ok) korvel_web_printed();
  return ok;
}

std::unique_ptr<VectorPage> WebPrinter::NewVectorPage(const PageInfo& info, std::string& error) {
  // The page puts the two font files beside the bitmap fonts, from the edition's own files;
  // when they did not load, the look-up below says which one is missing.
  korvel_web_kneeboard_faces();
  PageFontFiles fonts;
  for (auto [name, data] : {std::pair{"LiberationSans-Regular.ttf", &fonts.regular},
                            std::pair{"LiberationSans-Bold.ttf", &fonts.bold}}) {
    std::string found;
    std::optional<Bytes> bytes = files_.ReadFont(name, found);
    if (!bytes) {
      error = std::string(name) + ": not found beside the page";
      return nullptr;
    }
    *data = std::move(*bytes);
  }
  return NewPlainPdfPage(info, fonts, error);
}

}  // namespace korvel::platform
