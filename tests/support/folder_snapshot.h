// Everything a folder holds, entry by entry (kind, inode, bytes or link text), so that a test
// or a fuzz target can say exactly which entries an operation touched.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace korvel::testing {

struct FolderEntry {
  mode_t kind = 0;  // S_IFREG, S_IFLNK, S_IFDIR, ...
  ino_t inode = 0;
  std::string content;  // a file's bytes, a link's text; empty for anything else
  bool operator==(const FolderEntry&) const = default;
};

using FolderSnapshot = std::map<std::string, FolderEntry>;

inline FolderSnapshot SnapshotFolder(const std::filesystem::path& dir) {
  FolderSnapshot snap;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return snap;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = (dir / name).string();
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) continue;
    FolderEntry entry;
    entry.kind = st.st_mode & S_IFMT;
    entry.inode = st.st_ino;
    if (S_ISLNK(st.st_mode)) {
      char text[4096];
      const ssize_t n = ::readlink(path.c_str(), text, sizeof text);
      if (n > 0) entry.content.assign(text, static_cast<std::size_t>(n));
    } else if (S_ISREG(st.st_mode)) {
      const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        char buffer[8192];
        ssize_t n;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
          entry.content.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(fd);
      }
    }
    snap[name] = entry;
  }
  ::closedir(d);
  return snap;
}

// The names whose entry differs between two snapshots (added, removed or changed).
inline std::vector<std::string> ChangedEntries(const FolderSnapshot& before,
                                               const FolderSnapshot& after) {
  std::vector<std::string> changed;
  for (const auto& [name, entry] : before) {
    const auto it = after.find(name);
    if (it == after.end() || !(it->second == entry)) changed.push_back(name);
  }
  for (const auto& [name, entry] : after) {
    if (before.count(name) == 0) changed.push_back(name);
  }
  return changed;
}

}  // namespace korvel::testing
