// The PDF module (korvel-pdf.so): cairo's vector page behind the writer the program loads
// (platform/pdf_writer.h).
#include "platform/cairo/cairo_page.h"
#include "platform/pdf_writer.h"

namespace {

class CairoPdfWriter final : public korvel::platform::PdfWriter {
 public:
  std::unique_ptr<korvel::platform::VectorPage> NewPage(const korvel::platform::PageInfo& info,
                                                        std::string& error) override {
    return korvel::platform::NewCairoPdfPage(info, error);
  }
};

}  // namespace

// What the program loads the PDF module for. A failure is told by a null result, never by an
// exception across the module's edge.
extern "C" __attribute__((visibility("default"))) korvel::platform::PdfWriter*
korvel_make_page_writer() {
  try {
    return new CairoPdfWriter();
  } catch (...) {
    return nullptr;
  }
}
