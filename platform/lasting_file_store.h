// A file store whose files live in a directory that is only a working copy (the browser's
// in-memory files) of a storage that keeps them: every write counts only once the storage has
// taken it, and a write the storage refuses is undone in the working copy, so what the program
// reads is always what is kept.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "platform/file_store.h"

namespace korvel::platform {

class LastingFileStore : public DirectoryFileStore {
 public:
  // `persist` copies the directory to the lasting storage as one unit and says whether the
  // storage now holds it; it must come back (true or false) within a few seconds.
  LastingFileStore(std::filesystem::path dir, std::filesystem::path fontFallbackDir,
                   std::function<bool()> persist);
  // As the directory's, then persisted. When either fails, the files of `files` are put back
  // as they were (a file that did not exist is removed again) and the result is false.
  // Every write of the store, one file or a pair, comes through here.
  [[nodiscard]] bool WriteReplaceAll(std::span<const FileWrite> files) override;
  // Every read of the store, whole or bounded, comes through here.
  std::optional<Bytes> ReadPrefix(std::string_view name, std::size_t maxBytes) override;
  // The bytes last kept under, or read from, a name ending in `extension` (".cp", ".nvg"):
  // what a worksheet file in the storage holds; empty when there was none in this run.
  const Bytes& LastStored(const std::string& extension) const;

 private:
  void Remember(std::string_view name, std::span<const std::uint8_t> data);
  std::function<bool()> persist_;
  std::map<std::string, Bytes> lastStored_;
};

}  // namespace korvel::platform
