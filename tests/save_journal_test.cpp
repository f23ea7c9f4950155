// The record of a pair save: a killed save is put right from it, and a record or leftover
// that anyone could have planted is never acted on.
#include "platform/save_journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "platform/file_store.h"
#include "tests/files_test_support.h"
#include "tests/support/folder_snapshot.h"

namespace korvel {
namespace {

using testing::Bytes;
using testing::ReadBytes;
using testing::WriteBytes;
namespace journal = platform::journal;

struct JournalFixture : ::testing::Test {
  std::filesystem::path dir = testing::MakeTempDirectory("journal");
  std::filesystem::path outside = testing::MakeTempDirectory("journal-outside");
  ~JournalFixture() override {
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(outside);
  }
  std::uint64_t Inode(const std::filesystem::path& p) const {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? st.st_ino : 0;
  }
  void PlantRecord(const journal::Record& r) {
    const std::string text = journal::Encode(r);
    WriteBytes(dir / std::string(journal::kName), Bytes(text.begin(), text.end()));
  }
  // A record as a save of `a` and `b` in this folder would write it.
  journal::Record RecordFor(const std::string& a, const std::string& b, journal::State state) {
    journal::Record r;
    r.state = state;
    struct stat st {};
    ::stat(dir.c_str(), &st);
    r.folderDevice = st.st_dev;
    r.folderInode = st.st_ino;
    r.entries[0].target = a;
    r.entries[1].target = b;
    for (journal::Entry& e : r.entries) e.temp = journal::TempName(e.target, "abc123");
    return r;
  }
  std::vector<std::string> Recover() {
    platform::MemoryErrorLines said;
    platform::DirectoryFileStore store(dir, "", &said);
    store.RecoverInterruptedSave();
    return said.lines;
  }
};

std::uint32_t SumOf(const Bytes& b) { return journal::Crc32(b); }

TEST(SaveJournalText, EncodesAndDecodesOnlyWhatItWrites) {
  journal::Record r;
  r.state = journal::State::kRenaming;
  r.folderDevice = 2049;
  r.folderInode = 77;
  r.entries[0] = {"my log.prn",
                  journal::Before::kFile,
                  12,
                  3,
                  0xdeadbeef,
                  journal::TempName("my log.prn", "a1b2c3"),
                  13,
                  4,
                  1,
                  journal::KeptName("my log.prn", "a1b2c3"),
                  12};
  r.entries[1] = {"my log.pdf",
                  journal::Before::kNothing,
                  0,
                  0,
                  0,
                  journal::TempName("my log.pdf", "zz9999"),
                  14,
                  5,
                  2,
                  "",
                  0};
  const std::string text = journal::Encode(r);
  std::string why;
  const auto back = journal::Decode(Bytes(text.begin(), text.end()), why);
  ASSERT_TRUE(back.has_value()) << why;
  EXPECT_EQ(journal::Encode(*back), text);
  // Padded to a length of its own, it reads back the same.
  const std::string padded = journal::Encode(r, 1000);
  EXPECT_EQ(padded.size(), 1000u);
  const auto fromPadded = journal::Decode(Bytes(padded.begin(), padded.end()), why);
  ASSERT_TRUE(fromPadded.has_value()) << why;
  EXPECT_EQ(journal::Encode(*fromPadded), text);
  // Any one byte changed, dropped or added makes it no record.
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::string changed = text;
    changed[i] = static_cast<char>(changed[i] ^ 1);
    EXPECT_FALSE(journal::Decode(Bytes(changed.begin(), changed.end()), why)) << i;
    std::string dropped = text;
    dropped.erase(i, 1);
    EXPECT_FALSE(journal::Decode(Bytes(dropped.begin(), dropped.end()), why)) << i;
  }
}

TEST(SaveJournalText, NamesOnlyAWorksheetsOrAPrintsPair) {
  struct Case {
    const char* a;
    const char* b;
    bool pair;
  };
  const Case cases[] = {
      {"TRIP1.cp", "TRIP1.nvg", true},  {"TRIP1.nvg", "TRIP1.cp", true},
      {"lpt1.prn", "lpt1.pdf", true},   {"log.PDF", "raw.prn", true},
      {"TRIP1.cp", "OTHER.nvg", false}, {"notes.txt", "actyp.nav", false},
      {".bashrc", "x.pdf", false},      {"a/b.cp", "a/b.nvg", false},
      {"TRIP1.cp", "TRIP1.cp", false},  {"x.prn", "x.prn", false},
  };
  for (const Case& c : cases) EXPECT_EQ(journal::IsPair(c.a, c.b), c.pair) << c.a << " " << c.b;
}

// A store whose save ends abruptly between the two renames, the way a killed run does: its
// lock goes with it, its record and hidden files stay.
class AbruptStore : public platform::DirectoryFileStore {
 public:
  using DirectoryFileStore::DirectoryFileStore;
  struct Killed {};

 protected:
  void PairHalfReplaced() override { throw Killed{}; }
};

TEST_F(JournalFixture, ASaveKilledBetweenItsRenamesIsUndoneAtTheNextStart) {
  // Given an old TRIP1 pair, a pilot's OTHER pair, and saves of TRIP1 and of a new TRIP2
  // that end half done,
  const Bytes oldCp(607, 1), oldNvg(1111, 2), other(607, 9), newCp(607, 3), newNvg(1111, 4);
  WriteBytes(dir / "TRIP1.cp", oldCp);
  WriteBytes(dir / "TRIP1.nvg", oldNvg);
  WriteBytes(dir / "OTHER.cp", other);
  for (const char* name : {"TRIP1", "TRIP2"}) {
    const std::string cp = std::string(name) + ".cp", nvg = std::string(name) + ".nvg";
    const auto before = testing::SnapshotFolder(dir);
    {
      AbruptStore store(dir, "");
      const platform::FileWrite pair[] = {{cp, newCp}, {nvg, newNvg}};
      EXPECT_THROW((void)store.WriteReplaceAll(pair), AbruptStore::Killed);
    }
    EXPECT_EQ(ReadBytes(dir / cp), newCp);  // half replaced
    // When the next run starts,
    const auto said = Recover();
    // Then the folder is as before the save, entry for entry, and the line says so.
    EXPECT_EQ(testing::ChangedEntries(before, testing::SnapshotFolder(dir)),
              std::vector<std::string>{})
        << name;
    EXPECT_EQ(said, (std::vector<std::string>{cp + ", " + nvg +
                                              ": an interrupted save was undone; they are as "
                                              "before"}));
  }
}

TEST_F(JournalFixture, PlantedRecordsAndLeftoversChangeNothing) {
  const Bytes other(607, 9), notes = {'h', 'i'}, planted = {6, 6, 6};
  struct Case {
    const char* what;
    std::function<void(JournalFixture&)> plant;
    const char* says;  // what the report line contains
  };
  auto oldRecord = [](const std::string& text) {
    return [text](JournalFixture& f) {
      WriteBytes(f.dir / ".OTHER.cp.korvel-set", Bytes(text.begin(), text.end()));
      WriteBytes(f.dir / std::string(journal::kName), Bytes(text.begin(), text.end()));
    };
  };
  const Case cases[] = {
      {"lines that deleted files once", oldRecord("0 OTHER.cp\n0 OTHER.nvg\n0 notes.txt\n"),
       "not a record of a save"},
      {"a long first line cut short", oldRecord("0 OTHER.cp" + std::string(9000, 'Z') + "\n"),
       "not a record of a save"},
      {"files that are no pair",
       [](JournalFixture& f) {
         f.PlantRecord(f.RecordFor("notes.txt", "actyp.nav", journal::State::kRenaming));
       },
       "not a record of a save"},
      {"the pilot's own pair as new files of a save",
       [&](JournalFixture& f) {
         auto r = f.RecordFor("OTHER.cp", "OTHER.nvg", journal::State::kRenaming);
         for (auto& e : r.entries) {
           e.newInode = 424242;
           e.newSize = other.size();
           e.newSum = SumOf(other);
         }
         f.PlantRecord(r);
       },
       "OTHER.cp: not the file this save wrote; left as it is"},
      {"planted old content for the pilot's pair, and a link out of the folder",
       [&](JournalFixture& f) {
         auto r = f.RecordFor("OTHER.cp", "OTHER.nvg", journal::State::kRenaming);
         WriteBytes(f.dir / journal::KeptName("OTHER.cp", "abc123"), planted);
         WriteBytes(f.outside / "target", planted);
         std::filesystem::create_symlink(f.outside / "target",
                                         f.dir / journal::KeptName("OTHER.nvg", "abc123"));
         for (auto& e : r.entries) {
           e.before = journal::Before::kFile;
           e.oldInode = 5;
           e.oldSize = planted.size();
           e.oldSum = SumOf(planted);
           e.kept = journal::KeptName(e.target, "abc123");
           e.keptInode = f.Inode(f.dir / e.kept);
           e.newInode = f.Inode(f.dir / e.target);
           e.newSize = 1;
         }
         f.PlantRecord(r);
       },
       "not the old content this save kept; left as it is"},
      {"a record made in another folder",
       [](JournalFixture& f) {
         auto r = f.RecordFor("OTHER.cp", "OTHER.nvg", journal::State::kWriting);
         r.folderInode += 1;
         f.PlantRecord(r);
       },
       "made in another folder"},
      {"a record that is a link to a list elsewhere",
       [](JournalFixture& f) {
         auto r = f.RecordFor("OTHER.cp", "OTHER.nvg", journal::State::kWriting);
         const std::string text = journal::Encode(r);
         WriteBytes(f.outside / "list", Bytes(text.begin(), text.end()));
         std::filesystem::create_symlink(f.outside / "list", f.dir / std::string(journal::kName));
       },
       "a link, not followed"},
      {"a directory in the record's place",
       [](JournalFixture& f) {
         std::filesystem::create_directory(f.dir / std::string(journal::kName));
       },
       "not a regular file"},
  };
  for (const Case& c : cases) {
    // Given the pilot's files, and something planted,
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(outside);
    std::filesystem::create_directory(dir);
    std::filesystem::create_directory(outside);
    WriteBytes(dir / "OTHER.cp", other);
    WriteBytes(dir / "OTHER.nvg", other);
    WriteBytes(dir / "notes.txt", notes);
    WriteBytes(dir / "actyp.nav", {' ', '3', ' ', 13, 10});
    c.plant(*this);
    const auto before = testing::SnapshotFolder(dir);
    const auto outsideBefore = testing::SnapshotFolder(outside);
    // When a run starts there,
    const auto said = Recover();
    // Then nothing in the folder (but a record that proved itself) or outside it changed,
    // and the line says what was found.
    auto touched = testing::ChangedEntries(before, testing::SnapshotFolder(dir));
    std::erase(touched, std::string(journal::kName));
    EXPECT_EQ(touched, std::vector<std::string>{}) << c.what;
    EXPECT_EQ(testing::SnapshotFolder(outside), outsideBefore) << c.what;
    ASSERT_FALSE(said.empty()) << c.what;
    EXPECT_TRUE(std::any_of(said.begin(), said.end(),
                            [&](const std::string& l) { return l.find(c.says) != l.npos; }))
        << c.what << ": " << said.front();
    // and a Save of the pilot's pair still works, and leaves only what it saved.
    platform::DirectoryFileStore store(dir, "");
    const platform::FileWrite pair[] = {{"OTHER.cp", notes}, {"OTHER.nvg", notes}};
    EXPECT_TRUE(store.WriteReplaceAll(pair)) << c.what;
    EXPECT_EQ(ReadBytes(dir / "OTHER.nvg"), notes) << c.what;
    auto changed = testing::ChangedEntries(before, testing::SnapshotFolder(dir));
    std::erase_if(changed, [](const std::string& n) {
      return n == "OTHER.cp" || n == "OTHER.nvg" || n == journal::kName;
    });
    EXPECT_EQ(changed, std::vector<std::string>{}) << c.what;
  }
}

TEST_F(JournalFixture, HiddenNamesTakenByDirectoriesDoNotBlockASave) {
  // Given directories where the store's hidden names for TRIP1 would be,
  for (const char* name : {".TRIP1.cp.korvel-old", ".TRIP1.cp.korvel-set", ".TRIP1.cp.korvel-new",
                           ".korvel-journal"}) {
    std::filesystem::create_directory(dir / name);
  }
  platform::MemoryErrorLines said;
  platform::DirectoryFileStore store(dir, "", &said);
  // When the pair is saved twice, Then both saves work, the directory in the record's place
  // is told of once, and nothing else is left.
  const Bytes cp(607, 1), nvg(1111, 2);
  const platform::FileWrite pair[] = {{"TRIP1.cp", cp}, {"TRIP1.nvg", nvg}};
  EXPECT_TRUE(store.WriteReplaceAll(pair));
  EXPECT_TRUE(store.WriteReplaceAll(pair));
  EXPECT_EQ(ReadBytes(dir / "TRIP1.nvg"), nvg);
  EXPECT_EQ(said.lines, (std::vector<std::string>{".korvel-journal: not a regular file; left as "
                                                  "it is"}));
  EXPECT_EQ(testing::SnapshotFolder(dir).size(), 6u);
}

}  // namespace
}  // namespace korvel
