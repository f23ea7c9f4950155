// The vector page drawn with cairo into a PDF, its text in Liberation Sans from the folder
// Debian installs it in (package fonts-liberation2), loaded through fontconfig's FreeType.
#include "platform/cairo/cairo_page.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <array>
#include <filesystem>
#include <system_error>

namespace korvel::platform {
namespace {

// Draws one page onto a cairo PDF surface whose bytes are gathered in a vector. NewCairoPdfPage
// hands out a page only after Start has loaded both faces and opened the surface and its context.
// The drawing calls then work through that context, each setting the colour it needs, and Finish
// closes the document and gives up the bytes. Finish also releases the context and the faces, so
// it must be the last call on a page.
constexpr std::array<const char*, 2> kFontFolders = {"/usr/share/fonts/truetype/liberation2",
                                                     "/usr/share/fonts/truetype/liberation"};
// In the order of faces_: Select takes 0 for regular and 1 for bold.
constexpr std::array<const char*, 2> kFontFiles = {"LiberationSans-Regular.ttf",
                                                   "LiberationSans-Bold.ttf"};

// The first folder that holds the file; empty when none does.
std::string FontPath(const char* file) {
  for (const char* folder : kFontFolders) {
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::path(folder) / file;
    // The error_code form makes a folder that cannot be read count as one without the file, where
    // the other form would throw.
    if (std::filesystem::is_regular_file(path, ec)) return path.string();
  }
  return {};
}

// The pattern names the file and its first face, not a family to be matched. The caller owns the
// face returned; it may be non-null and still carry an error status, so Start tests for both.
cairo_font_face_t* FaceForFile(const std::string& path) {
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return nullptr;
  FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(path.c_str()));
  FcPatternAddInteger(pattern, FC_INDEX, 0);
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
  FcPatternDestroy(pattern);
  return face;
}

// `closure` is the page's pdf_. cairo calls this whenever it has output ready, up to the end of
// the surface, so the vector must stay in place for as long as the surface lives.
cairo_status_t AppendToVector(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

class CairoPdfPage final : public VectorPage {
 public:
  CairoPdfPage() = default;
  CairoPdfPage(const CairoPdfPage&) = delete;
  CairoPdfPage& operator=(const CairoPdfPage&) = delete;
  // Release runs before the members are destroyed, so output that cairo still writes while the
  // surface closes finds pdf_ alive.
  ~CairoPdfPage() override { Release(); }

  // On failure, what has been made so far is left in the members for the destructor to release.
  bool Start(const PageInfo& info, std::string& error) {
    for (std::size_t i = 0; i < kFontFiles.size(); ++i) {
      const std::string path = FontPath(kFontFiles[i]);
      if (path.empty()) {
        error = std::string(kFontFiles[i]) + ": not found in " + kFontFolders[0] +
                " (Debian package fonts-liberation2)";
        return false;
      }
      faces_[i] = FaceForFile(path);
      if (faces_[i] == nullptr || cairo_font_face_status(faces_[i]) != CAIRO_STATUS_SUCCESS) {
        error = path + ": cannot be used as a font";
        return false;
      }
    }
    surface_ =
        cairo_pdf_surface_create_for_stream(AppendToVector, &pdf_, info.widthPt, info.heightPt);
    // cairo returns a surface in an error state rather than a null one, so the status has to be
    // asked.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
      error = std::string("the PDF could not be started: ") +
              cairo_status_to_string(cairo_surface_status(surface_));
      return false;
    }
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, info.title.c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "Korvel");
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATE_DATE,
                                   info.creationDate.c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_MOD_DATE,
                                   info.creationDate.c_str());
    cr_ = cairo_create(surface_);
    // Widths are the font's own, unhinted: the layout measures what the page will hold, on
    // every backend alike.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
    return cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
  }

  double TextWidth(PageFace face, double sizePt, std::string_view text) override {
    Select(face, sizePt);
    // cairo reads up to a terminating zero, which a string_view need not have.
    const std::string s(text);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, s.c_str(), &extents);
    // The advance, not the width of the ink, so spaces at the end of the text count as well.
    return extents.x_advance;
  }

  void Text(double x, double baseline, PageFace face, double sizePt,
            std::string_view text) override {
    Select(face, sizePt);
    const std::string s(text);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_move_to(cr_, x, baseline);
    cairo_show_text(cr_, s.c_str());
    // Showing text leaves a current point at its end; dropping it lets the next path start afresh.
    cairo_new_path(cr_);
  }

  void FillRect(double x, double y, double width, double height, double grey) override {
    cairo_set_source_rgb(cr_, grey, grey, grey);
    cairo_rectangle(cr_, x, y, width, height);
    cairo_fill(cr_);
  }

  void Line(double x0, double y0, double x1, double y1, double widthPt, double grey) override {
    cairo_set_source_rgb(cr_, grey, grey, grey);
    cairo_set_line_width(cr_, widthPt);
    // Square caps carry the line half its width past each end: 1 pt wide from x = 10 to 20, it
    // covers 9.5 to 20.5.
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_SQUARE);
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    cairo_stroke(cr_);
  }

  // The order matters: the context's status is read before the context is destroyed, and pdf_ is
  // whole only once the surface is finished. Of two errors, the drawing's is the one reported.
  std::vector<std::uint8_t> Finish(std::string& error) override {
    cairo_show_page(cr_);
    const cairo_status_t drawn = cairo_status(cr_);
    cairo_destroy(cr_);
    cr_ = nullptr;
    cairo_surface_finish(surface_);
    const cairo_status_t finished = cairo_surface_status(surface_);
    Release();
    if (drawn != CAIRO_STATUS_SUCCESS || finished != CAIRO_STATUS_SUCCESS) {
      error = std::string("the PDF could not be drawn: ") +
              cairo_status_to_string(drawn != CAIRO_STATUS_SUCCESS ? drawn : finished);
      return {};
    }
    // A member is not moved by a plain return, so the move is spelled out to spare a copy of the
    // document.
    return std::move(pdf_);
  }

 private:
  void Select(PageFace face, double sizePt) {
    cairo_set_font_face(cr_, faces_[face == PageFace::kBold ? 1 : 0]);
    cairo_set_font_size(cr_, sizePt);
  }

  // Each pointer is set to null once released, so the destructor's call after Finish does nothing,
  // and a page that Start left half made can be released too.
  void Release() {
    if (cr_ != nullptr) cairo_destroy(cr_);
    cr_ = nullptr;
    if (surface_ != nullptr) cairo_surface_destroy(surface_);
    surface_ = nullptr;
    for (cairo_font_face_t*& face : faces_) {
      if (face != nullptr) cairo_font_face_destroy(face);
      face = nullptr;
    }
  }

  std::array<cairo_font_face_t*, 2> faces_{};
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  std::vector<std::uint8_t> pdf_;
};

}  // namespace

std::unique_ptr<VectorPage> NewCairoPdfPage(const PageInfo& info, std::string& error) {
  auto page = std::make_unique<CairoPdfPage>();
  if (!page->Start(info, error)) return nullptr;
  return page;
}

}  // namespace korvel::platform
