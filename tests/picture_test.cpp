// The window's picture: after every update it is exactly the whole screen converted with the
// arrow drawn over it, every pixel that changed lies in a damage rectangle, and following the
// pointer touches only the arrow's old and new places.
#include "platform/picture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/host_input.h"

namespace korvel::platform {
namespace {

// The picture drawn from nothing: the whole screen converted, the arrow over it.
std::vector<std::uint32_t> Reference(const Framebuffer& fb, const PointerVisual& arrow) {
  WindowPicture fresh;
  fresh.Update(fb, arrow);
  return {fresh.Pixels(), fresh.Pixels() + kScreenWidth * kScreenHeight};
}

std::vector<std::uint32_t> Snapshot(const WindowPicture& p) {
  return {p.Pixels(), p.Pixels() + kScreenWidth * kScreenHeight};
}

bool Covered(const PictureDamage& d, int x, int y) {
  for (const ScreenRect& r : d) {
    if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
  }
  return false;
}

int Area(const PictureDamage& d) {
  int a = 0;
  for (const ScreenRect& r : d) a += r.w * r.h;
  return a;
}

TEST(WindowPicture, TheFirstUpdateIsTheWholeScreenInTrueColourWithTheArrowOver) {
  Framebuffer fb;
  fb.Set(0, 0, 15);
  fb.Set(100, 50, 4);
  WindowPicture p;
  const PictureDamage d = p.Update(fb, {true, 100, 50});
  ASSERT_EQ(d.count, 1u);
  EXPECT_EQ(d.rects[0], (ScreenRect{0, 0, kScreenWidth, kScreenHeight}));
  EXPECT_EQ(p.Row(0)[0], 0xFFFFFFu);
  EXPECT_EQ(p.Row(0)[1], 0x000000u);
  // The arrow's hot spot is its outline, black, over the red pixel.
  EXPECT_EQ(p.Row(50)[100], 0x000000u);
  EXPECT_EQ(p.Row(51)[101], 0x000000u);
  EXPECT_EQ(p.Row(52)[101], 0xFFFFFFu);
  EXPECT_EQ(p.Row(60)[100 + kArrowWidth], 0x000000u);
}

struct Change {
  std::string what;
  std::function<void(Framebuffer&, PointerVisual&)> apply;
};

TEST(WindowPicture, EachUpdateEqualsAFreshConversionAndItsDamageHoldsEveryChange) {
  const std::vector<Change> changes = {
      {"nothing", [](Framebuffer&, PointerVisual&) {}},
      {"the arrow moves a pixel", [](Framebuffer&, PointerVisual& a) { a.x += 1; }},
      {"the arrow jumps",
       [](Framebuffer&, PointerVisual& a) {
         a = {true, 500, 300};
       }},
      {"the arrow hides", [](Framebuffer&, PointerVisual& a) { a.visible = false; }},
      {"the arrow shows again", [](Framebuffer&, PointerVisual& a) { a.visible = true; }},
      {"a pixel under the arrow",
       [](Framebuffer& fb, PointerVisual& a) { fb.Set(a.x + 1, a.y + 2, 14); }},
      {"a label far from the arrow",
       [](Framebuffer& fb, PointerVisual&) {
         for (int x = 552; x < 640; ++x) fb.Set(x, 80, 15);
       }},
      {"a pixel set and set back",
       [](Framebuffer& fb, PointerVisual&) {
         fb.Set(3, 3, 9);
         fb.Set(3, 3, 0);
       }},
      {"two corners and the arrow",
       [](Framebuffer& fb, PointerVisual& a) {
         fb.Set(0, 0, 1);
         fb.Set(639, 479, 2);
         a = {true, 630, 470};
       }},
      {"the arrow half off the screen",
       [](Framebuffer&, PointerVisual& a) {
         a = {true, -5, 475};
       }},
      {"the palette",
       [](Framebuffer& fb, PointerVisual&) {
         fb.palette[0] = {20, 20, 20};
       }},
  };
  Framebuffer fb;
  for (int y = 0; y < kScreenHeight; y += 7) fb.Set(y % kScreenWidth, y, 7);
  PointerVisual arrow{true, 200, 200};
  WindowPicture p;
  p.Update(fb, arrow);
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    const std::vector<std::uint32_t> before = Snapshot(p);
    c.apply(fb, arrow);
    const PictureDamage d = p.Update(fb, arrow);
    const std::vector<std::uint32_t> after = Snapshot(p);
    ASSERT_EQ(after, Reference(fb, arrow));
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        const auto i = static_cast<std::size_t>(y * kScreenWidth + x);
        if (before[i] != after[i]) {
          ASSERT_TRUE(Covered(d, x, y)) << "pixel " << x << ", " << y;
        }
      }
    }
    for (const ScreenRect& r : d) {
      EXPECT_FALSE(r.Empty());
      EXPECT_GE(r.x, 0);
      EXPECT_GE(r.y, 0);
      EXPECT_LE(r.x + r.w, kScreenWidth);
      EXPECT_LE(r.y + r.h, kScreenHeight);
    }
  }
}

TEST(WindowPicture, FollowingThePointerTouchesOnlyTheArrowsTwoPlaces) {
  Framebuffer fb;
  WindowPicture p;
  p.Update(fb, {true, 100, 100});
  EXPECT_TRUE(p.Update(fb, {true, 100, 100}).Empty());
  const PictureDamage near = p.Update(fb, {true, 103, 101});
  EXPECT_EQ(near.count, 1u);
  EXPECT_LE(Area(near), (kArrowWidth + 3) * (kArrowHeight + 1));
  const PictureDamage far = p.Update(fb, {true, 400, 300});
  EXPECT_EQ(far.count, 2u);
  EXPECT_EQ(Area(far), 2 * kArrowWidth * kArrowHeight);
  // A label drawn while the pointer moves adds its own box, not the rows between.
  for (int x = 552; x < 640; ++x) fb.Set(x, 20, 15);
  const PictureDamage both = p.Update(fb, {true, 401, 300});
  EXPECT_EQ(both.count, 2u);
  EXPECT_LE(Area(both), 88 + (kArrowWidth + 1) * kArrowHeight);
}

TEST(PictureDamage, JoinsWhatTouchesAndNeverDropsARectangle) {
  PictureDamage d;
  d.Add({0, 0, 10, 10});
  d.Add({10, 0, 5, 5});  // shares an edge: one box
  ASSERT_EQ(d.count, 1u);
  EXPECT_EQ(d.rects[0], (ScreenRect{0, 0, 15, 10}));
  d.Add({100, 100, 1, 1});
  d.Add({200, 200, 1, 1});
  d.Add({});  // empty: dropped
  EXPECT_EQ(d.count, 3u);
  d.Add({300, 300, 2, 2});  // full: folded into one of the boxes
  EXPECT_EQ(d.count, 3u);
  EXPECT_TRUE(d.rects[0].x <= 300 && d.rects[0].x + d.rects[0].w >= 302);
  // A box that bridges two others makes one of all three.
  PictureDamage bridge;
  bridge.Add({0, 0, 5, 5});
  bridge.Add({20, 0, 5, 5});
  bridge.Add({5, 0, 15, 1});
  ASSERT_EQ(bridge.count, 1u);
  EXPECT_EQ(bridge.rects[0], (ScreenRect{0, 0, 25, 5}));
}

}  // namespace
}  // namespace korvel::platform
