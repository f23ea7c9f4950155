// FileStore over a directory: case-insensitive look-up, bounded reads, and replacement of a
// file, or of a set of files as one unit, through flushed temporary files and renames.
#include "platform/file_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/save_journal.h"

namespace korvel::platform {
namespace {

// Files larger than this are not worksheets, fonts or type files; reading one whole is refused
// so a stray huge file cannot exhaust memory.
constexpr std::uintmax_t kMaxReadBytes = 64u * 1024u * 1024u;

constexpr std::string_view kNewInfix = ".korvel-new-";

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

// The whole of a regular file of at most kMaxReadBytes. Read with the system's calls, as
// ReadFront reads, so that reading a font sets up no C++ streams (their first use costs
// the browser edition milliseconds of its start).
std::optional<Bytes> ReadWhole(const std::filesystem::path& path) {
  int error = 0;
  std::optional<Bytes> data = ReadFront(AT_FDCWD, path.string(), kMaxReadBytes + 1, error);
  if (!data || data->size() > kMaxReadBytes) return std::nullopt;
  return data;
}

// A name missing in its exact spelling is looked for in one of two ways, which find the same
// file: by asking for each of its spellings by case, or by listing the whole directory. A
// listing costs about as much as one look-up for every this many bytes the directory's
// entries take (2,000 files, 53 kB of entries, list in about the time of 1,100 look-ups).
constexpr std::uintmax_t kDirectoryBytesPerLookUp = 48;
// The most spellings by case tried for one name (a name with 12 letters).
constexpr std::size_t kMaxSpellings = 4096;

// The bytes the entries of the directory `dir` take; nullopt when it is no directory.
std::optional<std::uintmax_t> DirectoryBytes(const std::filesystem::path& dir) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return static_cast<std::uintmax_t>(std::max<off_t>(st.st_size, 0));
}

// True when listing a directory of `bytes` costs less than `spellings` look-ups.
bool ListingIsCheaper(std::uintmax_t bytes, std::size_t spellings) {
  return bytes < spellings * kDirectoryBytesPerLookUp;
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

// The smallest spelling of `name` by the case of its letters that names a regular file (or a
// link to one) in the directory `dirFd`. The spellings are tried in ascending order (an
// upper-case letter sorts before its lower-case one), so the first one found is the answer;
// each try is one look-up relative to the directory, with no allocation.
std::optional<std::string> SmallestSpelling(int dirFd, std::string_view name) {
  std::vector<std::size_t> letters;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (IsAsciiLetter(name[i])) letters.push_back(i);
  }
  const std::size_t n = letters.size();
  std::string spelling(name);
  for (std::size_t v = 0; v < (std::size_t{1} << n); ++v) {
    // The first letter is the most significant bit: 0 upper case, 1 lower case.
    for (std::size_t k = 0; k < n; ++k) {
      const char c = AsciiLower(name[letters[k]]);
      spelling[letters[k]] = ((v >> (n - 1 - k)) & 1u) != 0 ? c : static_cast<char>(c - 'a' + 'A');
    }
    struct stat st {};
    if (::fstatat(dirFd, spelling.c_str(), &st, 0) == 0 && S_ISREG(st.st_mode)) return spelling;
  }
  return std::nullopt;
}

// For each of `names`, the smallest entry of the directory `dir` that equals it without
// regard to case and is a regular file (or a link to one), from one pass over its entries.
// The entries are read with readdir, which hands over each name where it lies: a
// directory_iterator makes a path of every entry, which took longer than the reading itself
// (2,000 entries: 1.5 ms against 0.7 ms).
std::vector<std::optional<std::string>> SmallestMatches(const std::filesystem::path& dir,
                                                        std::span<const std::string_view> names) {
  std::vector<std::optional<std::string>> best(names.size());
  DIR* listing = ::opendir(dir.c_str());
  if (listing == nullptr) return best;
  while (const dirent* e = ::readdir(listing)) {
    const std::string_view entry(e->d_name);
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (!EqualsNoCase(entry, names[i]) || (best[i] && *best[i] < entry)) continue;
      if (IsFile(dir / e->d_name)) best[i] = std::string(entry);
    }
  }
  ::closedir(listing);
  return best;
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

// Six letters and digits for a hidden name of the store's own, from the system's entropy in
// one call. std::random_device probes the processor before its first number, which in a
// virtual machine traps to the host: 30 µs of every save and print.
std::string RandomTag() {
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::array<unsigned char, 6> bytes{};
  if (::getentropy(bytes.data(), bytes.size()) != 0) {
    std::random_device random;
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(random());
  }
  std::string tag;
  for (unsigned char b : bytes) tag.push_back(kLetters[b % 36]);
  return tag;
}

// A new hidden file `.NAME.korvel-new-XXXXXX` holding `data`, flushed to the disk. Created
// 0666 less the umask; `keepMode` (the permission bits of the regular file it is to replace)
// is set instead when given. Empty on failure, with `error` set.
std::string WriteTemporary(int dirFd, std::string_view name, std::span<const std::uint8_t> data,
                           std::optional<mode_t> keepMode, int& error) {
  for (int attempt = 0; attempt < 32; ++attempt) {
    std::string temp = ".";
    temp += name;
    temp += kNewInfix;
    temp += RandomTag();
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

// How long a Save waits for another program's save in the same folder to end before it
// gives up with "Not saved": a save takes milliseconds, and the screen must not hang.
constexpr auto kLockWait = std::chrono::milliseconds(2000);
constexpr auto kLockPoll = std::chrono::milliseconds(5);

// Takes the folder's save lock (an exclusive flock on the directory itself): within
// kLockWait when `wait`, else at once. A file system without locks (some network ones) saves
// as it did before there were locks.
bool TakeLock(int dirFd, bool wait) {
  const auto deadline = std::chrono::steady_clock::now() + kLockWait;
  for (;;) {
    if (::flock(dirFd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return true;
    if (!wait || std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kLockPoll);
  }
}

// What stands at `name`, links not followed; nullopt when nothing does.
std::optional<struct stat> Look(int dirFd, const std::string& name) {
  struct stat st {};
  if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  return st;
}

// The size and checksum of what `st` (the state of `name`) describes: a regular file's bytes,
// a link's text. The file is opened without following links and must still be that file.
bool Measure(int dirFd, const std::string& name, const struct stat& st, std::uint64_t& size,
             std::uint32_t& sum) {
  if (S_ISLNK(st.st_mode)) {
    char text[4096];
    const ssize_t n = ::readlinkat(dirFd, name.c_str(), text, sizeof text);
    if (n < 0 || static_cast<std::size_t>(n) == sizeof text) return false;
    size = static_cast<std::uint64_t>(n);
    sum = journal::Crc32(std::string_view(text, static_cast<std::size_t>(n)));
    return true;
  }
  if (!S_ISREG(st.st_mode)) return false;
  const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat now {};
  bool ok = ::fstat(fd, &now) == 0 && S_ISREG(now.st_mode) && now.st_ino == st.st_ino &&
            now.st_dev == st.st_dev;
  std::uint64_t total = 0;
  std::uint32_t crc = 0;
  std::uint8_t buffer[8192];
  while (ok) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    crc = journal::Crc32(std::span(buffer, static_cast<std::size_t>(n)), crc);
    total += static_cast<std::uint64_t>(n);
    ok = total <= kMaxReadBytes;
  }
  ::close(fd);
  size = total;
  sum = crc;
  return ok;
}

// True when `name` holds exactly what a record says: the kind (a link or a regular file),
// the inode (unless 0), the size and the checksum.
bool Holds(int dirFd, const std::string& name, bool link, std::uint64_t inode, std::uint64_t size,
           std::uint32_t sum) {
  const auto st = Look(dirFd, name);
  if (!st || (link ? !S_ISLNK(st->st_mode) : !S_ISREG(st->st_mode))) return false;
  if (inode != 0 && st->st_ino != inode) return false;
  std::uint64_t gotSize = 0;
  std::uint32_t gotSum = 0;
  return Measure(dirFd, name, *st, gotSize, gotSum) && gotSize == size && gotSum == sum;
}

// A new file `name` holding `data`, flushed to the disk, never over anything already there.
// Created 0666 less the umask, or with `keepMode` when given. Sets `st` to the new file's
// state; false with `error` on failure, when nothing of it is left.
bool CreateFile(int dirFd, const std::string& name, std::span<const std::uint8_t> data,
                std::optional<mode_t> keepMode, struct stat& st, int& error) {
  const int fd =
      ::openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = errno;
    return false;
  }
  bool ok = (!keepMode || ::fchmod(fd, *keepMode) == 0) && WriteAll(fd, data) && ::fsync(fd) == 0 &&
            ::fstat(fd, &st) == 0;
  if (!ok) error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) ::unlinkat(dirFd, name.c_str(), 0);
  return ok;
}

// A second name for the old content of `e.target`: a hard link, or a flushed copy where the
// file system has no hard links. Checked against the old content the record measured.
bool KeepOld(int dirFd, const journal::Entry& e, int& error) {
  const std::string target(e.target);
  if (::linkat(dirFd, target.c_str(), dirFd, e.kept.c_str(), 0) != 0) {
    if (e.before != journal::Before::kFile ||
        (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EMLINK)) {
      error = errno;
      return false;
    }
    const auto st = Look(dirFd, target);
    auto content = st ? ReadFront(dirFd, target, static_cast<std::size_t>(e.oldSize) + 1, error)
                      : std::nullopt;
    if (!content) {
      if (!st) error = ENOENT;
      return false;
    }
    struct stat made {};
    if (!CreateFile(dirFd, e.kept, *content, st->st_mode & 0777, made, error)) return false;
  }
  // Something else may have been put at the name since it was measured.
  if (!Holds(dirFd, e.kept, e.before == journal::Before::kLink, 0, e.oldSize, e.oldSum)) {
    Remove(dirFd, e.kept);
    error = EAGAIN;
    return false;
  }
  return true;
}

// What settling a record left: whether the pair is as the record says it should end (so the
// record may go), the names it left alone, and what it did, for the report.
struct Settled {
  bool whole = true;
  std::vector<std::string> lines;
};

// Brings the pair a record names to a whole pair: the old pair while the new one was not yet
// complete, the new pair once it was. Only what the record proves is touched: a name holding
// anything but the content, kind and inode the record gives is left alone, and so is told.
Settled Settle(int dirFd, const journal::Record& r) {
  using journal::Before;
  using journal::State;
  Settled out;
  auto leave = [&](const std::string& name, const char* why) {
    out.lines.push_back(name + ": " + why + "; left as it is");
  };
  auto failed = [&](const std::string& name) {
    out.whole = false;
    out.lines.push_back(name + ": " + ReasonOf(errno));
  };
  for (const journal::Entry& e : r.entries) {
    const bool link = e.before == Before::kLink;
    // The new content under its hidden name: before its rename, or when the rename did not
    // happen. While the record says "writing" it is not measured yet; it is ours when it is
    // a plain file with no other name.
    if (const auto t = Look(dirFd, e.temp)) {
      const bool ours = S_ISREG(t->st_mode) &&
                        (r.state == State::kWriting ? t->st_nlink == 1 : t->st_ino == e.newInode);
      if (!ours) {
        leave(e.temp, "not the file this save wrote");
      } else if (!Remove(dirFd, e.temp)) {
        failed(e.temp);
      }
    }
    const auto target = Look(dirFd, e.target);
    if (e.before == Before::kNothing) {
      // A file new with this save goes again unless the save was complete.
      if (r.state != State::kRenaming || !target) continue;
      if (!Holds(dirFd, e.target, false, e.newInode, e.newSize, e.newSum)) {
        leave(e.target, "not the file this save wrote");
      } else if (!Remove(dirFd, e.target)) {
        failed(e.target);
      }
      continue;
    }
    const auto kept = Look(dirFd, e.kept);
    if (!kept) {
      // Put back already, or never made; either way the old content is where it belongs,
      // unless the new file had taken its place.
      if (r.state == State::kRenaming && !(target && target->st_ino == e.oldInode)) {
        leave(e.target, "its old content is gone and cannot be put back");
      }
      continue;
    }
    // Before the record was complete the kept name is a second link to the old file, or a
    // copy of it; afterwards it is exactly what the record measured.
    const bool keptProven = r.state == State::kWriting
                                ? Holds(dirFd, e.kept, link, 0, e.oldSize, e.oldSum) &&
                                      (kept->st_ino == e.oldInode || !link)
                                : Holds(dirFd, e.kept, link, e.keptInode, e.oldSize, e.oldSum);
    if (!keptProven) {
      leave(e.kept, "not the old content this save kept");
      continue;
    }
    const bool oldInPlace = target && target->st_ino == e.oldInode;
    if (r.state == State::kWriting && !oldInPlace) {
      // Someone else changed the file meanwhile: the kept name may be all that is left of it.
      leave(e.kept, "the file it was kept for has changed since");
      continue;
    }
    if (r.state != State::kRenaming || oldInPlace) {
      // The old content stands, or the new pair counts: the second name only goes.
      if (!Remove(dirFd, e.kept)) failed(e.kept);
      continue;
    }
    if (target && !Holds(dirFd, e.target, false, e.newInode, e.newSize, e.newSum)) {
      leave(e.target, "not the file this save wrote");
      continue;
    }
    if (::renameat(dirFd, e.kept.c_str(), dirFd, e.target.c_str()) != 0) failed(e.target);
  }
  if (!SyncDirectory(dirFd)) out.whole = false;
  return out;
}

// Writes `r` as the whole content of the record file `fd`, `length` bytes long, flushed.
bool WriteRecord(int fd, const journal::Record& r, std::size_t length) {
  const std::string text = journal::Encode(r, length);
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n =
        ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return ::ftruncate(fd, static_cast<off_t>(text.size())) == 0 && ::fsync(fd) == 0;
}

// What a record found in a folder came to.
enum class Found { kNothing, kEmpty, kSettled, kUnsettled, kUnproven };

std::string JoinedTargets(const journal::Record& r) {
  return r.entries[0].target + ", " + r.entries[1].target;
}

// Reads the record `slot` of the folder (its lock held) and, when it proves itself, settles
// it and removes it. Every line for the report goes to `lines`.
Found RecoverRecord(int dirFd, const std::string& slot, std::vector<std::string>& lines) {
  const auto st = Look(dirFd, slot);
  if (!st) return Found::kNothing;
  auto unproven = [&](const std::string& why) {
    lines.push_back(slot + ": " + why + "; nothing was changed");
    return Found::kUnproven;
  };
  if (S_ISLNK(st->st_mode)) return unproven("a link, not followed");
  if (!S_ISREG(st->st_mode)) return unproven("not a regular file");
  if (st->st_nlink != 1) return unproven("a file with other names too");
  // Made, and the run ended before anything was written into it or made after it: there is
  // nothing to put right, and nothing is lost with it.
  if (st->st_size == 0) return Remove(dirFd, slot) ? Found::kNothing : Found::kEmpty;
  int error = 0;
  const auto text = ReadFront(dirFd, slot, journal::kMaxBytes + 1, error);
  if (!text) return unproven(ReasonOf(error));
  std::string why;
  const auto record = journal::Decode(*text, why);
  if (!record) return unproven(why);
  struct stat folder {};
  if (::fstat(dirFd, &folder) != 0 || folder.st_dev != record->folderDevice ||
      folder.st_ino != record->folderInode) {
    return unproven("made in another folder");
  }
  Settled settled = Settle(dirFd, *record);
  for (std::string& line : settled.lines) lines.push_back(std::move(line));
  if (!settled.whole || !Remove(dirFd, slot) || !SyncDirectory(dirFd)) {
    lines.push_back(JoinedTargets(*record) +
                    ": an interrupted save could not be put right yet; it is tried again at "
                    "the next start");
    return Found::kUnsettled;
  }
  switch (record->state) {
    case journal::State::kWriting:
      lines.push_back(JoinedTargets(*record) +
                      ": a save ended before it replaced them; they are as before");
      break;
    case journal::State::kRenaming:
      lines.push_back(JoinedTargets(*record) +
                      ": an interrupted save was undone; they are as before");
      break;
    case journal::State::kDone:
      lines.push_back(JoinedTargets(*record) +
                      ": a save ended after it had replaced them; they hold the new pair");
      break;
  }
  return Found::kSettled;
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
}

void DirectoryFileStore::Report(std::string_view line) {
  if (errorLines_) {
    errorLines_->ErrorLine(line);
  } else {
    // Through stdio, not std::cerr, so that a batch run sets up no C++ streams.
    const std::string text = Diagnostic(line) + '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
  }
}

void DirectoryFileStore::ReportError(std::string_view name, int error) {
  Report(std::string(name) + ": " + ReasonOf(error));
}

void DirectoryFileStore::RecoverInterruptedSave() {
  // One look, and nothing more when no record is there, so that a folder of any size starts
  // as quickly as an empty one.
  struct stat st {};
  if (::lstat((dir_ / std::string(journal::kName)).c_str(), &st) != 0) return;
  const DirectoryHandle dir(dir_);
  // A lock held means another program is saving here right now: its record is alive.
  if (dir.fd() < 0 || !TakeLock(dir.fd(), false)) return;
  std::vector<std::string> lines;
  std::string slot(journal::kName);
  if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
    lines.push_back(slot + ": not a regular file; left as it is");
    slot = journal::kSpareName;
  }
  RecoverRecord(dir.fd(), slot, lines);
  for (const std::string& line : lines) Report(line);
}

std::optional<std::filesystem::path> DirectoryFileStore::FindIn(const std::filesystem::path& dir,
                                                                std::string_view name) const {
  if (!IsPlainName(name) || dir.empty()) return std::nullopt;
  const std::filesystem::path exact = dir / std::string(name);
  if (IsFile(exact)) return exact;
  if (dir == dir_) {
    if (const auto ahead = lookedAhead_.find(name); ahead != lookedAhead_.end()) {
      if (!ahead->second) return std::nullopt;
      return dir / *ahead->second;
    }
  }
  // Several names may differ only in case; take the smallest so the choice never depends on
  // the order the directory happens to list them in.
  // In a large directory, asking for each spelling of the name by case is far quicker than
  // reading every entry (a folder of 100,000 files takes tens of milliseconds to list, the
  // 256 spellings of "HELVE.FON" a fraction of one), in a small one the other way round;
  // both find the same file, so the cheaper is taken.
  const auto bytes = DirectoryBytes(dir);
  const std::size_t spellings = CaseSpellings(name);
  if (bytes && spellings <= kMaxSpellings && !ListingIsCheaper(*bytes, spellings)) {
    const DirectoryHandle handle(dir);
    if (handle.fd() < 0) return std::nullopt;
    const auto found = SmallestSpelling(handle.fd(), name);
    if (!found) return std::nullopt;
    return dir / *found;
  }
  const std::string_view one[] = {name};
  auto found = SmallestMatches(dir, one)[0];
  if (!found) return std::nullopt;
  return dir / *found;
}

void DirectoryFileStore::LookAhead(std::span<const std::string_view> names) {
  lookedAhead_.clear();
  std::vector<std::string_view> missing;
  std::size_t spellings = 0;
  bool listed = false;  // a name with too many spellings is listed for anyway
  for (std::string_view name : names) {
    if (!IsPlainName(name) || IsFile(dir_ / std::string(name))) continue;
    missing.push_back(name);
    const std::size_t n = CaseSpellings(name);
    listed = listed || n > kMaxSpellings;
    spellings += std::min(n, kMaxSpellings);
  }
  // Each name would otherwise cost a listing or its look-ups, whichever is cheaper: one
  // listing for them all is worth it when it costs less than their look-ups together.
  const auto bytes = DirectoryBytes(dir_);
  if (missing.empty() || !bytes || !(listed || ListingIsCheaper(*bytes, spellings))) return;
  const auto found = SmallestMatches(dir_, missing);
  for (std::size_t i = 0; i < missing.size(); ++i) {
    lookedAhead_.emplace(std::string(missing[i]), found[i]);
  }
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

// A pair is replaced as one unit under the folder's lock, with a record kept beside it:
//   1. the record, saying which hidden names the save will use ("writing");
//   2. both new files complete and flushed under their hidden names, and a second name for
//      each old file;
//   3. the record again with what was written and kept, measured ("renaming");
//   4. both new files renamed into place, back to back;
//   5. the record marked "done": from here the new pair counts;
//   6. the second names of the old files and the record removed.
// A failure puts the old pair back at once; a killed run is put right by the next start
// (RecoverInterruptedSave) from the record. Another program's live save holds the lock, so
// its record is never taken for a dead one, and two saves never interleave.
bool DirectoryFileStore::WriteReplaceAll(std::span<const FileWrite> files) {
  // What the folder held when it was listed is not what it holds from now on.
  lookedAhead_.clear();
  if (files.empty()) return true;
  for (const FileWrite& f : files) {
    if (!IsPlainName(f.name)) {
      Report(std::string(f.name) + ": not a file name of this directory");
      return false;
    }
  }
  if (files.size() == 1) return WriteOne(files[0].name, files[0].data);
  if (files.size() != 2 || !journal::IsPair(files[0].name, files[1].name)) {
    Report(std::string(files[0].name) + ": not a pair that can be saved as one");
    return false;
  }
  const DirectoryHandle dir(dir_);
  if (dir.fd() < 0) {
    ReportError(files[0].name, dir.error());
    return false;
  }
  const int fd = dir.fd();
  if (!TakeLock(fd, true)) {
    Report(std::string(files[0].name) +
           ": another program is saving in this folder; try again in a moment");
    return false;
  }

  // The record's name, and whatever a run before left there.
  std::string slot(journal::kName);
  if (const auto st = Look(fd, slot); st && !S_ISREG(st->st_mode) && !S_ISLNK(st->st_mode)) {
    if (!reportedBlockedRecord_) Report(slot + ": not a regular file; left as it is");
    reportedBlockedRecord_ = true;
    slot = journal::kSpareName;
    if (const auto spare = Look(fd, slot);
        spare && !S_ISREG(spare->st_mode) && !S_ISLNK(spare->st_mode)) {
      Report(slot + ": not a regular file; nothing can be saved as a pair here");
      return false;
    }
  }
  {
    std::vector<std::string> lines;
    const Found found = RecoverRecord(fd, slot, lines);
    for (const std::string& line : lines) Report(line);
    if (found == Found::kUnsettled) return false;
    // A record that proved nothing, or an empty one, is no save of ours: the name is the
    // store's, and the new record takes it.
    if ((found == Found::kUnproven || found == Found::kEmpty) && !Remove(fd, slot)) {
      ReportError(slot, errno);
      return false;
    }
  }

  journal::Record r;
  struct stat folder {};
  if (::fstat(fd, &folder) != 0) {
    ReportError(files[0].name, errno);
    return false;
  }
  r.folderDevice = folder.st_dev;
  r.folderInode = folder.st_ino;
  std::optional<mode_t> keepMode[2];
  for (std::size_t i = 0; i < 2; ++i) {
    journal::Entry& e = r.entries[i];
    e.target = std::string(files[i].name);
    if (const auto st = Look(fd, e.target)) {
      if (S_ISDIR(st->st_mode)) {
        ReportError(e.target, EISDIR);
        return false;
      }
      if (!S_ISREG(st->st_mode) && !S_ISLNK(st->st_mode)) {
        ReportError(e.target, kNotARegularFile);
        return false;
      }
      e.before = S_ISLNK(st->st_mode) ? journal::Before::kLink : journal::Before::kFile;
      e.oldInode = st->st_ino;
      // A replaced file keeps its permissions, but never setuid, setgid or sticky.
      if (S_ISREG(st->st_mode)) keepMode[i] = st->st_mode & 0777;
      if (!Measure(fd, e.target, *st, e.oldSize, e.oldSum)) {
        ReportError(e.target, errno != 0 ? errno : EIO);
        return false;
      }
    }
    // Hidden names nothing else holds: anything already there (a directory, say) is passed by.
    for (int attempt = 0;; ++attempt) {
      const std::string tag = RandomTag();
      e.temp = journal::TempName(e.target, tag);
      e.kept = e.before == journal::Before::kNothing ? "" : journal::KeptName(e.target, tag);
      if (!Look(fd, e.temp) && (e.kept.empty() || !Look(fd, e.kept))) break;
      if (attempt == 32) {
        ReportError(e.target, EEXIST);
        return false;
      }
    }
  }

  // 1. The record of what is about to be made. Every state of it has one length, room for
  // the numbers measured later, so that none is ever half over a longer one.
  const std::size_t recordLength = journal::Encode(r).size() + 256;
  const int recordFd =
      ::openat(fd, slot.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  // Failures of the record are told as failures of the pair: it is the pair that is not saved.
  const std::string_view first = files[0].name;
  if (recordFd < 0) {
    ReportError(first, errno);
    return false;
  }
  // Puts the old pair back after a failure, from the record as it stands, and removes it.
  auto fail = [&](std::string_view name, int error) {
    ReportError(name, error);
    const Settled settled = Settle(fd, r);
    for (const std::string& line : settled.lines) Report(line);
    if (settled.whole) Remove(fd, slot);
    SyncDirectory(fd);
    ::close(recordFd);
    return false;
  };
  if (!WriteRecord(recordFd, r, recordLength) || !SyncDirectory(fd)) return fail(first, errno);

  // 2. The new files complete, and the old ones kept.
  for (std::size_t i = 0; i < 2; ++i) {
    journal::Entry& e = r.entries[i];
    struct stat made {};
    int error = 0;
    if (!CreateFile(fd, e.temp, files[i].data, keepMode[i], made, error)) {
      return fail(e.target, error);
    }
    e.newInode = made.st_ino;
    e.newSize = files[i].data.size();
    e.newSum = journal::Crc32(files[i].data);
  }
  for (journal::Entry& e : r.entries) {
    if (e.kept.empty()) continue;
    int error = 0;
    if (!KeepOld(fd, e, error)) return fail(e.target, error);
    e.keptInode = Look(fd, e.kept)->st_ino;
  }
  // 3. The record complete.
  r.state = journal::State::kRenaming;
  if (!WriteRecord(recordFd, r, recordLength) || !SyncDirectory(fd)) return fail(first, errno);

  // 4. Into place.
  for (std::size_t i = 0; i < 2; ++i) {
    const journal::Entry& e = r.entries[i];
    if (::renameat(fd, e.temp.c_str(), fd, e.target.c_str()) != 0) return fail(e.target, errno);
    if (i == 0) PairHalfReplaced();
  }
  if (!SyncDirectory(fd)) return fail(files[0].name, errno);

  // 5. The new pair counts.
  r.state = journal::State::kDone;
  if (!WriteRecord(recordFd, r, recordLength)) {
    const int error = errno;
    r.state = journal::State::kRenaming;
    return fail(first, error);
  }
  // 6. Tidying: a run killed here leaves a "done" record, which the next start finishes.
  ::close(recordFd);
  for (const journal::Entry& e : r.entries) {
    if (!e.kept.empty()) Remove(fd, e.kept);
  }
  Remove(fd, slot);
  SyncDirectory(fd);
  return true;
}

bool DirectoryFileStore::WriteOne(std::string_view name, std::span<const std::uint8_t> data) {
  const DirectoryHandle dir(dir_);
  if (dir.fd() < 0) {
    ReportError(name, dir.error());
    return false;
  }
  const int fd = dir.fd();
  bool exists = false;
  std::optional<mode_t> keepMode;
  int error = 0;
  if (!Inspect(fd, name, exists, keepMode, error)) {
    ReportError(name, error);
    return false;
  }
  const std::string temp = WriteTemporary(fd, name, data, keepMode, error);
  if (temp.empty()) {
    ReportError(name, error);
    return false;
  }
  if (::renameat(fd, temp.c_str(), fd, std::string(name).c_str()) != 0) {
    ReportError(name, errno);
    Remove(fd, temp);
    return false;
  }
  if (!deferFolderSync_ && !SyncDirectory(fd)) ReportError(name, errno);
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
