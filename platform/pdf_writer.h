// What writes Korvel's PDFs: the print's page and the kneeboard's vector page. On the desktop
// it lives in a module of its own (korvel-pdf.so, cairo and its font libraries behind it),
// which the program loads the first time it writes a PDF, so the batch modes that write none
// start without them.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/vector_page.h"

namespace korvel::platform {

class PdfWriter {
 public:
  virtual ~PdfWriter() = default;
  // The print job's pages as a PDF at the printer's geometry; empty on failure.
  virtual std::vector<std::uint8_t> JobPdf(std::span<const std::uint8_t> job) = 0;
  // A new one-page vector PDF; nullptr with `error` (one line, the reason) when it cannot be
  // made.
  virtual std::unique_ptr<VectorPage> NewPage(const PageInfo& info, std::string& error) = 0;
};

// The file name of the module, and the function it makes its writer with.
inline constexpr const char* kPdfModuleName = "korvel-pdf.so";
inline constexpr const char* kPdfModuleEntry = "korvel_make_pdf_writer";

// The PDF module, loaded the first time a PDF is asked for and kept from then on (its code
// stays loaded until the program ends, since the pages it makes run there). A program that
// writes no PDF never loads it.
class PdfModule {
 public:
  PdfModule() = default;
  PdfModule(const PdfModule&) = delete;
  PdfModule& operator=(const PdfModule&) = delete;

  // As PdfWriter's; when the module cannot be loaded, empty (or nullptr) with `error`.
  std::vector<std::uint8_t> JobPdf(std::span<const std::uint8_t> job, std::string& error);
  std::unique_ptr<VectorPage> NewPage(const PageInfo& info, std::string& error);

 private:
  PdfWriter* Writer(std::string& error);
  std::unique_ptr<PdfWriter> writer_;
  std::string failure_;  // why the module could not be loaded, once it was tried
};

}  // namespace korvel::platform
