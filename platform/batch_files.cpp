// A batch run's files: a worksheet's folder, and outputs written as their kind asks.
#include "platform/batch_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/save_journal.h"

namespace korvel::platform {
namespace {

// The part of a store's report line after "NAME: ", which is the system's reason.
std::string ReasonOfLine(const std::string& line, const std::string& name) {
  // For the name "lpt1.pdf", the line "lpt1.pdf: No space left on device" gives "No space left on
  // device"; a line that does not begin with the name comes back whole.
  const std::string prefix = name + ": ";
  return line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : line;
}

// Opens without O_CREAT, so a target that has gone since the caller looked is an error and not a
// new plain file. O_NOCTTY keeps a terminal from becoming the program's controlling one. Bytes
// written before a failure stay written.
bool WriteInPlace(const std::filesystem::path& target, std::span<const std::uint8_t> data,
                  std::string& reason) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  std::size_t done = 0;
  // write may take only part of the data, as a pipe often does, so the loop goes on from `done`; a
  // call interrupted by a signal is simply made again.
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes sets no errno, so it is reported as EIO, which also keeps the loop from
    // turning for ever.
    if (n <= 0) {
      reason = std::strerror(n < 0 ? errno : EIO);
      ::close(fd);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0 && errno != EINTR) {
    reason = std::strerror(errno);
    return false;
  }
  return true;
}

// The path a batch output names, taken from `files`' directory when it is relative.
std::filesystem::path Resolved(const DirectoryFileStore& files, const std::string& path) {
  std::filesystem::path target(path);
  return target.is_relative() ? files.Directory() / target : target;
}

// True when `target` is a regular file or nothing: what a pair save can replace.
bool FileOrNothing(const std::filesystem::path& target) {
  struct stat st {};
  // lstat does not follow links, so a symbolic link gives false. So does any error but ENOENT;
  // WriteOutputPair then takes the files one by one, and WriteOutputFile finds the reason.
  return ::lstat(target.c_str(), &st) != 0 ? errno == ENOENT : S_ISREG(st.st_mode);
}

}  // namespace

std::unique_ptr<DirectoryFileStore> FolderStore(const DirectoryFileStore& working,
                                                const std::string& folder) {
  std::filesystem::path dir(folder);
  if (dir.is_relative()) dir = working.Directory() / dir;
  return std::make_unique<DirectoryFileStore>(dir, working.FontDirectory());
}

void FolderSyncs::Add(const std::filesystem::path& dir) {
  // Keeps each folder once. Paths are compared as they are spelled, so two spellings of one folder
  // cost a second flush and nothing worse.
  for (const auto& d : dirs_) {
    if (d == dir) return;
  }
  dirs_.push_back(dir);
}

void FolderSyncs::Take(FolderSyncs& other) {
  for (const auto& dir : other.dirs_) Add(dir);
  other.dirs_.clear();
}

bool FolderSyncs::SyncAll(std::string& failedDir, std::string& reason) {
  bool ok = true;
  for (const auto& dir : dirs_) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A file system that cannot flush a folder (EINVAL) keeps its entries as it can.
    const bool synced = fd >= 0 && (::fsync(fd) == 0 || errno == EINVAL);
    // Saved before close, which may change errno.
    const int error = errno;
    if (fd >= 0) ::close(fd);
    if (!synced && ok) {
      ok = false;
      failedDir = dir.string();
      reason = std::strerror(error);
    }
  }
  // Emptied after a failure too: a folder that could not be flushed is not tried again by the next
  // call.
  dirs_.clear();
  return ok;
}

bool WriteOutputFile(const DirectoryFileStore& files, const std::string& path,
                     std::span<const std::uint8_t> data, std::string& reason, FolderSyncs* later) {
  std::filesystem::path target(path);
  if (target.is_relative()) target = files.Directory() / target;
  if (!target.has_filename()) {
    reason = "not a file name";
    return false;
  }
  struct stat st {};
  // When lstat fails, as it does for a new name, no kind is refused here and the store's own
  // attempt decides.
  if (::lstat(target.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) {
      reason = "is a symbolic link; name the file it points to";
      return false;
    }
    if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) return WriteInPlace(target, data, reason);
    if (S_ISDIR(st.st_mode)) {
      reason = std::strerror(EISDIR);
      return false;
    }
    if (!S_ISREG(st.st_mode)) {
      reason = "is neither a file, a pipe nor a character device";
      return false;
    }
  }
  // The store is opened on the target's own folder and reports into `lines`, from which the reason
  // is read below.
  MemoryErrorLines lines;
  DirectoryFileStore there(target.parent_path(), {}, &lines);
  if (later != nullptr) there.DeferFolderSync();
  const std::string name = target.filename().string();
  if (there.WriteReplace(name, data)) {
    // Only a write that succeeded leaves its folder to be flushed.
    if (later != nullptr) later->Add(target.parent_path());
    return true;
  }
  reason = lines.lines.empty() ? "not written" : ReasonOfLine(lines.lines.back(), name);
  return false;
}

bool WriteOutputPair(const DirectoryFileStore& firstFiles, const std::string& firstPath,
                     std::span<const std::uint8_t> first, const DirectoryFileStore& secondFiles,
                     const std::string& secondPath, std::span<const std::uint8_t> second,
                     std::string& failed, std::string& reason) {
  const std::filesystem::path a = Resolved(firstFiles, firstPath),
                              b = Resolved(secondFiles, secondPath);
  std::error_code ec;
  // The cheap tests come first, and `equivalent` runs only when both names fit. It compares the
  // folders themselves, so "out" and "./out" count as one; an error from it means no pair.
  const bool onePair = a.has_filename() && b.has_filename() && FileOrNothing(a) &&
                       FileOrNothing(b) &&
                       journal::IsPair(a.filename().string(), b.filename().string()) &&
                       std::filesystem::equivalent(a.parent_path(), b.parent_path(), ec) && !ec;
  if (!onePair) {
    // Without a pair the files are written in turn: when the second fails, the first has already
    // been written.
    if (!WriteOutputFile(firstFiles, firstPath, first, reason)) {
      failed = firstPath;
      return false;
    }
    if (!WriteOutputFile(secondFiles, secondPath, second, reason)) {
      failed = secondPath;
      return false;
    }
    return true;
  }
  MemoryErrorLines lines;
  DirectoryFileStore there(a.parent_path(), {}, &lines);
  // FileWrite only views its name: the names must outlive the write.
  const std::string firstName = a.filename().string(), secondName = b.filename().string();
  const FileWrite pair[] = {{firstName, first}, {secondName, second}};
  if (there.WriteReplaceAll(pair)) return true;
  // The store's line names the file and the reason ("lpt1.pdf: No space left on device").
  failed = firstPath;
  reason = lines.lines.empty() ? "not written" : lines.lines.front();
  // Finds which of the two the line names. When it names neither, `failed` stays the first path
  // and the reason is the whole line.
  for (const auto& [path, target] : {std::pair{&firstPath, &a}, std::pair{&secondPath, &b}}) {
    const std::string name = target->filename().string();
    if (reason.rfind(name + ": ", 0) == 0) {
      failed = *path;
      reason = ReasonOfLine(reason, name);
    }
  }
  return false;
}

}  // namespace korvel::platform
