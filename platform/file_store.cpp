// FileStore over a directory: case-insensitive look-up, whole-file reads, and replacement
// through a flushed temporary file and a rename.
#include "platform/file_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace korvel::platform {
namespace {

// Files larger than this are not worksheets, fonts or type files; reading one is refused so a
// stray huge file cannot exhaust memory.
constexpr std::uintmax_t kMaxReadBytes = 64u * 1024u * 1024u;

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
    if (n == 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

DirectoryFileStore::DirectoryFileStore(std::filesystem::path dir,
                                       std::filesystem::path fontFallbackDir)
    : dir_(std::move(dir)), fontDir_(std::move(fontFallbackDir)) {}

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
  if (!IsPlainName(name)) return std::nullopt;
  return ReadWhole(dir_ / std::string(name));
}

bool DirectoryFileStore::WriteReplace(std::string_view name, std::span<const std::uint8_t> data) {
  if (!IsPlainName(name)) return false;
  const std::filesystem::path target = dir_ / std::string(name);
  std::string tmpl = (dir_ / ("." + std::string(name) + ".tmp-XXXXXX")).string();
  const int fd = ::mkstemp(tmpl.data());
  if (fd < 0) return false;
  // mkstemp makes the file private; a saved worksheet gets the usual permissions, or keeps
  // those of the file it replaces.
  mode_t mode = 0644;
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) mode = old.st_mode & 07777;
  bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, data) && ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (ok && ::rename(tmpl.c_str(), target.c_str()) != 0) ok = false;
  if (!ok) {
    ::unlink(tmpl.c_str());
    return false;
  }
  // Make the rename itself durable. File systems that cannot sync a directory say EINVAL;
  // the new file is complete either way.
  const int dfd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    if (::fsync(dfd) != 0 && errno != EINVAL) ok = false;
    ::close(dfd);
  }
  return ok;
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

}  // namespace korvel::platform
