// The browser edition's files and printer: the file store over the page's persistent
// storage (a directory that the page keeps in IndexedDB), and the print job as "lpt1.prn"
// there for the page to offer and to draw. Built only for WebAssembly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lasting_file_store.h"
#include "platform/printer.h"

namespace korvel::platform {

// The in-memory directory that the page copies to IndexedDB: a write counts once the copy
// is done, and one the storage refuses (full, closed, blocked) is undone in memory.
// The fonts are looked up only in the directory the page puts them in: the storage holds
// only what the program writes and the worksheet pairs the pilot opens, never a font, and
// each look-up there would list the whole storage at start-up for nothing.
class WebFileStore : public LastingFileStore {
 public:
  WebFileStore(std::filesystem::path dir, std::filesystem::path fontDir);
  std::optional<Bytes> ReadFont(std::string_view name, std::string& foundName) override {
    return fonts_.ReadFont(name, foundName);
  }
  bool FontExists(std::string_view name) override { return fonts_.FontExists(name); }
  std::vector<std::string> FontFolders() const override { return fonts_.FontFolders(); }

 private:
  DirectoryFileStore fonts_;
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
