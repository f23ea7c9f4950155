// The picture a window shows: the framebuffer in 0x00RRGGBB with the pointer arrow over it,
// brought up to date by converting only what changed since it was last shown, with the
// rectangles that changed, so a window uploads and copies only those.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/host.h"

namespace korvel::platform {

// A rectangle of screen pixels; empty when w or h is 0.
struct ScreenRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// The rectangles of the picture that an update changed; none when nothing did. They may
// cover pixels that did not change, never miss one that did.
struct PictureDamage {
  static constexpr std::size_t kMaxRects = 3;
  std::array<ScreenRect, kMaxRects> rects{};
  std::size_t count = 0;

  bool Empty() const { return count == 0; }
  const ScreenRect* begin() const { return rects.data(); }
  const ScreenRect* end() const { return rects.data() + count; }
  // Adds `r`, merged with a rectangle it overlaps or touches; an empty one is dropped.
  void Add(ScreenRect r);
};

class WindowPicture {
 public:
  WindowPicture();

  // Brings the picture to `fb` with `arrow` over it and returns what changed. The first
  // update, one after a palette change, and one with `whole` redo the whole screen.
  PictureDamage Update(const Framebuffer& fb, const PointerVisual& arrow, bool whole = false);
  // The picture shows the framebuffer through its night palette from the next update on.
  void SetNight(bool night) { night_ = night; }

  // The picture, kScreenWidth pixels a row, and one row of it.
  const std::uint32_t* Pixels() const { return pixels_.data(); }
  const std::uint32_t* Row(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * kScreenWidth;
  }
  static constexpr int kPitchBytes = kScreenWidth * static_cast<int>(sizeof(std::uint32_t));

 private:
  // Rewrites the picture from the screen as last converted, within `r`.
  void Restore(const ScreenRect& r);
  // Converts what differs between `fb` and the screen as last converted; returns the box.
  ScreenRect ConvertChanges(const Framebuffer& fb);
  void ConvertAll(const Framebuffer& fb, const std::array<Rgb6, 16>& palette);
  ScreenRect DrawArrow(const PointerVisual& arrow);

  std::vector<std::uint32_t> pixels_;
  // The screen as last converted, and what it was converted with.
  std::vector<std::uint8_t> shown_;
  std::array<Rgb6, 16> palette_{};
  std::array<std::uint32_t, 16> lut_{};
  std::uint64_t version_ = 0;
  PointerVisual arrow_;
  bool valid_ = false;
  bool night_ = false;
};

// Where the arrow covers the screen when drawn as `arrow` says; empty when it is hidden.
ScreenRect ArrowRect(const PointerVisual& arrow);

}  // namespace korvel::platform
