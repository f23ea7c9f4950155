// SDL2 host (placeholder until the real window exists).
#include "platform/sdl_host.h"

#include <SDL.h>

#include <cstdio>

namespace korvel::platform {
namespace {

// A host without a window: OpenDisplay refuses every framebuffer, and text lines go to standard
// output.
class SdlHost : public Host {
 public:
  bool OpenDisplay(const Framebuffer&) override { return false; }
  void CloseDisplay() override {}
  void TextScreenLine(std::string_view line) override {
    // Written by length, since a string_view need not end in a null byte.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // Without this, lines could sit in the buffer when stdout is a pipe or file.
    std::fflush(stdout);
  }
  bool PointerInstalled() override { return true; }
  PointerState Pointer() override { return {}; }
  void SetPointerVisual(const PointerVisual&) override {}
  std::string NextKey() override { return ""; }
  double SecondsSinceMidnight() override { return SDL_GetTicks64() / 1000.0; }
};

}  // namespace

std::unique_ptr<Host> MakeSdlHost() { return std::make_unique<SdlHost>(); }

}  // namespace korvel::platform
