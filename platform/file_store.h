// Files of the current directory (worksheets, the aircraft-type file, the print job) and the
// look-up of the font files. The program reaches the file system only through this interface.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::platform {

using Bytes = std::vector<std::uint8_t>;

class FileStore {
 public:
  virtual ~FileStore() = default;
  // The name of an existing file in the working directory that equals `name` without regard
  // to case (the exact name first); nullopt when there is none.
  virtual std::optional<std::string> Find(std::string_view name) = 0;
  // Whole content of the file `name` (as Find returned it); nullopt when it cannot be read.
  virtual std::optional<Bytes> Read(std::string_view name) = 0;
  // Creates or replaces `name` with `data` as a whole: written to a temporary file in the
  // same directory, flushed, then renamed over the old one. False when any step failed;
  // the old file is then untouched.
  virtual bool WriteReplace(std::string_view name, std::span<const std::uint8_t> data) = 0;
  // A font file: first the working directory (case-insensitive), then the directory fonts
  // are installed in. Sets `foundName` to the name used; nullopt when missing.
  virtual std::optional<Bytes> ReadFont(std::string_view name, std::string& foundName) = 0;
  // True when a font file of that name exists in either place.
  virtual bool FontExists(std::string_view name) = 0;
  // The folders ReadFont looks in, in its order, for messages about a missing font.
  virtual std::vector<std::string> FontFolders() const { return {}; }
};

// FileStore over a real directory (the current directory in the program, a temporary
// directory in tests) with a fallback directory for fonts.
class DirectoryFileStore : public FileStore {
 public:
  DirectoryFileStore(std::filesystem::path dir, std::filesystem::path fontFallbackDir);
  std::optional<std::string> Find(std::string_view name) override;
  std::optional<Bytes> Read(std::string_view name) override;
  bool WriteReplace(std::string_view name, std::span<const std::uint8_t> data) override;
  std::optional<Bytes> ReadFont(std::string_view name, std::string& foundName) override;
  bool FontExists(std::string_view name) override;
  std::vector<std::string> FontFolders() const override;
  const std::filesystem::path& Directory() const { return dir_; }

 private:
  std::optional<std::filesystem::path> FindIn(const std::filesystem::path& dir,
                                              std::string_view name) const;
  std::filesystem::path dir_;
  std::filesystem::path fontDir_;
};

}  // namespace korvel::platform
