// The PDF writer, loaded from its module the first time a vector page is asked for.
#include "platform/module_loader.h"
#include "platform/pdf_writer.h"

namespace korvel::platform {

PdfWriter* PdfModule::Writer(std::string& error) {
  if (writer_ == nullptr && failure_.empty()) {
    using Make = PdfWriter* (*)();
    auto make = reinterpret_cast<Make>(LoadModuleEntry(kPdfModuleName, kPdfModuleEntry, failure_));
    if (make != nullptr) writer_.reset(make());
    if (writer_ == nullptr && failure_.empty()) {
      failure_ = std::string(kPdfModuleName) + ": the PDF writer could not be made";
    }
  }
  if (writer_ == nullptr) error = failure_;
  return writer_.get();
}

std::unique_ptr<VectorPage> PdfModule::NewPage(const PageInfo& info, std::string& error) {
  PdfWriter* writer = Writer(error);
  return writer != nullptr ? writer->NewPage(info, error) : nullptr;
}

}  // namespace korvel::platform
