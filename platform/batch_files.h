// The files of a batch run. The store of the folder a worksheet was named in
// ("trips/TRIP1.cp"), and the files it writes where the user says (the PDF of -o, the printer
// stream of
// --prn): a regular file is created or replaced whole, as every file of the program is; a
// FIFO or a character device (a pipe, /dev/stdout, a printer port) is written in place,
// since replacing it by a renamed file would cut it off from its reader; a symbolic link is
// refused, since replacing it would break the link and writing through it would write a
// file the user did not name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/file_store.h"

namespace korvel::platform {

// The store of `folder` (relative to `working`'s directory unless absolute), with the same
// place for the fonts.
std::unique_ptr<DirectoryFileStore> FolderStore(const DirectoryFileStore& working,
                                                const std::string& folder);

// The folders whose new entries a batch run has yet to make lasting. Each output file is
// flushed to the disk before it takes its name, so after a crash it is the old file or the
// new one whole; its folder is flushed once after all the outputs written into it, rather
// than once for each (a thousand prints into one folder wait on one flush of it, not a
// thousand).
class FolderSyncs {
 public:
  void Add(const std::filesystem::path& dir);
  // Adds the folders of `other`, which is left with none.
  void Take(FolderSyncs& other);
  // Flushes each folder added since the last call. False with the first folder that could
  // not be flushed and the reason; the others are still flushed.
  [[nodiscard]] bool SyncAll(std::string& failedDir, std::string& reason);

 private:
  std::vector<std::filesystem::path> dirs_;
};

// Writes `data` to `path`, relative to `files`' directory unless it is absolute. False, with
// the reason in `reason` ("No such file or directory", "is a symbolic link"), when it was not
// written; a regular file is then as it was. With `later`, the folder of a replaced file is
// left to `later` to flush.
[[nodiscard]] bool WriteOutputFile(const DirectoryFileStore& files, const std::string& path,
                                   std::span<const std::uint8_t> data, std::string& reason,
                                   FolderSyncs* later = nullptr);

// Writes the two files of a print (`first` at `firstPath` relative to `firstFiles`, and
// `second` likewise) as WriteOutputFile writes each, and as one unit, both new or both as
// they were, when they are files (or new names) of one folder that make a print's pair (a
// .pdf and a .prn). False with the path that was not written in `failed` and the reason.
[[nodiscard]] bool WriteOutputPair(const DirectoryFileStore& firstFiles,
                                   const std::string& firstPath,
                                   std::span<const std::uint8_t> first,
                                   const DirectoryFileStore& secondFiles,
                                   const std::string& secondPath,
                                   std::span<const std::uint8_t> second, std::string& failed,
                                   std::string& reason);

}  // namespace korvel::platform
