// FileStore over a directory.
#include "platform/file_store.h"

namespace korvel::platform {

DirectoryFileStore::DirectoryFileStore(std::filesystem::path dir,
                                       std::filesystem::path fontFallbackDir)
    : dir_(std::move(dir)), fontDir_(std::move(fontFallbackDir)) {}
std::optional<std::string> DirectoryFileStore::Find(std::string_view) { return std::nullopt; }
std::optional<Bytes> DirectoryFileStore::Read(std::string_view) { return std::nullopt; }
bool DirectoryFileStore::WriteReplace(std::string_view, std::span<const std::uint8_t>) {
  return false;
}
std::optional<Bytes> DirectoryFileStore::ReadFont(std::string_view, std::string&) {
  return std::nullopt;
}
bool DirectoryFileStore::FontExists(std::string_view) { return false; }
std::optional<std::filesystem::path> DirectoryFileStore::FindIn(const std::filesystem::path&,
                                                                std::string_view) const {
  return std::nullopt;
}

}  // namespace korvel::platform
