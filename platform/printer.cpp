// The printer channel: the raw job as lpt1.prn and the same page drawn as lpt1.pdf.
#include "platform/printer.h"

#include "platform/file_store.h"
#include "platform/job_pdf.h"

namespace korvel::platform {

bool FilePrinter::SendJob(std::span<const std::uint8_t> job) {
  const std::vector<std::uint8_t> pdf = RenderJobAsPdf(job);
  // The two files are one print: both are the new job, or neither changes.
  const FileWrite print[] = {{"lpt1.prn", job}, {"lpt1.pdf", pdf}};
  return files_.WriteReplaceAll(print);
}

std::unique_ptr<VectorPage> FilePrinter::NewVectorPage(const PageInfo& info, std::string& error) {
  return pdf_.NewPage(info, error);
}

std::unique_ptr<VectorPage> MemoryPrinter::NewVectorPage(const PageInfo& info, std::string& error) {
  return pdf.NewPage(info, error);
}

}  // namespace korvel::platform
