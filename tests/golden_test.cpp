// Golden-image support: PNG round trip and the description of a difference.
#include "tests/support/golden.h"

#include <gtest/gtest.h>

#include "platform/screen.h"
#include "tests/support/test_program.h"

namespace korvel {
namespace {

TEST(Golden, PngKeepsEveryPixelAndThePalette) {
  // Given a screen with every attribute and a changed palette
  testing::TestProgram t;
  for (int a = 0; a < 16; ++a) platform::FillBox(t.p().machine, a * 40, 0, a * 40 + 39, 479, a);
  platform::SetPalette(t.p().machine, 0, 20 + 256 * 20 + 65536 * 20);
  const auto image = testing::ToRgbImage(t.p().machine.fb);
  // When it is written as PNG and read back
  const auto file = t.dir / "screen.png";
  std::string error;
  ASSERT_TRUE(testing::WritePng(file, image, &error)) << error;
  const auto back = testing::ReadPng(file, &error);
  // Then the image is the same, pixel for pixel, and the grey is 81 (20 widened)
  ASSERT_TRUE(back.has_value()) << error;
  EXPECT_EQ(*back, image);
  EXPECT_EQ(image.rgb[0], 81);
  EXPECT_EQ(testing::DescribeDifference(image, *back), "");
}

TEST(Golden, DifferenceNamesCountAndFirstPixel) {
  testing::TestProgram t;
  const auto expected = testing::ToRgbImage(t.p().machine.fb);
  platform::FillBox(t.p().machine, 3, 2, 4, 2, 15);
  const auto actual = testing::ToRgbImage(t.p().machine.fb);
  EXPECT_EQ(testing::DescribeDifference(expected, actual),
            "2 pixels differ; first at (3, 2): rgb(255, 255, 255), expected rgb(0, 0, 0)");
}

TEST(Golden, ScaledImageRepeatsEachPixel) {
  testing::TestProgram t;
  t.p().machine.fb.Set(1, 0, 15);
  const auto image = testing::ToRgbImage(t.p().machine.fb, 2);
  EXPECT_EQ(image.width, 1280);
  EXPECT_EQ(image.height, 960);
  const auto px = [&](int x, int y) {
    return image.rgb[(static_cast<std::size_t>(y) * 1280 + x) * 3];
  };
  EXPECT_EQ(px(1, 0), 0);
  EXPECT_EQ(px(2, 0), 255);
  EXPECT_EQ(px(3, 1), 255);
  EXPECT_EQ(px(4, 0), 0);
}

TEST(Golden, UnreadableFileIsAnErrorNotACrash) {
  testing::TestProgram t;
  std::string error;
  EXPECT_FALSE(testing::ReadPng(t.dir / "missing.png", &error).has_value());
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace korvel
