// Writes that count only once the lasting storage has them, undone in the working copy when
// it refuses them.
#include "platform/lasting_file_store.h"

#include <system_error>
#include <utility>
#include <vector>

namespace korvel::platform {
namespace {

bool EndsWithNoCase(std::string_view name, std::string_view end) {
  if (name.size() < end.size()) return false;
  for (std::size_t i = 0; i < end.size(); ++i) {
    char c = name[name.size() - end.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != end[i]) return false;
  }
  return true;
}

// A file of a write as it was before: its bytes, or none when it did not exist.
struct Before {
  std::string name;
  std::optional<Bytes> data;
};

}  // namespace

LastingFileStore::LastingFileStore(std::filesystem::path dir, std::filesystem::path fontFallbackDir,
                                   std::function<bool()> persist)
    : DirectoryFileStore(std::move(dir), std::move(fontFallbackDir)),
      persist_(std::move(persist)) {}

bool LastingFileStore::WriteReplaceAll(std::span<const FileWrite> files) {
  std::vector<Before> before;
  for (const FileWrite& f : files) {
    // A new name is no failure to report: it simply has nothing to put back.
    std::error_code ec;
    const bool exists = std::filesystem::is_regular_file(Directory() / f.name, ec);
    before.push_back({std::string(f.name), exists ? Read(f.name) : std::nullopt});
  }
  if (!DirectoryFileStore::WriteReplaceAll(files)) return false;
  if (persist_ && persist_()) {
    for (const FileWrite& f : files) Remember(f.name, f.data);
    return true;
  }
  // The storage still holds the old files, so the working copy must too: a Load in this page
  // would otherwise show values that are not kept, and the next write that the storage takes
  // would keep them without anybody saving them.
  std::vector<FileWrite> restore;
  for (const Before& b : before) {
    if (b.data) {
      restore.push_back({b.name, *b.data});
    } else {
      std::error_code ec;
      std::filesystem::remove(Directory() / b.name, ec);
    }
  }
  if (!restore.empty() && !DirectoryFileStore::WriteReplaceAll(restore)) {
    Report("the files could not be put back as the storage keeps them");
  }
  return false;
}

std::optional<Bytes> LastingFileStore::ReadPrefix(std::string_view name, std::size_t maxBytes) {
  auto data = DirectoryFileStore::ReadPrefix(name, maxBytes);
  if (data) Remember(name, *data);
  return data;
}

void LastingFileStore::Remember(std::string_view name, std::span<const std::uint8_t> data) {
  for (const char* extension : {".cp", ".nvg"}) {
    if (EndsWithNoCase(name, extension)) lastStored_[extension].assign(data.begin(), data.end());
  }
}

const Bytes& LastingFileStore::LastStored(const std::string& extension) const {
  static const Bytes kNone;
  const auto it = lastStored_.find(extension);
  return it == lastStored_.end() ? kNone : it->second;
}

}  // namespace korvel::platform
