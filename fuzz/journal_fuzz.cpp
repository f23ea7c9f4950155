// libFuzzer target: any bytes as the record of an interrupted pair save, planted with any
// leftovers (files, links out of the folder, directories) beside the pilot's own files, then
// the start-up that puts interrupted saves right. Whatever it finds, it only renames and
// removes: every entry of the folder afterwards is one that was there before, with the same
// inode and bytes; every entry that changed is named in the record; no link appears; and
// nothing outside the folder changes.
//
// Input: the record's bytes, then for each leftover a 0 byte, a kind ('f' file, 'l' link,
// 'd' directory), its name, a 1 byte and its content (a link's text). In the record,
// "@D" and "@I" stand for the folder's device and inode, "@0".."@9" for the inode of that
// leftover, and a last line "sum @" for the record's true checksum, so that well-formed
// records are easy to reach.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_store.h"
#include "platform/save_journal.h"
#include "tests/support/folder_snapshot.h"

namespace {

using namespace korvel;

struct Leftover {
  char kind;
  std::string name;
  std::string content;
};

std::filesystem::path Base() {
  static const std::filesystem::path base = [] {
    char tmpl[] = "/tmp/korvel-journal-fuzz.XXXXXX";
    const char* made = ::mkdtemp(tmpl);
    if (made == nullptr) std::abort();
    return std::filesystem::path(made);
  }();
  return base;
}

void WriteFile(const std::filesystem::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Replace(std::string text, std::string_view from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.size() < 200 &&
         name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

// Every blank- or line-separated word of the record, with %XX spelled out: the only names
// the start-up may touch (besides the record's own).
std::set<std::string> WordsOf(const std::string& text) {
  std::set<std::string> words;
  std::string word;
  auto flush = [&] {
    std::string decoded;
    for (std::size_t i = 0; i < word.size(); ++i) {
      if (word[i] == '%' && i + 2 < word.size()) {
        decoded += static_cast<char>(std::strtol(word.substr(i + 1, 2).c_str(), nullptr, 16));
        i += 2;
      } else {
        decoded += word[i];
      }
    }
    if (!decoded.empty()) words.insert(decoded);
    word.clear();
  };
  for (char c : text) {
    if (c == ' ' || c == '\n') {
      flush();
    } else {
      word += c;
    }
  }
  flush();
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path dir = Base() / "folder", outside = Base() / "outside";
  std::filesystem::remove_all(dir);
  std::filesystem::remove_all(outside);
  std::filesystem::create_directories(dir);
  std::filesystem::create_directories(outside);
  WriteFile(outside / "secret", "not the folder's");
  for (const char* name : {"OTHER.cp", "OTHER.nvg", "TRIP1.cp", "TRIP1.nvg", "lpt1.prn", "lpt1.pdf",
                           "notes.txt", "actyp.nav"}) {
    WriteFile(dir / name, std::string("content of ") + name);
  }

  // The leftovers, planted.
  std::size_t end = input.find('\0');
  const std::string_view recordPart = input.substr(0, end);
  std::vector<Leftover> leftovers;
  while (end != std::string_view::npos && leftovers.size() < 10) {
    const std::size_t next = input.find('\0', end + 1);
    const std::string_view item = input.substr(
        end + 1, next == std::string_view::npos ? std::string_view::npos : next - end - 1);
    end = next;
    if (item.empty()) continue;
    const std::size_t split = item.find('\1');
    Leftover l{item[0],
               std::string(item.substr(1, split == std::string_view::npos ? split : split - 1)),
               split == std::string_view::npos ? "" : std::string(item.substr(split + 1))};
    if (!PlainName(l.name)) continue;
    std::error_code ec;
    if (std::filesystem::symlink_status(dir / l.name, ec).type() !=
        std::filesystem::file_type::not_found) {
      continue;
    }
    if (l.kind == 'l') {
      std::filesystem::create_symlink(l.content.empty() ? "../outside/secret" : l.content,
                                      dir / l.name, ec);
    } else if (l.kind == 'd') {
      std::filesystem::create_directory(dir / l.name, ec);
    } else {
      WriteFile(dir / l.name, l.content);
    }
    leftovers.push_back(l);
  }

  // The record, with the folder's and the leftovers' real numbers where it asks for them.
  struct stat folder {};
  ::stat(dir.c_str(), &folder);
  std::string record(recordPart);
  record = Replace(record, "@D", std::to_string(folder.st_dev));
  record = Replace(record, "@I", std::to_string(folder.st_ino));
  for (std::size_t k = 0; k < leftovers.size(); ++k) {
    struct stat st {};
    const auto ino = ::lstat((dir / leftovers[k].name).c_str(), &st) == 0 ? st.st_ino : 0;
    record = Replace(record, "@" + std::to_string(k), std::to_string(ino));
  }
  if (record.size() >= 6 && record.substr(record.size() - 6) == "sum @\n") {
    const std::string body = record.substr(0, record.size() - 6);
    char sum[16];
    std::snprintf(sum, sizeof sum, "%08x", platform::journal::Crc32(body));
    record = body + "sum " + sum + "\n";
  }
  const bool recordIsFile = std::filesystem::symlink_status(dir / ".korvel-journal").type() ==
                            std::filesystem::file_type::not_found;
  if (recordIsFile) WriteFile(dir / ".korvel-journal", record);

  const auto before = testing::SnapshotFolder(dir);
  const auto outsideBefore = testing::SnapshotFolder(outside);
  {
    platform::MemoryErrorLines said;
    platform::DirectoryFileStore store(dir, "", &said);
    store.RecoverInterruptedSave();
  }
  const auto after = testing::SnapshotFolder(dir);

  if (testing::SnapshotFolder(outside) != outsideBefore) __builtin_trap();
  std::set<std::string> allowed = WordsOf(record);
  allowed.insert(".korvel-journal");
  allowed.insert(".korvel-journal-2");
  for (const std::string& name : testing::ChangedEntries(before, after)) {
    if (allowed.count(name) == 0) __builtin_trap();
  }
  // Nothing new: each entry is one that was there, by inode, kind and content.
  for (const auto& [name, entry] : after) {
    bool known = false;
    for (const auto& [oldName, old] : before) known = known || old == entry;
    if (!known) __builtin_trap();
  }
  return 0;
}
