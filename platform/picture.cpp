// The window's picture, converted from the framebuffer only where the screen or the arrow
// changed: the pointer moving over the worksheet changes two arrows' worth of pixels, and
// converting and uploading the whole 640 x 480 screen for that was most of what hover cost.
#include "platform/picture.h"

#include <algorithm>
#include <cstring>

#include "platform/host_input.h"

namespace korvel::platform {
namespace {

constexpr std::size_t kPixels = static_cast<std::size_t>(kScreenWidth) * kScreenHeight;
constexpr ScreenRect kWholeScreen{0, 0, kScreenWidth, kScreenHeight};

ScreenRect Clip(ScreenRect r) {
  const int x0 = std::max(r.x, 0);
  const int y0 = std::max(r.y, 0);
  const int x1 = std::min(r.x + r.w, kScreenWidth);
  const int y1 = std::min(r.y + r.h, kScreenHeight);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

// True when the two overlap or share an edge, so one box holds both at little extra cost.
bool Touch(const ScreenRect& a, const ScreenRect& b) {
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

ScreenRect Union(const ScreenRect& a, const ScreenRect& b) {
  const int x0 = std::min(a.x, b.x);
  const int y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w);
  const int y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

ScreenRect ArrowRect(const PointerVisual& arrow) {
  if (!arrow.visible) return {};
  return Clip({arrow.x, arrow.y, kArrowWidth, kArrowHeight});
}

void PictureDamage::Add(ScreenRect r) {
  if (r.Empty()) return;
  // A merge can make the box touch another one; merge until none is left to join.
  for (std::size_t i = 0; i < count;) {
    if (Touch(rects[i], r)) {
      r = Union(rects[i], r);
      rects[i] = rects[--count];
      i = 0;
    } else {
      ++i;
    }
  }
  if (count == kMaxRects) {
    // Full: fold the new one into the first box rather than lose it.
    rects[0] = Union(rects[0], r);
    return;
  }
  rects[count++] = r;
}

WindowPicture::WindowPicture() : pixels_(kPixels), shown_(kPixels) {}

PictureDamage WindowPicture::Update(const Framebuffer& fb, const PointerVisual& arrow, bool whole) {
  PictureDamage damage;
  const std::array<Rgb6, 16> palette = night_ ? NightPalette(fb.palette) : fb.palette;
  if (whole || !valid_ || palette != palette_) {
    ConvertAll(fb, palette);
    DrawArrow(arrow);
    damage.Add(kWholeScreen);
    return damage;
  }
  const bool arrowMoved = arrow.visible != arrow_.visible ||
                          (arrow.visible && (arrow.x != arrow_.x || arrow.y != arrow_.y));
  if (!arrowMoved && fb.version == version_) return damage;
  // Lift the old arrow, take in the screen's changes, put the arrow down where it is now.
  const ScreenRect old = ArrowRect(arrow_);
  Restore(old);
  damage.Add(old);
  if (fb.version != version_) damage.Add(ConvertChanges(fb));
  damage.Add(DrawArrow(arrow));
  return damage;
}

void WindowPicture::Restore(const ScreenRect& r) {
  for (int y = r.y; y < r.y + r.h; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * kScreenWidth;
    for (int x = r.x; x < r.x + r.w; ++x) {
      pixels_[row + static_cast<std::size_t>(x)] = lut_[shown_[row + static_cast<std::size_t>(x)]];
    }
  }
}

ScreenRect WindowPicture::ConvertChanges(const Framebuffer& fb) {
  ScreenRect box;
  for (int y = 0; y < kScreenHeight; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * kScreenWidth;
    const std::uint8_t* now = fb.pixels.data() + row;
    std::uint8_t* was = shown_.data() + row;
    if (std::memcmp(now, was, kScreenWidth) == 0) continue;
    int first = 0;
    while (now[first] == was[first]) ++first;
    int last = kScreenWidth - 1;
    while (now[last] == was[last]) --last;
    for (int x = first; x <= last; ++x) {
      was[x] = now[x] & 0x0Fu;
      pixels_[row + static_cast<std::size_t>(x)] = lut_[was[x]];
    }
    const ScreenRect span{first, y, last - first + 1, 1};
    box = box.Empty() ? span : Union(box, span);
  }
  version_ = fb.version;
  return box;
}

void WindowPicture::ConvertAll(const Framebuffer& fb, const std::array<Rgb6, 16>& palette) {
  palette_ = palette;
  for (std::size_t i = 0; i < lut_.size(); ++i) lut_[i] = ToXrgb8888(palette_[i]);
  for (std::size_t i = 0; i < kPixels; ++i) {
    shown_[i] = fb.pixels[i] & 0x0Fu;
    pixels_[i] = lut_[shown_[i]];
  }
  version_ = fb.version;
  valid_ = true;
}

ScreenRect WindowPicture::DrawArrow(const PointerVisual& arrow) {
  arrow_ = arrow;
  if (!arrow.visible) return {};
  for (int ay = 0; ay < kArrowHeight; ++ay) {
    const int y = arrow.y + ay;
    for (int ax = 0; ax < kArrowWidth; ++ax) {
      const int x = arrow.x + ax;
      const char m = kArrow[static_cast<std::size_t>(ay)][static_cast<std::size_t>(ax)];
      if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight || m == '.') continue;
      pixels_[static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x)] =
          m == 'X' ? 0x000000u
          : night_ ? ToXrgb8888(kNightArrow)
                   : 0xFFFFFFu;
    }
  }
  return ArrowRect(arrow);
}

}  // namespace korvel::platform
