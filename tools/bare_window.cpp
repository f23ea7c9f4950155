// The yardstick of tools/measure.sh: the least an SDL2 program can do to show Korvel's
// window. It opens a window of the same size with the same renderer settings, presents one
// frame that looks like the title band (a light green line under white, so the start-up
// probe sees it as it sees Korvel's title), and then blocks in SDL_WaitEvent. Each button
// press or key press presents a frame of the other colour at once, and a button press also
// writes the file "lpt1.pdf" in the current directory, so that every figure Korvel is
// measured by has its bare counterpart. Closing the window ends it.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The picture: dark grey with Korvel's title band (white above light green), or all green.
void Paint(std::vector<std::uint32_t>& px, bool green) {
  std::fill(px.begin(), px.end(), green ? 0x55FF55u : 0x515151u);
  if (green) return;
  for (int y = 5; y < 30; ++y) {
    for (int x = 10; x < 100; ++x) px[static_cast<std::size_t>(y * kWidth + x)] = 0xFFFFFFu;
  }
  for (int y = 46; y < 48; ++y) {
    for (int x = 0; x < kWidth; ++x) px[static_cast<std::size_t>(y * kWidth + x)] = 0x55FF55u;
  }
}

void Present(SDL_Renderer* r, SDL_Texture* t, const std::vector<std::uint32_t>& px) {
  SDL_UpdateTexture(t, nullptr, px.data(), kWidth * static_cast<int>(sizeof(std::uint32_t)));
  int w = kWidth;
  int h = kHeight;
  SDL_GetRendererOutputSize(r, &w, &h);
  const int scale = std::max(1, std::min(w / kWidth, h / kHeight));
  const SDL_Rect dst{(w - kWidth * scale) / 2, (h - kHeight * scale) / 2, kWidth * scale,
                     kHeight * scale};
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_RenderCopy(r, t, nullptr, &dst);
  SDL_RenderPresent(r);
}

}  // namespace

int main(int, char**) {
  // The same defaults as Korvel's window host.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Rect area{0, 0, kWidth, kHeight};
  if (SDL_GetDisplayUsableBounds(0, &area) != 0) SDL_GetDisplayBounds(0, &area);
  const int scale = std::max(1, std::min(area.w / kWidth, area.h / kHeight));
  SDL_Window* window =
      SDL_CreateWindow("Korvel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth * scale,
                       kHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  SDL_Texture* texture = renderer != nullptr
                             ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                                 SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight)
                             : nullptr;
  if (texture == nullptr) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  std::vector<std::uint32_t> px(static_cast<std::size_t>(kWidth * kHeight));
  bool green = false;
  Paint(px, green);
  Present(renderer, texture, px);

  SDL_Event e;
  bool running = true;
  while (running && SDL_WaitEvent(&e) != 0) {
    switch (e.type) {
      case SDL_QUIT:
        running = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) running = false;
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) Present(renderer, texture, px);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (std::FILE* f = std::fopen("lpt1.pdf", "wb")) {
          std::fputs("%PDF-1.4\n", f);
          std::fclose(f);
        }
        [[fallthrough]];
      case SDL_KEYDOWN:
        green = !green;
        Paint(px, green);
        Present(renderer, texture, px);
        break;
      default:
        break;
    }
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
