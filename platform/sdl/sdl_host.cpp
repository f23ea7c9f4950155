// The real window: SDL2 video, keyboard, pointer and presentation behind the Host interface,
// with the local wall clock.
#include "platform/sdl/sdl_host.h"

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/host_input.h"
#include "platform/picture.h"
#include "platform/screen.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/stop_signals.h"
#include "platform/sdl/x11_errors.h"

namespace korvel::platform {
namespace {

// Whether Wayland could be asked at all: its library needs XDG_RUNTIME_DIR to be a folder.
bool RuntimeDirectoryUsable() {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  struct stat st {};
  return dir != nullptr && *dir != '\0' && ::stat(dir, &st) == 0 && S_ISDIR(st.st_mode);
}

// The program polls without pause wherever it waits for input or for the clock; the host
// lets those polls cost nothing without slowing any of them (IdleWatch says when it may
// block). It blocks until the next tick of the 18.2 Hz clock only when the program has read
// the clock since it last blocked (a fade, a timed message, the editor's blinking cursor) or
// a button change waits to be forgotten; otherwise nothing on the screen waits for time, and
// it blocks until the next input event.
// A poll within this time of the last read of the window system takes only what is queued.
constexpr Uint64 kReadIntervalMs = 2;

// Local seconds since midnight of the wall clock, full resolution.
double WallSeconds() {
  using std::chrono::system_clock;
  const auto now = system_clock::now();
  const std::time_t whole = system_clock::to_time_t(now);
  std::tm local{};
  if (localtime_r(&whole, &local) == nullptr) return 0;
  double fraction = std::chrono::duration<double>(now - system_clock::from_time_t(whole)).count();
  fraction = std::clamp(fraction, 0.0, 0.999999);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + std::min(local.tm_sec, 59) + fraction;
}

NamedKey NamedKeyOf(SDL_Keycode sym, Uint16 mod) {
  const bool numLock = (mod & KMOD_NUM) != 0;
  // The keys as lookup tables, one key per line.
  // clang-format off
  switch (sym) {
    case SDLK_F1: return NamedKey::kF1;
    case SDLK_F2: return NamedKey::kF2;
    case SDLK_F3: return NamedKey::kF3;
    case SDLK_F4: return NamedKey::kF4;
    case SDLK_F5: return NamedKey::kF5;
    case SDLK_F6: return NamedKey::kF6;
    case SDLK_F7: return NamedKey::kF7;
    case SDLK_F8: return NamedKey::kF8;
    case SDLK_F9: return NamedKey::kF9;
    case SDLK_F10: return NamedKey::kF10;
    case SDLK_HOME: return NamedKey::kHome;
    case SDLK_UP: return NamedKey::kUp;
    case SDLK_PAGEUP: return NamedKey::kPgUp;
    case SDLK_LEFT: return NamedKey::kLeft;
    case SDLK_RIGHT: return NamedKey::kRight;
    case SDLK_END: return NamedKey::kEnd;
    case SDLK_DOWN: return NamedKey::kDown;
    case SDLK_PAGEDOWN: return NamedKey::kPgDn;
    case SDLK_INSERT: return NamedKey::kIns;
    case SDLK_DELETE: return NamedKey::kDel;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: return NamedKey::kEnter;
    case SDLK_BACKSPACE: return NamedKey::kBackspace;
    case SDLK_ESCAPE: return NamedKey::kEscape;
    case SDLK_TAB: return (mod & KMOD_SHIFT) != 0 ? NamedKey::kShiftTab : NamedKey::kTab;
    default: break;
  }
  // Without Num Lock the keypad is the cursor block; with it, the digits come as text.
  if (!numLock) {
    switch (sym) {
      case SDLK_KP_7: return NamedKey::kHome;
      case SDLK_KP_8: return NamedKey::kUp;
      case SDLK_KP_9: return NamedKey::kPgUp;
      case SDLK_KP_4: return NamedKey::kLeft;
      case SDLK_KP_6: return NamedKey::kRight;
      case SDLK_KP_1: return NamedKey::kEnd;
      case SDLK_KP_2: return NamedKey::kDown;
      case SDLK_KP_3: return NamedKey::kPgDn;
      case SDLK_KP_0: return NamedKey::kIns;
      default: break;
    }
  }
  // clang-format on
  return NamedKey::kNone;
}

class SdlHost : public Host {
 public:
  SdlHost() {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // A 640 x 480 picture scaled by whole numbers needs no GPU. Without one, SDL's default
    // OpenGL renderer runs on a software rasteriser that costs ~100 ms at start and ~90 MB;
    // the plain software renderer starts at once in ~20 MB. The environment may still choose
    // another (SDL_RENDER_DRIVER), since these are only defaults.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    InstallStopSignals();
  }
  ~SdlHost() override {
    CloseDisplay();
    SDL_Quit();
  }
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  bool OpenDisplay(const Framebuffer& fb) override;
  void CloseDisplay() override;
  // The text screen holds only the fatal start-up messages; on a desktop they are
  // diagnostics, so they go where a script expects them, with the others.
  void TextScreenLine(std::string_view line) override { PutLine(stderr, line); }
  void ErrorLine(std::string_view line) override { PutLine(stderr, Diagnostic(line)); }
  bool PointerInstalled() override { return true; }
  PointerState Pointer() override;
  void SetPointerVisual(const PointerVisual& visual) override { visual_ = visual; }
  std::string NextKey() override;
  double SecondsSinceMidnight() override;
  void SetNightPalette(bool night) override {
    if (night == night_) return;
    night_ = night;
    picture_.SetNight(night);
    dirty_ = true;
    answerPending_ = true;  // the pilot asked for it: shown at once
  }

 private:
  bool Open() const { return window_ != nullptr; }
  // Reads the window system (unless it was read a moment ago) and handles every queued
  // event; ends the program when the window was closed.
  void ReadEvents();
  // Handles the events already queued.
  void Drain();
  void Handle(const SDL_Event& e);
  // Presents when the picture changed and a refresh has passed since the last present.
  void PresentIfDue();
  bool PresentDue() const;
  // The program is idle: presents what it drew (at once when it answers input, else at the
  // next refresh), then waits for the next event, the held-back frame or the clock, and
  // handles what came.
  void Block();
  // How long Block may wait, in milliseconds; -1 for as long as no event comes.
  int WaitTimeout() const;
  bool NeedsPresent() const;
  void Present();
  void MapPointer(int windowX, int windowY);
  void ToggleFullScreen();
  // Asks for the size the window really has; called whenever it may have changed.
  void RefreshOutputSize();

  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  const Framebuffer* fb_ = nullptr;
  bool closed_ = false;
  bool dirty_ = true;
  bool night_ = false;
  // A key or button event came since the program was last idle: the frame it draws in
  // answer is presented as soon as it is drawn, never held back for the refresh.
  bool answerPending_ = false;
  // The clock was read since the host last blocked: the program waits for time.
  bool clockRead_ = false;
  // The renderer keeps the last frame between presents (the software renderer draws into
  // the window's own pixels), so a present need copy only what changed.
  bool keepsFrame_ = false;
  Viewport shownViewport_{0, -1, -1};
  Uint64 lastPresentMs_ = 0;
  Uint32 refreshMs_ = 17;
  PointerVisual visual_;
  PresentedFrame presented_;
  WindowPicture picture_;
  Uint64 lastReadMs_ = 0;
  // Idle runs: polls that found nothing since the last progress, and the screen as it was
  // then, so drawing counts as progress.
  IdleWatch idle_;
  InputOrder inputOrder_ = 0;
  Keyboard keys_;
  PointerTracker pointer_;
  // Output pixels the picture is fitted into: the renderer's, cut to what the window really
  // shows when SDL's idea of the size is stale.
  int outputW_ = kScreenWidth;
  int outputH_ = kScreenHeight;
  WindowArea windowed_;
};

bool SdlHost::OpenDisplay(const Framebuffer& fb) {
  if (Open()) {
    fb_ = &fb;
    dirty_ = true;
    return true;
  }
  // The text screen's message says only that there is no display; the terminal also gets
  // SDL's own reason, which is what tells the user what to fix.
  const auto refuse = [this](const std::string& reason) {
    ErrorLine("korvel: cannot open the display: " + reason);
    CloseDisplay();
    return false;
  };
  const auto sdlReason = [] {
    const char* e = SDL_GetError();
    return std::string(e != nullptr && *e != '\0' ? e : "no reason given");
  };
  GuardX11Errors();
  // SDL may wait for the window manager to show the window, reading no events meanwhile.
  WindowOpening();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return refuse(sdlReason());
  videoStarted_ = true;
  // SDL falls back to drivers that show nothing; those are no display to us.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
      std::strcmp(driver, "dummy") == 0) {
    // SDL gives no reason for falling back; its window-system drivers each give theirs
    // when asked by name.
    const std::string fallback = driver != nullptr ? driver : "none";
    CloseDisplay();
    std::string reasons;
    for (const char* name : {"x11", "wayland"}) {
      // Wayland's library prints a line of its own when it has no runtime folder; it has
      // said it once while SDL looked for a driver, and asking again would say it twice.
      if (std::strcmp(name, "wayland") == 0 && !RuntimeDirectoryUsable()) {
        reasons += std::string(reasons.empty() ? "" : "; ") +
                   "wayland not available (XDG_RUNTIME_DIR is not set or not a folder)";
        continue;
      }
      SDL_ClearError();
      if (SDL_VideoInit(name) == 0) {
        SDL_VideoQuit();
        continue;
      }
      reasons += (reasons.empty() ? "" : "; ") + sdlReason();
    }
    return refuse((reasons.empty() ? std::string() : reasons + " ") + "(SDL found only its \"" +
                  fallback + "\" video driver, which shows nothing)");
  }
  SDL_Rect area{0, 0, kScreenWidth, kScreenHeight};
  if (SDL_GetDisplayUsableBounds(0, &area) != 0) SDL_GetDisplayBounds(0, &area);
  const int scale = WindowScaleFor(area.w, area.h);
  window_ = SDL_CreateWindow("Korvel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kScreenWidth * scale, kScreenHeight * scale,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ != nullptr) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 kScreenWidth, kScreenHeight);
  }
  if (texture_ == nullptr) return refuse(sdlReason());
  SDL_RendererInfo info;
  keepsFrame_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name != nullptr &&
                std::strcmp(info.name, "software") == 0;
  SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
  SetWindowIcon(window_);
  RefreshOutputSize();
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) {
    refreshMs_ = static_cast<Uint32>((1000 + mode.refresh_rate - 1) / mode.refresh_rate);
  }
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  fb_ = &fb;
  dirty_ = true;
  Present();
  WindowOpened();
  return true;
}

void SdlHost::CloseDisplay() {
  WindowClosed();
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoStarted_ = false;
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  fb_ = nullptr;
}

PointerState SdlHost::Pointer() {
  if (!Open()) return pointer_.Live();
  idle_.InputPolled();
  ReadEvents();
  PresentIfDue();
  bool fresh = false;
  PointerState s = pointer_.Poll(SDL_GetTicks(), fresh);
  if (!fresh && idle_.PointerIdle(fb_)) {
    Block();
    s = pointer_.Poll(SDL_GetTicks(), fresh);
  }
  if (fresh) idle_.Progress(fb_);
  return s;
}

std::string SdlHost::NextKey() {
  if (!Open()) return "";
  idle_.InputPolled();
  ReadEvents();
  PresentIfDue();
  // A key that came after a button change the program has not polled yet waits for that
  // poll: the order of keys and clicks is the order they were made in.
  std::string k = keys_.Next(pointer_.FirstUnseenChange(SDL_GetTicks()));
  if (k.empty() && idle_.KeyIdle(fb_)) {
    Block();
    k = keys_.Next(pointer_.FirstUnseenChange(SDL_GetTicks()));
  }
  if (!k.empty()) idle_.Progress(fb_);
  return k;
}

double SdlHost::SecondsSinceMidnight() {
  double now = WallSeconds();
  if (!Open()) return now;
  clockRead_ = true;
  // Reads of the same tick one after the other, with no other call between, are a wait on
  // the clock: sleep until the tick has passed (or input comes) instead of reading on.
  if (idle_.ClockWaits(now)) {
    Block();
    now = WallSeconds();
    idle_.ClockRead(now);
  } else {
    // No present here: the frame goes out at the next poll for input, so a key's answer is
    // not split into two frames by the clock read in its middle.
    ReadEvents();
  }
  return now;
}

void SdlHost::ReadEvents() {
  // Reading the window system costs a handful of system calls; the program's polls come in
  // quick runs (pointer, then key, then clock), and one read serves a run.
  const Uint64 now = SDL_GetTicks64();
  if (now - lastReadMs_ >= kReadIntervalMs) {
    SDL_PumpEvents();
    lastReadMs_ = now;
  }
  Drain();
}

void SdlHost::Drain() {
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Handle(e);
  if (closed_) throw ProgramExit{0};
}

void SdlHost::PresentIfDue() {
  if (NeedsPresent() && PresentDue()) Present();
}

bool SdlHost::PresentDue() const { return SDL_GetTicks64() - lastPresentMs_ >= refreshMs_; }

void SdlHost::Block() {
  // What the program drew in answer to a key or a click is on the screen before the wait.
  // A frame that only follows the pointer waits for the next refresh: a fast mouse then
  // costs no more presents than the display can show.
  if (NeedsPresent() && (answerPending_ || PresentDue())) Present();
  answerPending_ = false;
#ifdef KORVEL_BUSY_POLL
  // A build for comparison only: read the window system and go on, never blocking.
  SDL_PumpEvents();
#else
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, WaitTimeout()) != 0) Handle(e);
#endif
  clockRead_ = false;
  lastReadMs_ = SDL_GetTicks64();
  Drain();
  PresentIfDue();
}

int SdlHost::WaitTimeout() const {
  int ms = -1;
  if (clockRead_ || pointer_.FirstUnseenChange(SDL_GetTicks()) != kNoInputOrder) {
    ms = MsToNextTick(WallSeconds());
  }
  if (NeedsPresent()) {
    const Uint64 since = SDL_GetTicks64() - lastPresentMs_;
    const int due = since >= refreshMs_ ? 1 : static_cast<int>(refreshMs_ - since);
    ms = ms < 0 ? due : std::min(ms, due);
  }
  return ms;
}

void SdlHost::Handle(const SDL_Event& e) {
  const InputOrder order = ++inputOrder_;
  if (e.type == SDL_KEYDOWN || e.type == SDL_TEXTINPUT || e.type == SDL_MOUSEBUTTONDOWN ||
      e.type == SDL_MOUSEBUTTONUP) {
    answerPending_ = true;
  }
  if (e.type == SDL_KEYDOWN || e.type == SDL_TEXTINPUT) idle_.KeyArrived();
  switch (e.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closed_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          pointer_.ReleaseAll(e.window.timestamp, order);
          break;
        default:  // exposed, resized, shown, restored: measure and draw again
          RefreshOutputSize();
          dirty_ = true;
          break;
      }
      break;
    case SDL_MOUSEMOTION:
      MapPointer(e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      MapPointer(e.button.x, e.button.y);
      if (e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT) {
        pointer_.Button(e.button.button == SDL_BUTTON_RIGHT, e.type == SDL_MOUSEBUTTONDOWN,
                        e.button.timestamp, order);
      }
      break;
    case SDL_KEYDOWN: {
      const SDL_Keycode sym = e.key.keysym.sym;
      const Uint16 mod = e.key.keysym.mod;
      if (sym == SDLK_F11) {
        if (e.key.repeat == 0) ToggleFullScreen();
        break;
      }
      // The keypad's decimal key by its place on the keyboard, not by what the layout makes
      // of it (a comma on German and many other layouts, Delete without Num Lock).
      if (e.key.keysym.scancode == SDL_SCANCODE_KP_PERIOD) {
        keys_.KeypadDecimal(order);
        break;
      }
      const char letter = sym >= SDLK_a && sym <= SDLK_z ? static_cast<char>(sym) : 0;
      // AltGr composes characters; only the Alt keys make Alt+letter codes.
      const bool alt = (mod & KMOD_ALT) != 0 && (mod & KMOD_MODE) == 0;
      // Ctrl+letter (not with Alt, which some systems make AltGr): the command keys.
      if (letter != 0 && (mod & KMOD_CTRL) != 0 && !alt && (mod & KMOD_MODE) == 0) {
        keys_.Control(letter, (mod & KMOD_SHIFT) != 0, order);
        break;
      }
      keys_.KeyDown(NamedKeyOf(sym, mod), letter, alt, order);
      break;
    }
    case SDL_TEXTINPUT:
      keys_.Text(e.text.text, order);
      break;
    default:
      break;
  }
}

bool SdlHost::NeedsPresent() const {
  if (fb_ == nullptr) return false;
  return dirty_ || presented_.ScreenDiffers(*fb_) || presented_.ArrowDiffers(visual_);
}

void SdlHost::Present() {
  if (fb_ == nullptr) return;
  const Viewport v = FitViewport(outputW_, outputH_);
  // The whole window is drawn again after anything the window system did to it, when the
  // letterbox moved, and wherever the renderer does not keep the last frame; otherwise
  // only the rectangles that changed are uploaded and copied.
  const bool whole = dirty_ || !keepsFrame_ || v.scale != shownViewport_.scale ||
                     v.x != shownViewport_.x || v.y != shownViewport_.y;
  const PictureDamage damage = picture_.Update(*fb_, visual_, dirty_);
  for (const ScreenRect& r : damage) {
    const SDL_Rect rect{r.x, r.y, r.w, r.h};
    if (SDL_UpdateTexture(texture_, &rect, picture_.Row(r.y) + r.x, WindowPicture::kPitchBytes) !=
        0) {
      // The texture missed part of the picture: upload all of it at the next present.
      dirty_ = true;
      return;
    }
  }
  if (whole) {
    const SDL_Rect dst{v.x, v.y, kScreenWidth * v.scale, kScreenHeight * v.scale};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  } else {
    for (const ScreenRect& r : damage) {
      const SDL_Rect src{r.x, r.y, r.w, r.h};
      const SDL_Rect dst{v.x + r.x * v.scale, v.y + r.y * v.scale, r.w * v.scale, r.h * v.scale};
      SDL_RenderCopy(renderer_, texture_, &src, &dst);
    }
  }
  if (whole || !damage.Empty()) SDL_RenderPresent(renderer_);
  shownViewport_ = v;
  presented_.ScreenShown(*fb_);
  presented_.visual = visual_;
  dirty_ = false;
  lastPresentMs_ = SDL_GetTicks64();
}

void SdlHost::MapPointer(int windowX, int windowY) {
  int ww = 1;
  int wh = 1;
  int ow = 1;
  int oh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  // Window coordinates are points; on a high-density screen the output has more pixels.
  const int ox =
      ww > 0 ? static_cast<int>(std::floor(static_cast<double>(windowX) * ow / ww)) : windowX;
  const int oy =
      wh > 0 ? static_cast<int>(std::floor(static_cast<double>(windowY) * oh / wh)) : windowY;
  int fx = 0;
  int fy = 0;
  OutputToFramebuffer(FitViewport(outputW_, outputH_), ox, oy, fx, fy);
  pointer_.Move(fx, fy);
}

void SdlHost::ToggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SetFullScreen(window_, !full, windowed_);
  RefreshOutputSize();
  dirty_ = true;
}

void SdlHost::RefreshOutputSize() {
  int w = kScreenWidth;
  int h = kScreenHeight;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  // The renderer draws from the window's top-left corner; where the window is really
  // smaller than SDL believes, the picture is fitted into the part that shows.
  int realW = 0;
  int realH = 0;
  if (RealWindowSize(window_, realW, realH)) {
    w = std::min(w, realW);
    h = std::min(h, realH);
  }
  outputW_ = w;
  outputH_ = h;
}

}  // namespace

std::unique_ptr<Host> MakeSdlHost() { return std::make_unique<SdlHost>(); }

}  // namespace korvel::platform

// What the program loads the window module for (platform/sdl/window_module.h). A failure to
// make the host is told by a null result, never by an exception across the module's edge.
extern "C" __attribute__((visibility("default"))) korvel::platform::Host* korvel_make_sdl_host() {
  try {
    return korvel::platform::MakeSdlHost().release();
  } catch (...) {
    return nullptr;
  }
}
