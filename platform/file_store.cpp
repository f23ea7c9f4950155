// FileStore over a directory: case-insensitive look-up, bounded reads, and replacement of a
// file, or of a set of files as one unit, through flushed temporary files and renames.
#include "platform/file_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace korvel::platform {
namespace {

// Files larger than this are not worksheets, fonts or type files; reading one whole is refused
// so a stray huge file cannot exhaust memory.
constexpr std::uintmax_t kMaxReadBytes = 64u * 1024u * 1024u;
// A set record names a few short files; anything longer is not one of ours.
constexpr std::size_t kMaxSetRecordBytes = 4096;

constexpr std::string_view kNewInfix = ".korvel-new-";
constexpr std::string_view kOldSuffix = ".korvel-old";
constexpr std::string_view kSetSuffix = ".korvel-set";

// A name stays inside the directory: no separator, no NUL, not "." or "..", not empty.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// A regular file (or a link to one); directories and devices never count as files here.
bool IsFile(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// An error of our own for a name that is a pipe, a device or a socket rather than a file.
constexpr int kNotARegularFile = -1;

std::string ReasonOf(int error) {
  return error == kNotARegularFile ? "not a regular file" : std::generic_category().message(error);
}

std::string OldName(std::string_view name) {
  return "." + std::string(name) + std::string(kOldSuffix);
}
std::string SetName(std::string_view name) {
  return "." + std::string(name) + std::string(kSetSuffix);
}

std::optional<Bytes> ReadWhole(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxReadBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Bytes data;
  data.reserve(static_cast<std::size_t>(size));
  char buffer[8192];
  while (in) {
    in.read(buffer, sizeof buffer);
    const std::streamsize got = in.gcount();
    if (got <= 0) break;
    if (data.size() + static_cast<std::size_t>(got) > kMaxReadBytes) return std::nullopt;
    data.insert(data.end(), buffer, buffer + got);
  }
  if (in.bad()) return std::nullopt;
  return data;
}

// Up to `maxBytes` bytes from the start of a regular file. Opened without blocking, so a
// named pipe put there in the meantime is refused instead of waited on. Sets `error`.
std::optional<Bytes> ReadFront(int dirFd, const std::string& name, std::size_t maxBytes,
                               int& error) {
  const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = errno;
    ::close(fd);
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? EISDIR : kNotARegularFile;
    ::close(fd);
    return std::nullopt;
  }
  Bytes data;
  const auto size = static_cast<std::uintmax_t>(std::max<off_t>(st.st_size, 0));
  data.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(size, maxBytes)));
  std::uint8_t buffer[8192];
  while (data.size() < maxBytes) {
    const std::size_t want = std::min(sizeof buffer, maxBytes - data.size());
    const ssize_t n = ::read(fd, buffer, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    data.insert(data.end(), buffer, buffer + n);
  }
  ::close(fd);
  return data;
}

// A directory whose entries take more than this many bytes is looked up by spelling rather
// than listed; below it a listing costs less than a few hundred look-ups.
constexpr std::uintmax_t kLargeDirectoryBytes = 32 * 1024;
// The most spellings by case tried for one name (a name with 12 letters).
constexpr std::size_t kMaxSpellings = 4096;

bool LargeDirectory(const std::filesystem::path& dir) {
  struct stat st {};
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         static_cast<std::uintmax_t>(st.st_size) > kLargeDirectoryBytes;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// How many spellings by case the name has; more than kMaxSpellings counts as too many.
std::size_t CaseSpellings(std::string_view name) {
  std::size_t n = 1;
  for (char c : name) {
    if (IsAsciiLetter(c) && (n *= 2) > kMaxSpellings) return kMaxSpellings + 1;
  }
  return n;
}

// Calls f with every spelling of `name` that differs from it only in the case of its letters.
template <typename F>
void ForEachSpelling(std::string_view name, F&& f) {
  std::vector<std::size_t> letters;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (IsAsciiLetter(name[i])) letters.push_back(i);
  }
  std::string spelling(name);
  for (std::size_t v = 0; v < (std::size_t{1} << letters.size()); ++v) {
    for (std::size_t k = 0; k < letters.size(); ++k) {
      const char c = AsciiLower(name[letters[k]]);
      spelling[letters[k]] = ((v >> k) & 1u) != 0 ? static_cast<char>(c - 'a' + 'A') : c;
    }
    f(spelling);
  }
}

bool WriteAll(int fd, std::span<const std::uint8_t> data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Makes the directory's entries durable. File systems that cannot sync a directory say
// EINVAL; that is no failure.
bool SyncDirectory(int dirFd) { return ::fsync(dirFd) == 0 || errno == EINVAL; }

bool Exists(int dirFd, const std::string& name) {
  struct stat st {};
  return ::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Removes a name; one that is already gone is no failure.
bool Remove(int dirFd, const std::string& name) {
  return ::unlinkat(dirFd, name.c_str(), 0) == 0 || errno == ENOENT;
}

// The directory, opened for the *at calls of one operation; closed when done.
class DirectoryHandle {
 public:
  explicit DirectoryHandle(const std::filesystem::path& dir)
      : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)), error_(fd_ < 0 ? errno : 0) {}
  ~DirectoryHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  DirectoryHandle(const DirectoryHandle&) = delete;
  DirectoryHandle& operator=(const DirectoryHandle&) = delete;
  int fd() const { return fd_; }
  int error() const { return error_; }

 private:
  int fd_;
  int error_;
};

// A new hidden file `.NAME.korvel-new-XXXXXX` holding `data`, flushed to the disk. Created
// 0666 less the umask; `keepMode` (the permission bits of the regular file it is to replace)
// is set instead when given. Empty on failure, with `error` set.
std::string WriteTemporary(int dirFd, std::string_view name, std::span<const std::uint8_t> data,
                           std::optional<mode_t> keepMode, int& error) {
  std::random_device random;
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 32; ++attempt) {
    std::string temp = "." + std::string(name) + std::string(kNewInfix);
    for (int i = 0; i < 6; ++i) temp.push_back(kLetters[random() % 36]);
    const int fd =
        ::openat(dirFd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      error = errno;
      return {};
    }
    bool ok = (!keepMode || ::fchmod(fd, *keepMode) == 0) && WriteAll(fd, data) && ::fsync(fd) == 0;
    if (!ok) error = errno;
    if (::close(fd) != 0 && ok) {
      ok = false;
      error = errno;
    }
    if (ok) return temp;
    ::unlinkat(dirFd, temp.c_str(), 0);
    return {};
  }
  error = EEXIST;
  return {};
}

// How `name` is to be replaced: whether something of that name is there, and which
// permission bits the new file keeps. The name itself is looked at (lstat), never what a
// link points to. False (with `error`) when it cannot be replaced by a file.
bool Inspect(int dirFd, std::string_view name, bool& exists, std::optional<mode_t>& keepMode,
             int& error) {
  struct stat st {};
  exists = false;
  keepMode.reset();
  if (::fstatat(dirFd, std::string(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return true;
    error = errno;
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    error = EISDIR;
    return false;
  }
  exists = true;
  // A replaced file keeps its permissions, but never setuid, setgid or sticky.
  if (S_ISREG(st.st_mode)) keepMode = st.st_mode & 0777;
  return true;
}

// A second name for the old content of `name`, so it can be put back: a hard link, or a
// flushed copy where the file system has no hard links.
bool KeepOld(int dirFd, std::string_view name, int& error) {
  const std::string old = OldName(name);
  Remove(dirFd, old);
  if (::linkat(dirFd, std::string(name).c_str(), dirFd, old.c_str(), 0) == 0) return true;
  if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EMLINK) {
    error = errno;
    return false;
  }
  struct stat st {};
  if (::fstatat(dirFd, std::string(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(st.st_mode)) {
    error = EPERM;
    return false;
  }
  auto content = ReadFront(dirFd, std::string(name), static_cast<std::size_t>(st.st_size), error);
  if (!content) return false;
  const int fd = ::openat(dirFd, old.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          st.st_mode & 0777);
  if (fd < 0) {
    error = errno;
    return false;
  }
  bool ok = ::fchmod(fd, st.st_mode & 0777) == 0 && WriteAll(fd, *content) && ::fsync(fd) == 0;
  if (!ok) error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) Remove(dirFd, old);
  return ok;
}

// Puts `name` back as it was before its set was replaced: its kept old content when it
// existed, no file when it did not. Can be repeated.
bool PutBack(int dirFd, std::string_view name, bool existed) {
  const std::string file(name);
  if (!existed) return Remove(dirFd, file);
  const std::string old = OldName(name);
  if (!Exists(dirFd, old)) return true;  // put back already
  if (::renameat(dirFd, old.c_str(), dirFd, file.c_str()) != 0) return false;
  // When both names were still links to the same old file, rename leaves both.
  return Remove(dirFd, old);
}

// The record of a set: one line per file, "1 NAME" when it existed before, "0 NAME" when not.
std::string SetRecord(std::span<const FileWrite> files, const std::vector<bool>& existed) {
  std::string record;
  for (std::size_t i = 0; i < files.size(); ++i) {
    record += existed[i] ? "1 " : "0 ";
    record += files[i].name;
    record += '\n';
  }
  return record;
}

}  // namespace

DirectoryFileStore::DirectoryFileStore(std::filesystem::path dir,
                                       std::filesystem::path fontFallbackDir,
                                       ErrorLines* errorLines)
    : dir_(std::move(dir)), fontDir_(std::move(fontFallbackDir)), errorLines_(errorLines) {
  // A write past the process's file-size limit must fail like a full disk (EFBIG) and leave
  // the program running; by default the kernel ends the process with SIGXFSZ instead. The
  // store does all of the program's writing, so this is the one place that says so.
  std::signal(SIGXFSZ, SIG_IGN);
  RecoverInterruptedWrites();
}

void DirectoryFileStore::Report(std::string_view line) {
  if (errorLines_) {
    errorLines_->ErrorLine(line);
  } else {
    std::cerr << line << '\n' << std::flush;
  }
}

void DirectoryFileStore::ReportError(std::string_view name, int error) {
  Report(std::string(name) + ": " + ReasonOf(error));
}

void DirectoryFileStore::RecoverInterruptedWrites() {
  const DirectoryHandle dir(dir_);
  if (dir.fd() < 0) return;
  std::vector<std::string> records, leftovers;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (entry.empty() || entry[0] != '.') continue;
    if (EndsWith(entry, kSetSuffix)) {
      records.push_back(entry);
    } else if (EndsWith(entry, kOldSuffix) || entry.find(kNewInfix) != std::string::npos) {
      leftovers.push_back(entry);
    }
  }
  bool allUndone = true;
  // A record still there means its set was being replaced when the run ended: every file of
  // it goes back to what it was, so the set is whole as before.
  for (const std::string& record : records) {
    int error = 0;
    const auto text = ReadFront(dir.fd(), record, kMaxSetRecordBytes, error);
    bool undone = text.has_value();
    std::string names;
    if (text) {
      std::size_t at = 0;
      while (at < text->size()) {
        std::size_t end = at;
        while (end < text->size() && (*text)[end] != '\n') ++end;
        const std::string line(text->begin() + static_cast<std::ptrdiff_t>(at),
                               text->begin() + static_cast<std::ptrdiff_t>(end));
        at = end + 1;
        if (line.size() < 3 || (line[0] != '0' && line[0] != '1') || line[1] != ' ') continue;
        const std::string name = line.substr(2);
        if (!IsPlainName(name)) continue;
        if (!PutBack(dir.fd(), name, line[0] == '1')) {
          undone = false;
          ReportError(name, errno);
        }
        names += names.empty() ? name : ", " + name;
      }
    }
    if (undone && SyncDirectory(dir.fd())) {
      Remove(dir.fd(), record);
      if (!names.empty()) Report(names + ": an interrupted save was undone; they are as before");
    } else {
      allUndone = false;
    }
  }
  SyncDirectory(dir.fd());
  for (const std::string& name : leftovers) {
    // Old content stays while a record that needs it could not be undone.
    if (!allUndone && EndsWith(name, kOldSuffix)) continue;
    Remove(dir.fd(), name);
  }
}

std::optional<std::filesystem::path> DirectoryFileStore::FindIn(const std::filesystem::path& dir,
                                                                std::string_view name) const {
  if (!IsPlainName(name) || dir.empty()) return std::nullopt;
  const std::filesystem::path exact = dir / std::string(name);
  if (IsFile(exact)) return exact;
  // Several names may differ only in case; take the smallest so the choice never depends on
  // the order the directory happens to list them in.
  std::optional<std::string> best;
  // In a large directory, asking for each spelling of the name by case is far quicker than
  // reading every entry (a folder of 100,000 files takes tens of milliseconds to list, the
  // 256 spellings of "HELVE.FON" a fraction of one); both find the same files.
  if (LargeDirectory(dir) && CaseSpellings(name) <= kMaxSpellings) {
    ForEachSpelling(name, [&](const std::string& spelling) {
      if ((!best || spelling < *best) && IsFile(dir / spelling)) best = spelling;
    });
    if (!best) return std::nullopt;
    return dir / *best;
  }
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (!EqualsNoCase(entry, name) || !IsFile(it->path())) continue;
    if (!best || entry < *best) best = entry;
  }
  if (!best) return std::nullopt;
  return dir / *best;
}

std::optional<std::string> DirectoryFileStore::Find(std::string_view name) {
  auto path = FindIn(dir_, name);
  if (!path) return std::nullopt;
  return path->filename().string();
}

std::optional<Bytes> DirectoryFileStore::Read(std::string_view name) {
  auto data = ReadPrefix(name, kMaxReadBytes + 1);
  if (data && data->size() > kMaxReadBytes) {
    Report(std::string(name) + ": too large to be read");
    return std::nullopt;
  }
  return data;
}

std::optional<Bytes> DirectoryFileStore::ReadPrefix(std::string_view name, std::size_t maxBytes) {
  if (!IsPlainName(name)) return std::nullopt;
  const DirectoryHandle dir(dir_);
  if (dir.fd() < 0) {
    ReportError(name, dir.error());
    return std::nullopt;
  }
  int error = 0;
  auto data = ReadFront(dir.fd(), std::string(name), maxBytes, error);
  if (!data) ReportError(name, error);
  return data;
}

bool DirectoryFileStore::WriteReplace(std::string_view name, std::span<const std::uint8_t> data) {
  const FileWrite one{name, data};
  return WriteReplaceAll(std::span<const FileWrite>(&one, 1));
}

// The files of the set are written completely and flushed before any of them is replaced.
// For a set of more than one, the old content of each is kept under a second name and a
// record of the set is written; then the files are renamed into place back to back, and
// removing the record is the moment the new set counts. A failure (or a killed run, undone by
// the next store from the record) before that moment puts every file back as it was.
bool DirectoryFileStore::WriteReplaceAll(std::span<const FileWrite> files) {
  if (files.empty()) return true;
  for (const FileWrite& f : files) {
    if (!IsPlainName(f.name)) {
      Report(std::string(f.name) + ": not a file name of this directory");
      return false;
    }
  }
  const bool single = files.size() == 1;
  if (!single) RecoverInterruptedWrites();
  const DirectoryHandle dir(dir_);
  if (dir.fd() < 0) {
    ReportError(files[0].name, dir.error());
    return false;
  }
  const int fd = dir.fd();

  std::vector<std::string> temps;
  std::vector<bool> existed;
  std::vector<std::string> kept;  // names whose old content has a second name
  std::string record;             // the record's name once written
  auto cleanUp = [&] {
    for (const std::string& t : temps) Remove(fd, t);
    for (const std::string& k : kept) Remove(fd, OldName(k));
    if (!record.empty()) Remove(fd, record);
  };
  auto fail = [&](std::string_view name, int error) {
    ReportError(name, error);
    cleanUp();
    return false;
  };

  // 1. Every new file complete on the disk.
  for (const FileWrite& f : files) {
    bool exists = false;
    std::optional<mode_t> keepMode;
    int error = 0;
    if (!Inspect(fd, f.name, exists, keepMode, error)) return fail(f.name, error);
    std::string temp = WriteTemporary(fd, f.name, f.data, keepMode, error);
    if (temp.empty()) return fail(f.name, error);
    temps.push_back(std::move(temp));
    existed.push_back(exists);
  }

  if (single) {
    if (::renameat(fd, temps[0].c_str(), fd, std::string(files[0].name).c_str()) != 0) {
      return fail(files[0].name, errno);
    }
    temps.clear();
    if (!SyncDirectory(fd)) ReportError(files[0].name, errno);
    return true;
  }

  // 2. The old content kept, and the record of the set, both on the disk.
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!existed[i]) continue;
    int error = 0;
    if (!KeepOld(fd, files[i].name, error)) return fail(files[i].name, error);
    kept.emplace_back(files[i].name);
  }
  {
    const std::string text = SetRecord(files, existed);
    const std::string setName = SetName(files[0].name);
    int error = 0;
    const std::string temp = WriteTemporary(
        fd, setName, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
        std::nullopt, error);
    if (temp.empty()) return fail(files[0].name, error);
    if (::renameat(fd, temp.c_str(), fd, setName.c_str()) != 0) {
      error = errno;
      Remove(fd, temp);
      return fail(files[0].name, error);
    }
    record = setName;
    if (!SyncDirectory(fd)) return fail(files[0].name, errno);
  }

  // 3. The new files into place, back to back; on a failure the ones already replaced go back.
  auto undo = [&](std::size_t replaced, std::string_view name, int error) {
    ReportError(name, error);
    bool whole = true;
    for (std::size_t i = 0; i < replaced; ++i) {
      if (!PutBack(fd, files[i].name, existed[i])) {
        whole = false;
        ReportError(files[i].name, errno);
      }
    }
    if (whole && SyncDirectory(fd)) {
      cleanUp();
      return false;
    }
    // A file could not be put back: the record and the old content stay, so that the next
    // store made over the directory tries again.
    for (const std::string& t : temps) Remove(fd, t);
    return false;
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (::renameat(fd, temps[i].c_str(), fd, std::string(files[i].name).c_str()) != 0) {
      return undo(i, files[i].name, errno);
    }
    temps[i].clear();
  }
  if (!SyncDirectory(fd)) return undo(files.size(), files[0].name, errno);

  // 4. The new set counts from here; what is left is tidying.
  if (!Remove(fd, record)) return undo(files.size(), files[0].name, errno);
  record.clear();
  SyncDirectory(fd);
  cleanUp();
  return true;
}

std::optional<Bytes> DirectoryFileStore::ReadFont(std::string_view name, std::string& foundName) {
  for (const auto* dir : {&dir_, &fontDir_}) {
    if (auto path = FindIn(*dir, name)) {
      if (auto data = ReadWhole(*path)) {
        foundName = path->filename().string();
        return data;
      }
    }
  }
  return std::nullopt;
}

bool DirectoryFileStore::FontExists(std::string_view name) {
  return FindIn(dir_, name).has_value() || FindIn(fontDir_, name).has_value();
}

std::vector<std::string> DirectoryFileStore::FontFolders() const {
  std::vector<std::string> folders;
  for (const auto* dir : {&dir_, &fontDir_}) {
    if (!dir->empty()) folders.push_back(dir->string());
  }
  return folders;
}

bool ChangeWorkingDirectory(const std::string& dir, std::string& reason) {
  std::error_code ec;
  std::filesystem::current_path(dir, ec);
  if (ec) reason = ec.message();
  return !ec;
}

}  // namespace korvel::platform
