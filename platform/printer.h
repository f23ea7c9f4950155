// The printer channel "lpt1": a write-only byte stream to an ESC/P dot-matrix printer.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/pdf_writer.h"
#include "platform/vector_page.h"

namespace korvel::platform {

class FileStore;

class PrinterChannel {
 public:
  virtual ~PrinterChannel() = default;
  // Sends one whole print job, every byte value unchanged. False when it could not be
  // delivered. Called by PrintLog once per job.
  [[nodiscard]] virtual bool SendJob(std::span<const std::uint8_t> job) = 0;
  // A new one-page vector PDF to draw on (the kneeboard log); nullptr with `error` (one line,
  // the reason) when it cannot be made.
  virtual std::unique_ptr<VectorPage> NewVectorPage(const PageInfo& info, std::string& error) = 0;
};

// Writes the job to "lpt1.prn" (every byte unchanged) and the same page as a PDF to
// "lpt1.pdf" in the file store, the two replaced as one unit. False when they could not be
// written; both are then as they were.
class FilePrinter : public PrinterChannel {
 public:
  explicit FilePrinter(FileStore& files) : files_(files) {}
  [[nodiscard]] bool SendJob(std::span<const std::uint8_t> job) override;
  // The PDF module's page, with the Liberation Sans of the system.
  std::unique_ptr<VectorPage> NewVectorPage(const PageInfo& info, std::string& error) override;

 private:
  FileStore& files_;
  PdfModule pdf_;
};

// Keeps the jobs in memory (tests, benchmarks).
class MemoryPrinter : public PrinterChannel {
 public:
  [[nodiscard]] bool SendJob(std::span<const std::uint8_t> job) override {
    jobs.emplace_back(job.begin(), job.end());
    return !fail;
  }
  // As the file printer's.
  std::unique_ptr<VectorPage> NewVectorPage(const PageInfo& info, std::string& error) override;
  std::vector<std::vector<std::uint8_t>> jobs;
  bool fail = false;
  // Makes the vector pages.
  PdfModule pdf;
};

// Page of the PDF copy, in points (1/72 inch): US letter, the print head's first column
// 1/4 inch from the left edge (so an 8-inch line is centred) and its first line 1/2 inch
// from the top edge.
inline constexpr int kPageWidthPt = 612;
inline constexpr int kPageHeightPt = 792;
inline constexpr int kLeftMarginPt = 18;
inline constexpr int kTopMarginPt = 36;

}  // namespace korvel::platform
