// Files of the current directory (worksheets, the aircraft-type file, the print job) and the
// look-up of the font files. The program reaches the file system only through this interface.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error_lines.h"

namespace korvel::platform {

using Bytes = std::vector<std::uint8_t>;

// One file of a set that is written as a unit.
struct FileWrite {
  std::string_view name;
  std::span<const std::uint8_t> data;
};

class FileStore {
 public:
  virtual ~FileStore() = default;
  // The name of an existing file in the working directory that equals `name` without regard
  // to case (the exact name first); nullopt when there is none.
  virtual std::optional<std::string> Find(std::string_view name) = 0;
  // Whole content of the file `name` (as Find returned it); nullopt when it cannot be read.
  virtual std::optional<Bytes> Read(std::string_view name) = 0;
  // At most the first `maxBytes` bytes of the file `name` (as Find returned it); nullopt when
  // it cannot be read. Called by the readers of worksheet and aircraft-type files, which never
  // use more than their format holds, so a huge file costs no memory.
  virtual std::optional<Bytes> ReadPrefix(std::string_view name, std::size_t maxBytes) {
    auto data = Read(name);
    if (data && data->size() > maxBytes) data->resize(maxBytes);
    return data;
  }
  // Creates or replaces `name` with `data` as a whole: written to a temporary file in the
  // same directory, flushed, then renamed over the old one. False when any step failed;
  // the old file is then untouched.
  [[nodiscard]] virtual bool WriteReplace(std::string_view name,
                                          std::span<const std::uint8_t> data) = 0;
  // Creates or replaces all of `files` as one unit: afterwards every file holds its new data,
  // or every file is as it was (false). Called for a worksheet's pair (NAME.cp, NAME.nvg) and
  // for a print's pair (a .prn and a .pdf); a store on disk takes no other pairs.
  // This default writes them one after the other, which is enough for a store that keeps its
  // files in memory; a store on disk does better.
  [[nodiscard]] virtual bool WriteReplaceAll(std::span<const FileWrite> files) {
    for (const FileWrite& f : files) {
      if (!WriteReplace(f.name, f.data)) return false;
    }
    return true;
  }
  // One line for the person at the terminal about a file that could not be read or written
  // ("TRIP1.nvg: No space left on device"). The store reports its own failures; the file
  // readers report damaged content. This default drops the line.
  virtual void Report(std::string_view /*line*/) {}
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
//
// Its own files in that directory are hidden (their names start with "."), so the
// case-insensitive Find can never take one for a worksheet:
//   .NAME.korvel-new-XXXXXX   a new file being written, renamed over NAME when complete;
//   .NAME.korvel-old-XXXXXX   a second name for NAME's old content while a pair is replaced;
//   .korvel-journal           the record of the pair being replaced (platform/save_journal.h),
//                             written only while the store holds the folder's lock.
class DirectoryFileStore : public FileStore {
 public:
  // `errorLines` receives the report lines; standard error when it is null.
  DirectoryFileStore(std::filesystem::path dir, std::filesystem::path fontFallbackDir,
                     ErrorLines* errorLines = nullptr);
  std::optional<std::string> Find(std::string_view name) override;
  std::optional<Bytes> Read(std::string_view name) override;
  std::optional<Bytes> ReadPrefix(std::string_view name, std::size_t maxBytes) override;
  [[nodiscard]] bool WriteReplace(std::string_view name,
                                  std::span<const std::uint8_t> data) override;
  [[nodiscard]] bool WriteReplaceAll(std::span<const FileWrite> files) override;
  void Report(std::string_view line) override;
  std::optional<Bytes> ReadFont(std::string_view name, std::string& foundName) override;
  bool FontExists(std::string_view name) override;
  std::vector<std::string> FontFolders() const override;
  const std::filesystem::path& Directory() const { return dir_; }
  const std::filesystem::path& FontDirectory() const { return fontDir_; }
  void SetErrorLines(ErrorLines* errorLines) { errorLines_ = errorLines; }
  // A single file replaced from here on is flushed before it takes its name, as always, but
  // the folder's new entry is left for the caller to flush, when it writes many files into
  // one folder and flushes the folder once after them all (a pair save is never deferred).
  void DeferFolderSync() { deferFolderSync_ = true; }
  // Until EndLookAhead, Find, ReadFont and FontExists answer each name of `names` that the
  // folder lacks in its exact spelling from one listing of the folder, made now, when that
  // costs less than looking up every spelling by case of each: a start looks for several
  // files that are often missing (the type file, the settings, the fonts). The answers are
  // those the look-ups would give; a write by the store ends them early.
  void LookAhead(std::span<const std::string_view> names);
  void EndLookAhead() { lookedAhead_.clear(); }
  // Puts right a pair save that a killed run left midway, from its record, when the record
  // proves itself; says on the report lines what it did or why it left things alone. Called
  // once at start-up for the worksheet folder (never for a folder named only for output); a
  // pair save does the same for a dead record it finds.
  void RecoverInterruptedSave();

 protected:
  // Called between the two renames of a pair save; tests stop a save there.
  virtual void PairHalfReplaced() {}

 private:
  [[nodiscard]] bool WriteOne(std::string_view name, std::span<const std::uint8_t> data);
  std::optional<std::filesystem::path> FindIn(const std::filesystem::path& dir,
                                              std::string_view name) const;
  void ReportError(std::string_view name, int error);
  std::filesystem::path dir_;
  std::filesystem::path fontDir_;
  ErrorLines* errorLines_ = nullptr;
  bool reportedBlockedRecord_ = false;
  bool deferFolderSync_ = false;
  // LookAhead's answers: for each name, the spelling found in the folder, or none.
  std::map<std::string, std::optional<std::string>, std::less<>> lookedAhead_;
};

// Makes `dir` the working directory; false, with the system's reason, when it cannot be.
[[nodiscard]] bool ChangeWorkingDirectory(const std::string& dir, std::string& reason);

}  // namespace korvel::platform
