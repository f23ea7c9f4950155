// The printer channel "lpt1": a write-only byte stream to an ESC/P dot-matrix printer.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace korvel::platform {

class FileStore;

class PrinterChannel {
 public:
  virtual ~PrinterChannel() = default;
  // Sends one whole print job, every byte value unchanged. False when it could not be
  // delivered. Called by PrintLog once per job.
  virtual bool SendJob(std::span<const std::uint8_t> job) = 0;
};

// Writes the job to "lpt1.prn" and the same page as a PDF to "lpt1.pdf" in the file store.
class FilePrinter : public PrinterChannel {
 public:
  explicit FilePrinter(FileStore& files) : files_(files) {}
  bool SendJob(std::span<const std::uint8_t> job) override;

 private:
  FileStore& files_;
};

// Keeps the jobs in memory (tests, benchmarks).
class MemoryPrinter : public PrinterChannel {
 public:
  bool SendJob(std::span<const std::uint8_t> job) override {
    jobs.emplace_back(job.begin(), job.end());
    return !fail;
  }
  std::vector<std::vector<std::uint8_t>> jobs;
  bool fail = false;
};

// Renders an ESC/P bit-image job as a one-page PDF at the printer's geometry (60 dots per
// inch across, dots 1/72 inch apart down a band, bands 25/216 inch apart). Empty on failure.
std::vector<std::uint8_t> RenderJobAsPdf(std::span<const std::uint8_t> job);

}  // namespace korvel::platform
