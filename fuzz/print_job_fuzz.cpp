// libFuzzer target: the print job's PDF on arbitrary bytes as a job. It must never crash,
// read or write out of bounds or grow without end, and always give a whole PDF file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "platform/job_pdf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto pdf = korvel::platform::RenderJobAsPdf(std::span<const std::uint8_t>(data, size));
  const std::string_view text(reinterpret_cast<const char*>(pdf.data()), pdf.size());
  if (!text.starts_with("%PDF-1.4\n") || !text.ends_with("%%EOF\n")) std::abort();
  return 0;
}
