// The browser edition's files and printer: the file store over the page's persistent
// storage (a directory that the page keeps in IndexedDB), and the print job as "lpt1.prn"
// there for the page to offer and to draw. Built only for WebAssembly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>

#include "platform/file_store.h"
#include "platform/printer.h"

namespace korvel::platform {

// A DirectoryFileStore whose every write is made lasting at once: the page copies the
// directory to the browser's storage before the write counts as done.
class WebFileStore : public DirectoryFileStore {
 public:
  using DirectoryFileStore::DirectoryFileStore;
  // As the directory's, then the storage is brought up to date; false when either failed.
  bool WriteReplace(std::string_view name, std::span<const std::uint8_t> data) override;
  // The bytes last written to a name ending in `extension` (".cp", ".nvg"); empty when none
  // was written in this run.
  const Bytes& LastWritten(const std::string& extension) const;

 private:
  std::map<std::string, Bytes> lastWritten_;
};

// The printer of the browser edition: the job, every byte unchanged, replaces "lpt1.prn";
// the page then offers it and draws the printed page from it. False when it could not be
// written.
class WebPrinter : public PrinterChannel {
 public:
  explicit WebPrinter(FileStore& files) : files_(files) {}
  bool SendJob(std::span<const std::uint8_t> job) override;

 private:
  FileStore& files_;
};

}  // namespace korvel::platform
