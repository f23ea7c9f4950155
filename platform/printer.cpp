// The printer channel: the job as lpt1.prn and lpt1.pdf.
#include "platform/printer.h"

#include "platform/file_store.h"

namespace korvel::platform {

bool FilePrinter::SendJob(std::span<const std::uint8_t>) { return false; }
std::vector<std::uint8_t> RenderJobAsPdf(std::span<const std::uint8_t>) { return {}; }

}  // namespace korvel::platform
