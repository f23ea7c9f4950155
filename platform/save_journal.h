// The record a pair save keeps while it replaces two files, so that a run killed midway can
// be put right by the next start: its text form, and the checks that decide whether a record
// found in a folder may be trusted at all.
//
// A record is trusted only as far as it proves itself: it carries a checksum of its own
// text, the identity (device and inode) of the folder it was made in, and for each of its two
// files the identity and checksum of the old content it kept and of the new content it wrote.
// Anything that does not match in every point is not acted on.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace korvel::platform::journal {

// The record's fixed hidden name in its folder, and the name used instead when something
// that is not a file (a directory, say) stands in the way of the first.
inline constexpr std::string_view kName = ".korvel-journal";
inline constexpr std::string_view kSpareName = ".korvel-journal-2";
// Records are a few hundred bytes; anything longer is not one.
inline constexpr std::size_t kMaxBytes = 8192;

// How far the save had come: its new files were being written (nothing replaced yet), they
// were being renamed into place (undo from the kept old content), or the new pair stands
// (only the kept old content is left to remove).
enum class State { kWriting, kRenaming, kDone };

// What stood at a file's name before the save.
enum class Before { kNothing, kFile, kLink };

struct Entry {
  std::string target;  // the file of the pair
  Before before = Before::kNothing;
  std::uint64_t oldInode = 0;  // of what stood there before
  std::uint64_t oldSize = 0;   // its bytes (a link: its text)
  std::uint32_t oldSum = 0;
  std::string temp;            // the new content's hidden name until it is renamed
  std::uint64_t newInode = 0;  // 0 while the record is in State::kWriting
  std::uint64_t newSize = 0;
  std::uint32_t newSum = 0;
  std::string kept;             // a second name for the old content ("" for Before::kNothing)
  std::uint64_t keptInode = 0;  // 0 while the record is in State::kWriting
};

struct Record {
  State state = State::kWriting;
  std::uint64_t folderDevice = 0;
  std::uint64_t folderInode = 0;
  Entry entries[2];
};

// CRC-32 (the polynomial of zip and PNG) of `data`, continuing from `crc`.
std::uint32_t Crc32(std::span<const std::uint8_t> data, std::uint32_t crc = 0);
inline std::uint32_t Crc32(std::string_view text) {
  return Crc32(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// True for the two files a record may name: a worksheet's NAME.cp and NAME.nvg, or a print's
// .prn and .pdf. Each is a plain name of the folder that does not start with ".".
bool IsPair(std::string_view first, std::string_view second);

// The hidden names of a pair file's new and kept content: ".NAME.korvel-new-XXXXXX" and
// ".NAME.korvel-old-XXXXXX", with six letters or digits of `tag`.
std::string TempName(std::string_view target, std::string_view tag);
std::string KeptName(std::string_view target, std::string_view tag);

// The record as text, ending in the checksum line; padded with blanks to `length` bytes when
// it is shorter, so that the record of one save keeps one length from its first state to its
// last and each is written over the one before in a single write.
std::string Encode(const Record& record, std::size_t length = 0);
// The record in `text`, or nullopt with `why` (for the report line) when the text is not
// exactly a record this program writes: every field, every name and the checksum are checked.
std::optional<Record> Decode(std::span<const std::uint8_t> text, std::string& why);

}  // namespace korvel::platform::journal
