// Build tool: turns one PNG size of the program's icon into a header of RGBA bytes, which the
// window host hands to the window system as the window's icon.
//   make_icon_source <icon.png> <out.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_icon_source <icon.png> <out.h>\n");
    return 2;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, argv[1]) == 0) {
    std::fprintf(stderr, "make_icon_source: cannot read %s: %s\n", argv[1], image.message);
    return 1;
  }
  image.format = PNG_FORMAT_RGBA;
  if (image.width != image.height || image.width == 0 || image.width > 256) {
    std::fprintf(stderr, "make_icon_source: %s is not a square icon\n", argv[1]);
    png_image_free(&image);
    return 1;
  }
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
    std::fprintf(stderr, "make_icon_source: cannot decode %s: %s\n", argv[1], image.message);
    return 1;
  }
  std::ofstream out(argv[2]);
  out << "// Made by make_icon_source from " << argv[1] << "; do not edit.\n#pragma once\n\n"
      << "namespace korvel::platform {\n\ninline constexpr int kWindowIconSize = " << image.width
      << ";\ninline constexpr unsigned char kWindowIconRgba[] = {";
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    out << (i % 16 == 0 ? "\n   " : "") << ' ' << static_cast<unsigned>(pixels[i]) << ',';
  }
  out << "\n};\n\n}  // namespace korvel::platform\n";
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_icon_source: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
