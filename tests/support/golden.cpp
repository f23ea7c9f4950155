// Golden images: framebuffer to RGB, PNG reading and writing through libpng's simplified
// interface (which reports errors by return value, no longjmp through C++ frames).
#include "tests/support/golden.h"

#include <png.h>

#include <algorithm>
#include <sstream>

#include "tests/support/test_program.h"

namespace korvel::testing {

// Turns a screen into RGB bytes, moves such images to and from PNG files, and judges a screen
// against a stored reference. CheckGolden drives the rest: it converts the framebuffer at scale 1,
// finds the reference through GoldenPath, reads it and asks DescribeDifference for a verdict,
// where an empty text means equal. PNG failures come back as an error text that ends up in the
// check's message, so an unreadable reference fails the test with its reason.
RgbImage ToRgbImage(const platform::Framebuffer& fb, int scale) {
  scale = std::clamp(scale, 1, 16);
  RgbImage img;
  img.width = platform::kScreenWidth * scale;
  img.height = platform::kScreenHeight * scale;
  img.rgb.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 3);
  std::size_t o = 0;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      // Integer division repeats each screen pixel over a block: at scale 2, output columns 4 and
      // 5 both read screen column 2. The mask keeps the palette index in 0..15.
      const auto c = fb.palette[fb.At(x / scale, y / scale) & 0x0F];
      img.rgb[o++] = platform::Level6To8(c.r);
      img.rgb[o++] = platform::Level6To8(c.g);
      img.rgb[o++] = platform::Level6To8(c.b);
    }
  }
  return img;
}

bool WritePng(const std::filesystem::path& file, const RgbImage& image, std::string* error) {
  // libpng gets only a pointer and a row stride, so a buffer shorter than width * height * 3 would
  // be read past its end.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() !=
          static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3) {
    if (error) *error = "not a whole RGB image";
    return false;
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  const bool ok = png_image_write_to_file(&png, file.c_str(), 0, image.rgb.data(), image.width * 3,
                                          nullptr) != 0;
  if (!ok && error) *error = std::string("cannot write ") + file.string() + ": " + png.message;
  png_image_free(&png);
  return ok;
}

std::optional<RgbImage> ReadPng(const std::filesystem::path& file, std::string* error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, file.c_str()) == 0) {
    if (error) *error = std::string("cannot read ") + file.string() + ": " + png.message;
    png_image_free(&png);
    return std::nullopt;
  }
  // Opening the file set this field to the file's own format; it must be replaced before
  // PNG_IMAGE_SIZE and the decoding, which both go by it.
  png.format = PNG_FORMAT_RGB;
  RgbImage img;
  img.width = static_cast<int>(png.width);
  img.height = static_cast<int>(png.height);
  img.rgb.resize(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, img.rgb.data(), 0, nullptr) == 0) {
    if (error) *error = std::string("cannot decode ") + file.string() + ": " + png.message;
    png_image_free(&png);
    return std::nullopt;
  }
  // Finishing a read releases libpng's state by itself, so there is no png_image_free here.
  return img;
}

std::string DescribeDifference(const RgbImage& expected, const RgbImage& actual) {
  std::ostringstream out;
  if (expected.width != actual.width || expected.height != actual.height) {
    out << "size " << actual.width << "x" << actual.height << ", expected " << expected.width << "x"
        << expected.height;
    return out.str();
  }
  std::size_t count = 0;
  std::size_t first = 0;
  // Equal sizes let one index serve both buffers, provided each holds width * height * 3 bytes.
  for (std::size_t i = 0; i + 2 < expected.rgb.size(); i += 3) {
    if (expected.rgb[i] != actual.rgb[i] || expected.rgb[i + 1] != actual.rgb[i + 1] ||
        expected.rgb[i + 2] != actual.rgb[i + 2]) {
      if (count++ == 0) first = i;
    }
  }
  if (count == 0) return "";
  // Byte offset to coordinates: in a 640-wide image, offset 1929 is pixel 643, which is (3, 1).
  const std::size_t pixel = first / 3;
  const auto w = static_cast<std::size_t>(expected.width);
  out << count << " pixels differ; first at (" << pixel % w << ", " << pixel / w << "): rgb("
      << int{actual.rgb[first]} << ", " << int{actual.rgb[first + 1]} << ", "
      << int{actual.rgb[first + 2]} << "), expected rgb(" << int{expected.rgb[first]} << ", "
      << int{expected.rgb[first + 1]} << ", " << int{expected.rgb[first + 2]} << ")";
  return out.str();
}

std::filesystem::path GoldenPath(const std::string& name) {
  return TestSourceDirectory() / "golden" / (name + ".png");
}

GoldenCheck CheckGolden(const platform::Framebuffer& fb, const std::string& name) {
  GoldenCheck result;
  const RgbImage actual = ToRgbImage(fb);
  const auto golden = GoldenPath(name);
  std::string error;
  if (!std::filesystem::exists(golden)) {
    std::error_code ec;
    // The error code is dropped because a folder that could not be made shows up as WritePng's
    // failure just below.
    std::filesystem::create_directories(golden.parent_path(), ec);
    if (WritePng(golden, actual, &error)) {
      result.message = "no reference image; wrote " + golden.string() +
                       " from this run: look at it, then commit it";
    } else {
      result.message = "no reference image, and " + error;
    }
    return result;
  }
  const auto expected = ReadPng(golden, &error);
  if (!expected) {
    result.message = error;
    return result;
  }
  const std::string diff = DescribeDifference(*expected, actual);
  if (diff.empty()) {
    result.matches = true;
    return result;
  }
  auto actualPath = golden;
  // Only the last extension is replaced: menu.png becomes menu.actual.png, so the reference stays
  // untouched.
  actualPath.replace_extension(".actual.png");
  result.message = name + ": " + diff;
  if (WritePng(actualPath, actual, &error)) {
    result.message += "; this run's image is " + actualPath.string();
  } else {
    result.message += "; " + error;
  }
  return result;
}

}  // namespace korvel::testing
