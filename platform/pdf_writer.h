// What writes the kneeboard's vector page as a PDF. On the desktop it lives in a module of its
// own (korvel-pdf.so, cairo and its font libraries behind it), which the program loads the
// first time it makes such a page, so that every other run, the print's included (its pages
// are Korvel's own, platform/job_pdf.h), starts without them.
#pragma once

#include <memory>
#include <string>

#include "platform/vector_page.h"

namespace korvel::platform {

class PdfWriter {
 public:
  virtual ~PdfWriter() = default;
  // A new one-page vector PDF; nullptr with `error` (one line, the reason) when it cannot be
  // made.
  virtual std::unique_ptr<VectorPage> NewPage(const PageInfo& info, std::string& error) = 0;
};

// The file name of the module, and the function it makes its writer with. The function's
// name changes with the writer's interface, so that a module left from another version is
// refused with a reason instead of being called the wrong way.
inline constexpr const char* kPdfModuleName = "korvel-pdf.so";
inline constexpr const char* kPdfModuleEntry = "korvel_make_page_writer";

// The PDF module, loaded the first time a vector page is asked for and kept from then on (its
// code stays loaded until the program ends, since the pages it makes run there). A program
// that makes no vector page never loads it.
class PdfModule {
 public:
  PdfModule() = default;
  PdfModule(const PdfModule&) = delete;
  PdfModule& operator=(const PdfModule&) = delete;

  // As PdfWriter's; when the module cannot be loaded, nullptr with `error`.
  std::unique_ptr<VectorPage> NewPage(const PageInfo& info, std::string& error);

 private:
  PdfWriter* Writer(std::string& error);
  std::unique_ptr<PdfWriter> writer_;
  std::string failure_;  // why the module could not be loaded, once it was tried
};

}  // namespace korvel::platform
