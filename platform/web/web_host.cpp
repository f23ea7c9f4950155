// The browser page as the machine: the screen on one canvas and the pointer arrow on a second
// one laid over it, keys and buttons from the page's events, the page's local clock. The
// program's loops block as in the window; each wait gives the browser its turn
// (emscripten_sleep, through Asyncify), and that is when events come in and the canvas shows.
#include "platform/web/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_input.h"

// The page's side (web/page.js installs Module.korvelPage before the program starts).
// clang-format off
// Gives the page its turn until korvel_web_wake is called (an event came) or `ms` have passed
// (never, for -1). The program sleeps meanwhile, through Asyncify, at no cost to the page.
EM_ASYNC_JS(void, korvel_web_wait, (int ms), {
  await new Promise((resolve) => {
    let timer = null;
    const done = () => {
      clearTimeout(timer);
      Module.korvelWake = null;
      resolve();
    };
    if (ms >= 0) timer = setTimeout(done, ms);
    Module.korvelWake = done;
  });
});
EM_JS(void, korvel_web_wake, (), {
  if (Module.korvelWake) Module.korvelWake();
});
EM_JS(void, korvel_web_present, (const std::uint8_t* rgba), {
  Module.korvelPage.present(HEAPU8.subarray(rgba, rgba + 640 * 480 * 4));
});
EM_JS(void, korvel_web_arrow, (const char* rows, int width, int height, int r, int g, int b), {
  Module.korvelPage.setArrow(UTF8ToString(rows), width, height, [r, g, b]);
});
EM_JS(void, korvel_web_pointer, (int visible, int x, int y), {
  Module.korvelPage.pointer(visible !== 0, x, y);
});
EM_JS(void, korvel_web_text_line, (const char* line), {
  Module.korvelPage.textLine(UTF8ToString(line));
});
EM_JS(void, korvel_web_display, (int open), {
  Module.korvelPage.display(open !== 0);
});
EM_JS(void, korvel_web_field, (int kind, int x, int y, int width, int height), {
  Module.korvelPage.field(kind, x, y, width, height);
});
EM_JS(void, korvel_web_tapped_field, (int kind), {
  Module.korvelPage.tappedField(kind);
});
EM_JS(void, korvel_web_ended, (int status), {
  Module.korvelPage.ended(status);
});
EM_JS(double, korvel_web_local_seconds, (), {
  const d = new Date();
  return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds() + d.getMilliseconds() / 1000;
});
// clang-format on

namespace korvel::platform {
namespace {

// The page's elements: the screen canvas, and the pointer canvas over it that takes the
// pointer, the buttons, the touches and (it can hold the focus) the keys; while an editor
// runs, the input element over its field holds the focus and takes the keys, so that a
// phone or tablet brings up its keyboard.
constexpr const char* kPointerCanvas = "#pointer";
constexpr const char* kEntry = "#entry";

// The letters of the Ctrl keys the program reads: Save, Open (Load), Print, undo (Z, and
// Ctrl+Shift+Z to redo) and redo (Y).
constexpr std::string_view kProgramControlLetters = "sopzy";

// As in the window, only a run of polls that find nothing new blocks (IdleWatch says when):
// until the next event, or until the next tick of the 18.2 Hz clock when the program has read
// the clock since it last blocked (a fade, a timed message, the editor's blinking cursor) or
// a button change waits to be forgotten. An idle worksheet then costs the page nothing.
// A loop that is busy (drawing, computing a print) still gives the page a turn this often,
// so the picture shows and the page answers.
constexpr double kYieldEveryMs = 10;
// A busy program presents no closer together than one frame.
constexpr double kFrameMs = 16;

// The page's millisecond clock, folded into the 32 bits the pointer tracker counts in.
std::uint32_t Ms32(double ms) {
  if (!std::isfinite(ms) || ms < 0) return 0;
  return static_cast<std::uint32_t>(std::fmod(ms, 4294967296.0));
}

NamedKey NamedKeyOf(std::string_view key) {
  struct Name {
    std::string_view key;
    NamedKey named;
  };
  static constexpr std::array<Name, 17> kNames{{
      {"F1", NamedKey::kF1},
      {"F2", NamedKey::kF2},
      {"Home", NamedKey::kHome},
      {"ArrowUp", NamedKey::kUp},
      {"PageUp", NamedKey::kPgUp},
      {"ArrowLeft", NamedKey::kLeft},
      {"ArrowRight", NamedKey::kRight},
      {"End", NamedKey::kEnd},
      {"ArrowDown", NamedKey::kDown},
      {"PageDown", NamedKey::kPgDn},
      {"Insert", NamedKey::kIns},
      {"Delete", NamedKey::kDel},
      {"Enter", NamedKey::kEnter},
      {"Backspace", NamedKey::kBackspace},
      {"Escape", NamedKey::kEscape},
      {"Tab", NamedKey::kTab},
      {"Esc", NamedKey::kEscape},
  }};
  for (const Name& n : kNames) {
    if (n.key == key) return n.named;
  }
  return NamedKey::kNone;
}

// True when `key` is the text of one character (one UTF-8 sequence), as the page names a
// key that types something.
bool IsOneCharacter(std::string_view key) {
  if (key.empty()) return false;
  const auto b0 = static_cast<std::uint8_t>(key[0]);
  const std::size_t len = b0 < 0x80 ? 1 : b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
  return len != 0 && key.size() == len;
}

class WebHostImpl : public Host {
 public:
  WebHostImpl() = default;
  ~WebHostImpl() override { CloseDisplay(); }
  WebHostImpl(const WebHostImpl&) = delete;
  WebHostImpl& operator=(const WebHostImpl&) = delete;

  bool OpenDisplay(const Framebuffer& fb) override;
  void CloseDisplay() override;
  void TextScreenLine(std::string_view line) override {
    const std::string text(line);
    korvel_web_text_line(text.c_str());
    PutLine(stdout, line);
  }

  // A file or display that failed, with the reason: the browser's console, as its error log.
  void ErrorLine(std::string_view line) override { PutLine(stderr, line); }
  bool PointerInstalled() override { return true; }
  PointerState Pointer() override;
  void SetPointerVisual(const PointerVisual& visual) override { visual_ = visual; }
  std::string NextKey() override;
  double SecondsSinceMidnight() override;

  void SetUnsavedProbe(std::function<bool()> probe) override { unsaved_ = std::move(probe); }
  void SetFieldProbe(std::function<FieldKind(int x, int y)> probe) override {
    fieldProbe_ = std::move(probe);
  }
  void EditField(const FieldBox& field) override {
    field_ = field;
    korvel_web_field(static_cast<int>(field.kind), field.x, field.y, field.width, field.height);
  }
  void Ended(int status) override { korvel_web_ended(status); }
  void SetNightPalette(bool night) override {
    if (night == night_) return;
    night_ = night;
    dirty_ = true;
    if (callbacksSet_) SendArrow();
  }

 private:
  static EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* self);
  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
  static EM_BOOL OnBlur(int, const EmscriptenFocusEvent* e, void* self);
  static const char* OnBeforeUnload(int, const void*, void* self);

  bool Open() const { return fb_ != nullptr; }
  // An input event came: the program hears of it at once, also when it sleeps.
  void Woken() {
    inputSeen_ = true;
    korvel_web_wake();
  }
  // The program is idle: presents what it drew, then waits for the next event or the clock.
  void Block();
  // How long Block may wait, in milliseconds; -1 for as long as no event comes.
  int WaitTimeout() const;
  // The arrow's picture to the page, filled white, or amber at night; drawn again where it is.
  void SendArrow();
  void MapPointer(long targetX, long targetY);
  // A turn for the browser when the program has not given one for a while; presents what
  // changed when a frame is due.
  void Breathe();
  bool NeedsPresent() const;
  void Present();
  // The arrow as it is drawn: none while the pilot uses a finger, which needs no arrow.
  PointerVisual ShownArrow() const { return touching_ ? PointerVisual{} : visual_; }

  const Framebuffer* fb_ = nullptr;
  bool callbacksSet_ = false;
  bool dirty_ = true;
  bool night_ = false;
  PointerVisual visual_;
  PresentedFrame presented_;
  // The screen as the canvas takes it: 4 bytes (red, green, blue, opaque) a pixel.
  std::vector<std::uint8_t> rgba_ =
      std::vector<std::uint8_t>(static_cast<std::size_t>(kScreenWidth * kScreenHeight * 4));
  double lastPresentMs_ = -1e9;
  double lastYieldMs_ = 0;
  // An input event came since the host last blocked.
  bool inputSeen_ = false;
  // The clock was read since the host last blocked: the program waits for time.
  bool clockRead_ = false;
  IdleWatch idle_;
  KeyTranslator keys_;
  PointerTracker pointer_;
  std::function<bool()> unsaved_;
  std::function<FieldKind(int, int)> fieldProbe_;
  FieldBox field_;
  bool touching_ = false;  // the last pointer input was a touch
  int fingers_ = 0;        // fingers on the screen: one is the left button, two both
  int touchX_ = 0;
  int touchY_ = 0;
};

bool WebHostImpl::OpenDisplay(const Framebuffer& fb) {
  if (!callbacksSet_) {
    emscripten_set_keydown_callback(kPointerCanvas, this, EM_TRUE, &WebHostImpl::OnKeyDown);
    emscripten_set_keydown_callback(kEntry, this, EM_TRUE, &WebHostImpl::OnKeyDown);
    emscripten_set_touchstart_callback(kPointerCanvas, this, EM_TRUE, &WebHostImpl::OnTouch);
    emscripten_set_touchmove_callback(kPointerCanvas, this, EM_TRUE, &WebHostImpl::OnTouch);
    emscripten_set_touchend_callback(kPointerCanvas, this, EM_TRUE, &WebHostImpl::OnTouch);
    emscripten_set_touchcancel_callback(kPointerCanvas, this, EM_TRUE, &WebHostImpl::OnTouch);
    emscripten_set_mousedown_callback(kPointerCanvas, this, EM_TRUE, &WebHostImpl::OnMouse);
    emscripten_set_mousemove_callback(kPointerCanvas, this, EM_TRUE, &WebHostImpl::OnMouse);
    // A button let go outside the canvas still comes up.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
                                    &WebHostImpl::OnMouse);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
                                 &WebHostImpl::OnBlur);
    emscripten_set_beforeunload_callback(this, &WebHostImpl::OnBeforeUnload);
    SendArrow();
    callbacksSet_ = true;
  }
  fb_ = &fb;
  // Shown at the program's first wait, with whatever it has drawn by then: at start-up that
  // is the title, with no frame of a blank screen and no turn for the page before it (the
  // page has just had its turn, and the screen is a frame old only from now on).
  dirty_ = true;
  lastPresentMs_ = lastYieldMs_ = emscripten_get_now();
  korvel_web_display(1);
  return true;
}

void WebHostImpl::SendArrow() {
  std::string rows;
  for (std::string_view row : kArrow) rows.append(row);
  const Rgb6 fill = night_ ? kNightArrow : Rgb6{63, 63, 63};
  korvel_web_arrow(rows.c_str(), kArrowWidth, kArrowHeight, Level6To8(fill.r), Level6To8(fill.g),
                   Level6To8(fill.b));
  presented_.visual = PointerVisual{};
}

void WebHostImpl::CloseDisplay() {
  if (fb_ == nullptr) return;
  fb_ = nullptr;
  korvel_web_pointer(0, 0, 0);
  korvel_web_display(0);
}

PointerState WebHostImpl::Pointer() {
  if (!Open()) return pointer_.Live();
  idle_.InputPolled();
  Breathe();
  bool fresh = false;
  PointerState s = pointer_.Poll(Ms32(emscripten_get_now()), fresh);
  if (!fresh && idle_.PointerIdle(fb_)) {
    Block();
    s = pointer_.Poll(Ms32(emscripten_get_now()), fresh);
  }
  if (fresh) idle_.Progress(fb_);
  return s;
}

std::string WebHostImpl::NextKey() {
  if (!Open()) return "";
  idle_.InputPolled();
  Breathe();
  std::string k = keys_.Next();
  if (k.empty() && idle_.KeyIdle(fb_)) {
    Block();
    k = keys_.Next();
  }
  if (!k.empty()) idle_.Progress(fb_);
  return k;
}

double LocalSeconds() {
  const double s = korvel_web_local_seconds();
  if (!std::isfinite(s)) return 0;
  return std::clamp(s, 0.0, 86399.999999);
}

double WebHostImpl::SecondsSinceMidnight() {
  double now = LocalSeconds();
  if (!Open()) return now;
  clockRead_ = true;
  // Reads of the same tick one after the other, with no other call between, are a wait on
  // the clock: sleep until the tick has passed (or input comes) instead of reading on.
  if (idle_.ClockWaits(now)) {
    Block();
    now = LocalSeconds();
    idle_.ClockRead(now);
  } else {
    Breathe();
  }
  return now;
}

void WebHostImpl::Breathe() {
  if (emscripten_get_now() - lastYieldMs_ >= kYieldEveryMs) {
    // Events arrive now; the canvas shows what was presented.
    if (NeedsPresent() && emscripten_get_now() - lastPresentMs_ >= kFrameMs) Present();
    korvel_web_wait(0);
    lastYieldMs_ = emscripten_get_now();
  } else if (NeedsPresent() && emscripten_get_now() - lastPresentMs_ >= kFrameMs) {
    Present();
  }
}

void WebHostImpl::Block() {
  // Whatever the program drew is on the canvas before it sleeps, never held back for the next
  // frame: the answer to a key or a tap, the title, the step of a fade. The browser shows it
  // at its next paint; the pointer's moves come no faster than the browser paints.
  if (NeedsPresent()) Present();
  // Input that came while the program was busy is looked at before the host sleeps.
  if (!inputSeen_) korvel_web_wait(WaitTimeout());
  inputSeen_ = false;
  clockRead_ = false;
  lastYieldMs_ = emscripten_get_now();
}

int WebHostImpl::WaitTimeout() const {
  if (clockRead_ || pointer_.FirstUnseenChange(Ms32(emscripten_get_now())) != kNoInputOrder) {
    return MsToNextTick(LocalSeconds());
  }
  return -1;
}

bool WebHostImpl::NeedsPresent() const {
  if (fb_ == nullptr) return false;
  return dirty_ || presented_.ScreenDiffers(*fb_) || presented_.ArrowDiffers(ShownArrow());
}

void WebHostImpl::Present() {
  if (fb_ == nullptr) return;
  if (dirty_ || presented_.ScreenDiffers(*fb_)) {
    std::array<std::array<std::uint8_t, 4>, 16> colours{};
    const std::array<Rgb6, 16> palette = night_ ? NightPalette(fb_->palette) : fb_->palette;
    for (std::size_t a = 0; a < colours.size(); ++a) {
      const Rgb6 c = palette[a];
      colours[a] = {Level6To8(c.r), Level6To8(c.g), Level6To8(c.b), 255};
    }
    std::uint8_t* out = rgba_.data();
    for (const std::uint8_t attribute : fb_->pixels) {
      std::memcpy(out, colours[attribute & 15u].data(), 4);
      out += 4;
    }
    korvel_web_present(rgba_.data());
    presented_.ScreenShown(*fb_);
    dirty_ = false;
  }
  const PointerVisual arrow = ShownArrow();
  if (presented_.ArrowDiffers(arrow)) {
    korvel_web_pointer(arrow.visible ? 1 : 0, arrow.x, arrow.y);
    presented_.visual = arrow;
  }
  lastPresentMs_ = emscripten_get_now();
}

void WebHostImpl::MapPointer(long targetX, long targetY) {
  double w = kScreenWidth;
  double h = kScreenHeight;
  if (emscripten_get_element_css_size(kPointerCanvas, &w, &h) != EMSCRIPTEN_RESULT_SUCCESS ||
      !(w >= 1) || !(h >= 1)) {
    w = kScreenWidth;
    h = kScreenHeight;
  }
  // The canvas is the 640 x 480 screen shown at a whole scale; its size in the page's
  // pixels gives the scale.
  const double fx = std::floor(static_cast<double>(targetX) * kScreenWidth / w);
  const double fy = std::floor(static_cast<double>(targetY) * kScreenHeight / h);
  pointer_.Move(static_cast<int>(std::clamp(fx, -1.0, static_cast<double>(kScreenWidth))),
                static_cast<int>(std::clamp(fy, -1.0, static_cast<double>(kScreenHeight))));
}

EM_BOOL WebHostImpl::OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* self) {
  auto& host = *static_cast<WebHostImpl*>(self);
  host.Woken();
  // A pointer poll that follows must not block with the key unread.
  host.idle_.KeyArrived();
  const std::string_view key(e->key);
  char letter = 0;
  if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0]))) {
    letter = key[0];
  } else if (std::strlen(e->code) == 4 && std::strncmp(e->code, "Key", 3) == 0) {
    // Alt+letter on a layout where Alt composes another character: the key's place names it.
    letter = static_cast<char>(e->code[3] - 'A' + 'a');
  }
  // Ctrl+Alt is AltGr on some systems: it types characters, never a command.
  const bool altGr = e->ctrlKey && e->altKey;
  if (e->ctrlKey && !altGr && !e->metaKey) {
    // The program's Ctrl keys are the program's, and the browser does not see them: Save,
    // Load and Print would otherwise open the browser's own dialogs for the page, and undo
    // and redo are the worksheet's. Every other Ctrl key (reload, new tab, close, the
    // address bar, copy) and Ctrl+Shift with anything but Z stays the browser's.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    const bool ours = lower != 0 && kProgramControlLetters.find(lower) != std::string_view::npos &&
                      (!e->shiftKey || lower == 'z');
    if (!ours) return EM_FALSE;
    host.keys_.Control(lower, e->shiftKey);
    return EM_TRUE;
  }
  // The browser's own keys stay the browser's: anything with Cmd, and the function keys the
  // program does not read (it reads F1 and F2), so that F5 reloads, F11 goes full screen and
  // F3 finds, as on any page.
  if (e->metaKey || (e->ctrlKey && !altGr)) return EM_FALSE;
  NamedKey named = NamedKeyOf(key);
  if (named == NamedKey::kNone && key.size() >= 2 && key[0] == 'F' &&
      std::all_of(key.begin() + 1, key.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return EM_FALSE;
  }
  if (named == NamedKey::kTab && e->shiftKey) named = NamedKey::kShiftTab;
  const bool alt = e->altKey && !altGr;
  host.keys_.KeyDown(named, letter, alt);
  if (named == NamedKey::kNone && IsOneCharacter(key)) host.keys_.Text(key);
  return named != NamedKey::kNone || IsOneCharacter(key) || alt ? EM_TRUE : EM_FALSE;
}

EM_BOOL WebHostImpl::OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
  auto& host = *static_cast<WebHostImpl*>(self);
  host.Woken();
  const std::uint32_t ms = Ms32(emscripten_get_now());
  if (type != EMSCRIPTEN_EVENT_MOUSEUP) {
    host.touching_ = false;
    host.MapPointer(e->targetX, e->targetY);
  }
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN || type == EMSCRIPTEN_EVENT_MOUSEUP) {
    // Button 0 is the left (main) button, 2 the right one; the middle one is not used.
    if (e->button == 0 || e->button == 2) {
      host.pointer_.Button(e->button == 2, type == EMSCRIPTEN_EVENT_MOUSEDOWN, ms);
    }
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
  }
  return EM_FALSE;
}

EM_BOOL WebHostImpl::OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
  auto& host = *static_cast<WebHostImpl*>(self);
  host.Woken();
  host.touching_ = true;
  const bool lifting = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
  // The fingers still down; the pointer follows the first of them.
  int fingers = 0;
  const int listed = std::clamp(e->numTouches, 0, 32);
  for (int i = 0; i < listed; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (lifting && t.isChanged) continue;
    if (fingers++ == 0) host.MapPointer(t.targetX, t.targetY);
  }
  const PointerState at = host.pointer_.Live();
  const std::uint32_t ms = Ms32(emscripten_get_now());
  // One finger is the left button; a second one adds the right, so two fingers together are
  // both buttons, as Quit asks.
  const bool wasLeft = host.fingers_ >= 1, wasRight = host.fingers_ >= 2;
  if (!wasLeft && fingers >= 1) host.pointer_.Button(false, true, ms);
  if (!wasRight && fingers >= 2) host.pointer_.Button(true, true, ms);
  if (wasRight && fingers < 2) host.pointer_.Button(true, false, ms);
  if (wasLeft && fingers < 1) host.pointer_.Button(false, false, ms);
  host.fingers_ = fingers;
  if (!lifting) {
    host.touchX_ = at.x;
    host.touchY_ = at.y;
  } else if (fingers == 0 && type == EMSCRIPTEN_EVENT_TOUCHEND && host.fieldProbe_ &&
             host.field_.kind == FieldKind::kNone) {
    const FieldKind kind = host.fieldProbe_(host.touchX_, host.touchY_);
    if (kind != FieldKind::kNone) korvel_web_tapped_field(static_cast<int>(kind));
  }
  // The page neither scrolls, zooms nor makes mouse events of it.
  return EM_TRUE;
}

EM_BOOL WebHostImpl::OnBlur(int, const EmscriptenFocusEvent* e, void* self) {
  auto& host = *static_cast<WebHostImpl*>(self);
  // Only the window losing the focus lets the buttons go: the focus moving between the
  // screen and the input over an edited field is no reason to.
  if (e->id[0] != '\0') return EM_FALSE;
  host.pointer_.ReleaseAll(Ms32(emscripten_get_now()));
  host.Woken();
  return EM_FALSE;
}

const char* WebHostImpl::OnBeforeUnload(int, const void*, void* self) {
  auto& host = *static_cast<WebHostImpl*>(self);
  // Any text makes the browser ask its own "leave site?" question; the text is not shown.
  if (host.unsaved_ && host.unsaved_()) return "The worksheet has changes that are not saved.";
  return nullptr;
}

}  // namespace

std::unique_ptr<Host> MakeWebHost() { return std::make_unique<WebHostImpl>(); }

}  // namespace korvel::platform
