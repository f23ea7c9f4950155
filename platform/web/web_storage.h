// The browser edition's files and printer: the file store over the page's persistent
// storage (a directory that the page keeps in IndexedDB), and the print job as "lpt1.prn"
// there for the page to offer and to draw. Built only for WebAssembly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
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
  // Every write of the store, one file or a pair, comes through here.
  [[nodiscard]] bool WriteReplaceAll(std::span<const FileWrite> files) override;
  // Every read of the store, whole or bounded, comes through here.
  std::optional<Bytes> ReadPrefix(std::string_view name, std::size_t maxBytes) override;
  // The bytes last written to or read from a name ending in `extension` (".cp", ".nvg"),
  // what a worksheet file in the storage holds; empty when there was none in this run.
  const Bytes& LastStored(const std::string& extension) const;

 private:
  void Remember(std::string_view name, std::span<const std::uint8_t> data);
  std::map<std::string, Bytes> lastStored_;
};

// The printer of the browser edition: the job, every byte unchanged, replaces "lpt1.prn";
// the page then offers it and draws the printed page from it. False when it could not be
// written.
class WebPrinter : public PrinterChannel {
 public:
  explicit WebPrinter(FileStore& files) : files_(files) {}
  [[nodiscard]] bool SendJob(std::span<const std::uint8_t> job) override;
  std::unique_ptr<VectorPage> NewVectorPage(const PageInfo& info, std::string& error) override;

 private:
  FileStore& files_;
};

}  // namespace korvel::platform
