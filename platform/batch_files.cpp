// A batch run's files: a worksheet's folder, and outputs written as their kind asks.
#include "platform/batch_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace korvel::platform {
namespace {

// The part of a store's report line after "NAME: ", which is the system's reason.
std::string ReasonOfLine(const std::string& line, const std::string& name) {
  const std::string prefix = name + ": ";
  return line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : line;
}

bool WriteInPlace(const std::filesystem::path& target, std::span<const std::uint8_t> data,
                  std::string& reason) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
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

}  // namespace

std::unique_ptr<DirectoryFileStore> FolderStore(const DirectoryFileStore& working,
                                                const std::string& folder) {
  std::filesystem::path dir(folder);
  if (dir.is_relative()) dir = working.Directory() / dir;
  return std::make_unique<DirectoryFileStore>(dir, working.FontDirectory());
}

bool WriteOutputFile(const DirectoryFileStore& files, const std::string& path,
                     std::span<const std::uint8_t> data, std::string& reason) {
  std::filesystem::path target(path);
  if (target.is_relative()) target = files.Directory() / target;
  if (!target.has_filename()) {
    reason = "not a file name";
    return false;
  }
  struct stat st {};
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
  MemoryErrorLines lines;
  DirectoryFileStore there(target.parent_path(), {}, &lines);
  const std::string name = target.filename().string();
  if (there.WriteReplace(name, data)) return true;
  reason = lines.lines.empty() ? "not written" : ReasonOfLine(lines.lines.back(), name);
  return false;
}

}  // namespace korvel::platform
