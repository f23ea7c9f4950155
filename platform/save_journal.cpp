// The pair save's record: text form and its checks.
#include "platform/save_journal.h"

#include <array>
#include <charconv>
#include <vector>

namespace korvel::platform::journal {
namespace {

// Turns the record of a two-file save into strict line-based text and back, without touching the
// disk itself. Encode writes a header, the folder's identity, the state, one line per file,
// optional padding and a checksum line. Decode cuts the text into lines, checks the checksum
// first, then reads the state, which decides what DecodeEntry accepts in the two file lines, and
// last asks IsPair whether the two targets belong together. Writers and readers mirror each other
// (EncodeName and DecodeName, Hex8 and ParseSum, TempName and KeptName with IsHiddenNameOf), so a
// change to one side needs the same change on the other.
constexpr std::string_view kHeader = "korvel save journal 1";
constexpr std::string_view kNewInfix = ".korvel-new-";
// Must stay as long as kNewInfix, because kMaxTargetLength is worked out from that one alone: 255
// - 1 - 12 - 6 leaves 236 bytes for the target's own name.
constexpr std::string_view kOldInfix = ".korvel-old-";
constexpr std::size_t kTagLength = 6;
// A pair file's hidden names add this much to its own, and must still fit in a name.
constexpr std::size_t kMaxTargetLength = 255 - 1 - kNewInfix.size() - kTagLength;

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Only `s` is folded, so `tail` has to be given in lower case.
bool EndsWithNoCase(std::string_view s, std::string_view tail) {
  if (s.size() < tail.size()) return false;
  for (std::size_t i = 0; i < tail.size(); ++i) {
    if (Lower(s[s.size() - tail.size() + i]) != tail[i]) return false;
  }
  return true;
}

// A name of the folder itself, not hidden, short enough for its hidden names.
bool IsPairFileName(std::string_view name) {
  if (name.empty() || name.size() > kMaxTargetLength || name[0] == '.') return false;
  return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

bool IsTag(std::string_view tag) {
  if (tag.size() != kTagLength) return false;
  for (char c : tag) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// True when `hidden` is ".TARGET" + infix + a tag.
bool IsHiddenNameOf(std::string_view hidden, std::string_view target, std::string_view infix) {
  // For the target "a.cp" the head is 1 + 4 + 12 = 17 bytes and the whole name 23. The size is
  // compared first, which keeps the index and the substr calls that follow within the string.
  const std::size_t head = 1 + target.size() + infix.size();
  return hidden.size() == head + kTagLength && hidden[0] == '.' &&
         hidden.substr(1, target.size()) == target &&
         hidden.substr(1 + target.size(), infix.size()) == infix && IsTag(hidden.substr(head));
}

// Names go into the text with every byte outside the printable ASCII range, and "%", as
// %XX, so that a field never holds a blank or a line end.
bool NeedsEscape(unsigned char c) { return c <= 0x20 || c >= 0x7f || c == '%'; }

std::string EncodeName(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : name) {
    // Without the cast a byte above 0x7f could be negative where char is signed, and the shift
    // would give an index outside kHex.
    const auto c = static_cast<unsigned char>(ch);
    if (NeedsEscape(c)) {
      // "a b%" becomes "a%20b%25"; escaping "%" itself is what keeps the decoding unambiguous.
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

// Upper case only, as EncodeName writes it; "%c3" is refused where "%C3" is read.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The name a field spells; only the one spelling EncodeName makes is accepted.
std::optional<std::string> DecodeName(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '%') {
      if (NeedsEscape(static_cast<unsigned char>(field[i]))) return std::nullopt;
      out += field[i];
      continue;
    }
    // Both digits must lie within the field, so a cut-off "%2" at the end is refused.
    if (i + 2 >= field.size()) return std::nullopt;
    const int hi = HexDigit(field[i + 1]), lo = HexDigit(field[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    const auto c = static_cast<unsigned char>(hi * 16 + lo);
    // "%41" would spell "A", which EncodeName leaves bare; refusing it means that no name has two
    // spellings.
    if (!NeedsEscape(c)) return std::nullopt;
    out += static_cast<char>(c);
    i += 2;
  }
  return out;
}

std::string Hex8(std::uint32_t v) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(8, '0');
  // Fills from the right, lowest four bits first; positions not reached by a set bit still get
  // their "0", so the width is a fixed eight.
  for (int i = 7; i >= 0; --i, v >>= 4) out[static_cast<std::size_t>(i)] = kHex[v & 15];
  return out;
}

// A decimal number as Encode writes it: digits only, no leading zero.
std::optional<std::uint64_t> ParseNumber(std::string_view field) {
  if (field.empty() || (field.size() > 1 && field[0] == '0')) return std::nullopt;
  std::uint64_t v = 0;
  // from_chars takes no sign or leading blank for an unsigned value and reports one beyond 64 bits
  // as an error; comparing `end` turns away trailing characters such as "12x".
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
  if (ec != std::errc() || end != field.data() + field.size()) return std::nullopt;
  return v;
}

std::optional<std::uint32_t> ParseSum(std::string_view field) {
  // Exactly eight digits of four bits fill the 32 bits, so the sum below cannot overflow.
  if (field.size() != 8) return std::nullopt;
  std::uint32_t v = 0;
  for (char c : field) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (d < 0) return std::nullopt;
    v = v * 16 + static_cast<std::uint32_t>(d);
  }
  return v;
}

std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  // The "<=" lets a blank at the very end yield a last empty field. Doubled blanks also give empty
  // fields, so "a  b" has three and fails the callers' field counts; an empty line gives one empty
  // field.
  while (at <= line.size()) {
    const std::size_t end = std::min(line.find(' ', at), line.size());
    fields.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return fields;
}

const char* StateWord(State s) {
  switch (s) {
    case State::kWriting:
      return "writing";
    case State::kRenaming:
      return "renaming";
    case State::kDone:
      return "done";
  }
  return "";
}

const char* BeforeWord(Before b) {
  switch (b) {
    case Before::kNothing:
      return "-";
    case Before::kFile:
      return "f";
    case Before::kLink:
      return "l";
  }
  return "";
}

// The fields of one "file" line, checked against each other and the state.
bool DecodeEntry(const std::vector<std::string_view>& f, State state, Entry& e) {
  if (f.size() != 12 || f[0] != "file") return false;
  auto target = DecodeName(f[1]);
  auto temp = DecodeName(f[6]);
  if (!target || !temp || !IsPairFileName(*target)) return false;
  // `e` is filled while the checks still run, so after a false return its contents mean nothing;
  // Decode then drops the whole record.
  e.target = *target;
  e.temp = *temp;
  if (f[2] == "-") {
    e.before = Before::kNothing;
  } else if (f[2] == "f") {
    e.before = Before::kFile;
  } else if (f[2] == "l") {
    e.before = Before::kLink;
  } else {
    return false;
  }
  const auto oldInode = ParseNumber(f[3]), oldSize = ParseNumber(f[4]),
             newInode = ParseNumber(f[7]), newSize = ParseNumber(f[8]),
             keptInode = ParseNumber(f[11]);
  const auto oldSum = ParseSum(f[5]), newSum = ParseSum(f[9]);
  if (!oldInode || !oldSize || !oldSum || !newInode || !newSize || !newSum || !keptInode) {
    return false;
  }
  e.oldInode = *oldInode;
  e.oldSize = *oldSize;
  e.oldSum = *oldSum;
  e.newInode = *newInode;
  e.newSize = *newSize;
  e.newSum = *newSum;
  e.keptInode = *keptInode;
  // The hidden names must derive from this line's own target, so a record cannot point at some
  // unrelated file as its new or kept content.
  if (!IsHiddenNameOf(e.temp, e.target, kNewInfix)) return false;
  const bool existed = e.before != Before::kNothing;
  if (existed) {
    auto kept = DecodeName(f[10]);
    if (!kept || !IsHiddenNameOf(*kept, e.target, kOldInfix) || e.oldInode == 0) return false;
    // With nothing there before, `kept` stays empty and the field is "-", which no hidden name can
    // be, since those begin with ".".
    e.kept = *kept;
  } else if (f[10] != "-" || e.oldInode != 0 || e.oldSize != 0 || e.oldSum != 0) {
    return false;
  }
  // What is measured after the new content is written is there from the renaming on, and
  // not before.
  const bool measured = state != State::kWriting;
  // An inode of 0 stands for "not measured", so it must be 0 while writing and nonzero in the two
  // later states.
  if (measured != (e.newInode != 0)) return false;
  if (!measured && (e.newSize != 0 || e.newSum != 0)) return false;
  // The kept inode needs both conditions: a renaming record whose target did not exist before
  // still has 0 here.
  if ((measured && existed) != (e.keptInode != 0)) return false;
  return true;
}

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> data, std::uint32_t crc) {
  // Built once, on the first call, and only read afterwards.
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  // Inverting on entry and again on return lets calls be chained: Crc32(b, Crc32(a)) equals the
  // sum of a followed by b, and empty data returns `crc` unchanged.
  crc = ~crc;
  for (std::uint8_t b : data) crc = table[(crc ^ b) & 0xFFu] ^ (crc >> 8);
  return ~crc;
}

bool IsPair(std::string_view first, std::string_view second) {
  if (!IsPairFileName(first) || !IsPairFileName(second) || first == second) return false;
  // The two names may come in either order, so each is tried in the first role.
  for (int order = 0; order < 2; ++order) {
    const std::string_view a = order == 0 ? first : second, b = order == 0 ? second : first;
    // A worksheet: the same name with the two extensions the program writes.
    if (a.size() > 3 && a.substr(a.size() - 3) == ".cp" &&
        b == std::string(a.substr(0, a.size() - 3)) + ".nvg") {
      return true;
    }
    // A print: the printer stream and its page.
    if (EndsWithNoCase(a, ".prn") && EndsWithNoCase(b, ".pdf")) return true;
  }
  return false;
}

// The tag is not checked here; one that IsTag refuses would give a record that Decode turns down.
std::string TempName(std::string_view target, std::string_view tag) {
  return "." + std::string(target) + std::string(kNewInfix) + std::string(tag);
}

std::string KeptName(std::string_view target, std::string_view tag) {
  return "." + std::string(target) + std::string(kOldInfix) + std::string(tag);
}

std::string Encode(const Record& record, std::size_t length) {
  std::string text(kHeader);
  text += "\nfolder " + std::to_string(record.folderDevice) + " " +
          std::to_string(record.folderInode) + "\nstate " + StateWord(record.state) + "\n";
  for (const Entry& e : record.entries) {
    text += "file " + EncodeName(e.target) + " " + BeforeWord(e.before) + " " +
            std::to_string(e.oldInode) + " " + std::to_string(e.oldSize) + " " + Hex8(e.oldSum) +
            " " + EncodeName(e.temp) + " " + std::to_string(e.newInode) + " " +
            std::to_string(e.newSize) + " " + Hex8(e.newSum) + " " +
            (e.kept.empty() ? std::string("-") : EncodeName(e.kept)) + " " +
            std::to_string(e.keptInode) + "\n";
  }
  // The sum line is 13 bytes; a padding line takes at least 4.
  if (length >= text.size() + 13 + 4) {
    // With 300 bytes of text and a length of 400, 83 blanks are added: 300 + 3 + 83 + 1 + 13 =
    // 400.
    text += "pad" + std::string(length - text.size() - 13 - 4, ' ') + "\n";
  }
  // Added last, because the sum covers everything before its own line, padding included. The right
  // side is computed in full before `text` grows.
  text += "sum " + Hex8(Crc32(text)) + "\n";
  return text;
}

std::optional<Record> Decode(std::span<const std::uint8_t> bytes, std::string& why) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // The reason for every refusal below that does not set its own.
  why = "not a record of a save";
  // The closing line end is required so that the search in the loop below always finds one.
  if (text.size() > kMaxBytes || text.empty() || text.back() != '\n') return std::nullopt;
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  // Six lines are header, folder, state, two files and sum; a seventh can only be the padding,
  // just before the sum.
  if ((lines.size() != 6 && lines.size() != 7) || lines[0] != kHeader) return std::nullopt;
  if (lines.size() == 7 && (lines[5].substr(0, 3) != "pad" ||
                            lines[5].find_first_not_of(' ', 3) != std::string_view::npos)) {
    return std::nullopt;
  }
  const auto sumFields = Split(lines.back());
  // Everything up to and including the line end before the sum line, the same bytes Encode summed.
  const std::size_t bodyLength = text.size() - lines.back().size() - 1;
  const auto sum =
      sumFields.size() == 2 && sumFields[0] == "sum" ? ParseSum(sumFields[1]) : std::nullopt;
  if (!sum || *sum != Crc32(text.substr(0, bodyLength))) {
    why = "its checksum does not match";
    return std::nullopt;
  }
  Record record;
  const auto folder = Split(lines[1]);
  const auto state = Split(lines[2]);
  if (folder.size() != 3 || folder[0] != "folder" || state.size() != 2 || state[0] != "state") {
    return std::nullopt;
  }
  // Only read here; comparing them with the folder the record was found in is left to the caller.
  const auto device = ParseNumber(folder[1]), inode = ParseNumber(folder[2]);
  if (!device || !inode) return std::nullopt;
  record.folderDevice = *device;
  record.folderInode = *inode;
  if (state[1] == "writing") {
    record.state = State::kWriting;
  } else if (state[1] == "renaming") {
    record.state = State::kRenaming;
  } else if (state[1] == "done") {
    record.state = State::kDone;
  } else {
    return std::nullopt;
  }
  for (int i = 0; i < 2; ++i) {
    if (!DecodeEntry(Split(lines[static_cast<std::size_t>(3 + i)]), record.state,
                     record.entries[i])) {
      return std::nullopt;
    }
  }
  if (!IsPair(record.entries[0].target, record.entries[1].target)) {
    why = "it names files that are not a worksheet's or a print's pair";
    return std::nullopt;
  }
  return record;
}

}  // namespace korvel::platform::journal
