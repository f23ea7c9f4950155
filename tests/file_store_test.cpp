// The directory file store: look-up without regard to case, names that cannot leave the
// directory, whole replacement, and the font look-up with its fallback directory.
#include "platform/file_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "tests/files_test_support.h"

namespace korvel {
namespace {

using testing::Bytes;
using testing::ReadBytes;
using testing::WriteBytes;

struct StoreFixture : ::testing::Test {
  std::filesystem::path dir = testing::MakeTempDirectory("store");
  std::filesystem::path fonts = testing::MakeTempDirectory("store-fonts");
  platform::DirectoryFileStore store{dir, fonts};
  ~StoreFixture() override {
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(fonts);
  }
  std::size_t Entries() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir),
                                                  std::filesystem::directory_iterator()));
  }
};

TEST_F(StoreFixture, FindPrefersTheExactNameThenAnyCase) {
  // Given TRIP1.CP, trip1.cp and a directory named X.NVG,
  WriteBytes(dir / "TRIP1.CP", {1});
  std::filesystem::create_directory(dir / "X.NVG");
  // Then a look-up in any case finds TRIP1.CP, a directory is no file, a missing name is none,
  EXPECT_EQ(store.Find("trip1.cp"), "TRIP1.CP");
  EXPECT_EQ(store.Find("Trip1.Cp"), "TRIP1.CP");
  EXPECT_EQ(store.Find("x.nvg"), std::nullopt);
  EXPECT_EQ(store.Find("trip2.cp"), std::nullopt);
  // and once the exact name exists too, it comes first.
  WriteBytes(dir / "trip1.cp", {2});
  EXPECT_EQ(store.Find("trip1.cp"), "trip1.cp");
  EXPECT_EQ(store.Read(*store.Find("trip1.cp")), (Bytes{2}));
}

TEST_F(StoreFixture, AHugeDirectoryGivesTheSameAnswersAsASmallOne) {
  // Given the same files in a small directory and in one with thousands of other entries
  // (large enough to be looked up by spelling instead of listed)
  const auto big = testing::MakeTempDirectory("store-big");
  for (int i = 0; i < 3000; ++i) WriteBytes(big / ("other-file-" + std::to_string(i)), {});
  platform::DirectoryFileStore bigStore{big, fonts};
  for (const auto& d : {dir, big}) {
    WriteBytes(d / "Trip1.CP", {1});
    WriteBytes(d / "TRIP1.cp", {2});
    WriteBytes(d / "ABCDEFGHIJKLM.NVG", {3});  // too many letters to try every spelling
    std::filesystem::create_directory(d / "X.NVG");
    // A link counts as the file it leads to, never as a directory.
    std::filesystem::create_symlink(d / "TRIP1.cp", d / "Link.CP");
    std::filesystem::create_directory_symlink(d / "X.NVG", d / "DirLink.NVG");
    // Only ASCII letters fold; digits, signs and other bytes are matched as they are.
    WriteBytes(d / "Leg-2_\xC3\xA9.cp", {4});
  }
  // A name longer than a folder allows (255 bytes) is none, with few letters or many.
  const std::string tooLong = std::string(300, '1') + ".cp";
  const std::string tooLongLetters = std::string(300, 'a') + ".cp";
  // Then every look-up finds the same file in both
  for (const std::string& name : std::vector<std::string>{
           "trip1.cp", "TRIP1.CP", "x.nvg", "trip2.cp", "abcdefghijklm.nvg", "HELVE.FON", "link.cp",
           "dirlink.nvg", "LEG-2_\xC3\xA9.CP", "leg-2_\xC3\x89.cp", "leg_2_\xC3\xA9.cp", tooLong,
           tooLongLetters}) {
    EXPECT_EQ(bigStore.Find(name), store.Find(name)) << name;
  }
  EXPECT_EQ(bigStore.Find("trip1.cp"), "TRIP1.cp");
  EXPECT_EQ(bigStore.Find("abcdefghijklm.nvg"), "ABCDEFGHIJKLM.NVG");
  EXPECT_EQ(bigStore.Find("link.cp"), "Link.CP");
  EXPECT_EQ(bigStore.Find("dirlink.nvg"), std::nullopt);
  EXPECT_EQ(bigStore.Find("LEG-2_\xC3\xA9.CP"), "Leg-2_\xC3\xA9.cp");
  EXPECT_EQ(bigStore.Find("leg-2_\xC3\x89.cp"), std::nullopt);
  EXPECT_EQ(bigStore.Find(tooLong), std::nullopt);
  // And a font in the fallback directory is found from either
  WriteBytes(fonts / "HELVE.FON", {7});
  std::string found;
  EXPECT_EQ(bigStore.ReadFont("helve.fon", found), (Bytes{7}));
  EXPECT_EQ(found, "HELVE.FON");
  std::filesystem::remove_all(big);
}

TEST_F(StoreFixture, OneListingForTheStartGivesTheAnswersOfTheLookUps) {
  // Given folders of no other files, of 1,200 (one listing costs less than the start's
  // look-ups together, more than one name's) and of 6,000 (more than them all), each with
  // several spellings of the type file, a folder but no file for the settings, the exact
  // name and another spelling of one font, two spellings of the other that differ only in
  // case, and a name with too many letters to try every spelling
  const std::vector<std::string_view> start = {"actyp.nav", "korvel.cfg", "HELVE.FON", "TMSRE.FON"};
  std::vector<std::string_view> withLong = start;
  withLong.push_back("abcdefghijklm.nvg");
  int others = 0;
  for (int size : {0, 1200, 6000}) {
    for (; others < size; ++others) WriteBytes(dir / ("other-file-" + std::to_string(others)), {});
    for (const char* name : {"actyp.NAV", "ACTYP.nav", "Actyp.Nav", "HELVE.FON", "helve.fon",
                             "tmsre.fon", "TmsRe.fon", "abcdefghijklM.nvg", "ABCDEFGHIJKLm.nvg"})
      WriteBytes(dir / name, {1});
    std::filesystem::create_directories(dir / "Korvel.CFG");
    for (const auto& names : {start, withLong}) {
      // When the start's names are looked up after one look ahead, and by a store without
      platform::DirectoryFileStore ahead{dir, fonts}, plain{dir, fonts};
      ahead.LookAhead(names);
      // Then every answer is the same, the smallest spelling where there are several
      for (std::string_view name : names) {
        EXPECT_EQ(ahead.Find(name), plain.Find(name)) << size << " " << name;
        EXPECT_EQ(ahead.FontExists(name), plain.FontExists(name)) << size << " " << name;
      }
      EXPECT_EQ(ahead.Find("actyp.nav"), "ACTYP.nav") << size;
      EXPECT_EQ(ahead.Find("korvel.cfg"), std::nullopt) << size;
      EXPECT_EQ(ahead.Find("helve.fon"), "helve.fon") << size;
      EXPECT_EQ(ahead.Find("HELVE.FON"), "HELVE.FON") << size;
      EXPECT_EQ(ahead.Find("TMSRE.FON"), "TmsRe.fon") << size;
      EXPECT_EQ(ahead.Find("abcdefghijklm.nvg"), "ABCDEFGHIJKLm.nvg") << size;
      // And a name not looked ahead for is looked up as always
      EXPECT_EQ(ahead.Find("ACTYP.NAV"), "ACTYP.nav") << size;
    }
    // And a file that comes after the look ahead is found once it ends, or once the store
    // has written anything
    platform::DirectoryFileStore ahead{dir, fonts};
    for (bool byWrite : {false, true}) {
      ahead.LookAhead(start);
      WriteBytes(dir / "KORVEL.cfg", {2});
      if (byWrite) {
        ASSERT_TRUE(ahead.WriteReplace("TRIP1.cp", Bytes{3}));
      } else {
        ahead.EndLookAhead();
      }
      EXPECT_EQ(ahead.Find("korvel.cfg"), "KORVEL.cfg") << size << byWrite;
      std::filesystem::remove(dir / "KORVEL.cfg");
    }
  }
}

TEST_F(StoreFixture, NamesNeverLeaveTheDirectory) {
  // Given a file beside the store's directory,
  const auto outside = dir.parent_path() / (dir.filename().string() + "-outside");
  WriteBytes(outside, {9});
  const std::string up = "../" + outside.filename().string();
  for (const std::string& name : {up, std::string("a/b"), std::string("."), std::string(".."),
                                  std::string(""), std::string("a\0b", 3), outside.string()}) {
    // When it is named with a path, Then nothing is found, read or written.
    EXPECT_EQ(store.Find(name), std::nullopt) << name;
    EXPECT_EQ(store.Read(name), std::nullopt) << name;
    EXPECT_FALSE(store.WriteReplace(name, Bytes{1})) << name;
  }
  EXPECT_EQ(ReadBytes(outside), (Bytes{9}));
  EXPECT_EQ(Entries(), 0u);
  std::filesystem::remove(outside);
}

TEST_F(StoreFixture, WriteReplaceReplacesWholeAndLeavesNoTemporaryFile) {
  // Given an old, longer file, When it is replaced, Then only the new bytes remain.
  WriteBytes(dir / "a.nvg", Bytes(5000, 7));
  const Bytes data = {0, 13, 10, 26, 255, 0};
  EXPECT_TRUE(store.WriteReplace("a.nvg", data));
  EXPECT_EQ(ReadBytes(dir / "a.nvg"), data);
  EXPECT_TRUE(store.WriteReplace("new.cp", Bytes{}));
  EXPECT_EQ(std::filesystem::file_size(dir / "new.cp"), 0u);
  EXPECT_EQ(Entries(), 2u);
}

TEST_F(StoreFixture, FailedReplaceKeepsTheOldFile) {
  // Given a name that is taken by a directory, and a store whose directory is a file,
  std::filesystem::create_directory(dir / "busy.cp");
  WriteBytes(dir / "busy.cp" / "inside", {3});
  WriteBytes(dir / "plain", {4});
  platform::DirectoryFileStore broken(dir / "plain", fonts);
  // When either is written, Then it fails, the old content stays and no temporary is left.
  EXPECT_FALSE(store.WriteReplace("busy.cp", Bytes{1, 2}));
  EXPECT_FALSE(broken.WriteReplace("x.cp", Bytes{1, 2}));
  EXPECT_EQ(ReadBytes(dir / "busy.cp" / "inside"), (Bytes{3}));
  EXPECT_EQ(ReadBytes(dir / "plain"), (Bytes{4}));
  EXPECT_EQ(Entries(), 2u);
}

// Sets the process's umask for the life of the object.
class Umask {
 public:
  explicit Umask(mode_t mask) : old_(::umask(mask)) {}
  ~Umask() { ::umask(old_); }
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;

 private:
  mode_t old_;
};

mode_t ModeOf(const std::filesystem::path& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

TEST_F(StoreFixture, PermissionsComeFromTheUmaskOrTheReplacedFileItself) {
  struct Case {
    const char* what;
    mode_t umask;
    std::optional<mode_t> oldMode;  // a regular file there before, with these bits
    bool linkToOther;               // a link there before, to a 04777 file
    mode_t expected;
  };
  const Case cases[] = {
      {"new, umask 022", 022, std::nullopt, false, 0644},
      {"new, umask 077", 077, std::nullopt, false, 0600},
      {"new, umask 0", 0, std::nullopt, false, 0666},
      {"replaced 0600 file", 022, 0600, false, 0600},
      {"replaced 0664 file, umask 077", 077, 0664, false, 0664},
      {"replaced setuid, setgid and sticky file", 022, 07755, false, 0755},
      {"replaced link to a setuid 0777 file", 022, std::nullopt, true, 0644},
  };
  for (const Case& c : cases) {
    // Given a file, a link or nothing named a.cp (and b.nvg), and a umask,
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    const auto other = dir.parent_path() / (dir.filename().string() + "-other");
    for (const char* name : {"a.cp", "b.nvg"}) {
      if (c.oldMode) {
        WriteBytes(dir / name, {1});
        ::chmod((dir / name).c_str(), *c.oldMode);
      }
      if (c.linkToOther) {
        WriteBytes(other, {9});
        ::chmod(other.c_str(), 04777);
        std::filesystem::create_symlink(other, dir / name);
      }
    }
    const Umask mask(c.umask);
    // When one is replaced alone and the other as part of a pair,
    ASSERT_TRUE(store.WriteReplace("a.cp", Bytes{2})) << c.what;
    const Bytes three{3}, four{4};
    const platform::FileWrite pair[] = {{"b.nvg", three}, {"b.cp", four}};
    ASSERT_TRUE(store.WriteReplaceAll(pair)) << c.what;
    // Then each is a regular file with the permissions it should have, and a link's target
    // is untouched.
    EXPECT_EQ(ModeOf(dir / "a.cp"), c.expected) << c.what;
    EXPECT_EQ(ModeOf(dir / "b.nvg"), c.expected) << c.what;
    EXPECT_EQ(ModeOf(dir / "b.cp"), 0666 & ~c.umask) << c.what;
    EXPECT_EQ(ReadBytes(dir / "b.nvg"), (Bytes{3})) << c.what;
    if (c.linkToOther) {
      EXPECT_EQ(ModeOf(other), 04777u) << c.what;
      EXPECT_EQ(ReadBytes(other), (Bytes{9})) << c.what;
      std::filesystem::remove(other);
    }
  }
}

// Marks a file immutable (only root may, on file systems that have the flag); cleared again
// when the object goes, so the test's directory can be removed.
class Immutable {
 public:
  explicit Immutable(const std::filesystem::path& path) : path_(path) { ok_ = Set(true); }
  ~Immutable() {
    if (ok_) Set(false);
  }
  Immutable(const Immutable&) = delete;
  Immutable& operator=(const Immutable&) = delete;
  bool ok() const { return ok_; }

 private:
  bool Set(bool on) {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
  }
  std::filesystem::path path_;
  bool ok_ = false;
};

TEST_F(StoreFixture, ASecondFileThatCannotBeReplacedPutsTheFirstBack) {
  // Given an old pair whose second file cannot be replaced (nor linked: its old content is
  // kept as a copy instead), after the first has been,
  const Bytes oldCp(607, 1), oldNvg(1111, 2);
  WriteBytes(dir / "TRIP1.cp", oldCp);
  WriteBytes(dir / "TRIP1.nvg", oldNvg);
  ::chmod((dir / "TRIP1.cp").c_str(), 0640);
  const Immutable locked(dir / "TRIP1.nvg");
  if (!locked.ok()) GTEST_SKIP() << "files cannot be made immutable here";
  platform::MemoryErrorLines said;
  store.SetErrorLines(&said);
  // When a new pair is written,
  const Bytes newCp(607, 3), newNvg(1111, 4);
  const platform::FileWrite pair[] = {{"TRIP1.cp", newCp}, {"TRIP1.nvg", newNvg}};
  EXPECT_FALSE(store.WriteReplaceAll(pair));
  // Then the old pair is there byte for byte, the first with its own permissions, nothing
  // else is left, and one line says which file failed and why.
  EXPECT_EQ(ReadBytes(dir / "TRIP1.cp"), oldCp);
  EXPECT_EQ(ReadBytes(dir / "TRIP1.nvg"), oldNvg);
  EXPECT_EQ(ModeOf(dir / "TRIP1.cp"), 0640u);
  EXPECT_EQ(Entries(), 2u);
  EXPECT_EQ(said.lines, (std::vector<std::string>{"TRIP1.nvg: Operation not permitted"}));
}

TEST_F(StoreFixture, ReadPrefixStopsAtItsBound) {
  // Given a 64 MiB file (sparse) and a short one,
  WriteBytes(dir / "big.nav", {' ', '2', ' ', 13, 10});
  std::filesystem::resize_file(dir / "big.nav", 64u << 20);
  WriteBytes(dir / "short.cp", {1, 2, 3});
  // Then a bounded read gives its front only, and a short file whole.
  const auto front = store.ReadPrefix("big.nav", 4096);
  ASSERT_TRUE(front.has_value());
  EXPECT_EQ(front->size(), 4096u);
  EXPECT_EQ(Bytes(front->begin(), front->begin() + 5), (Bytes{' ', '2', ' ', 13, 10}));
  EXPECT_EQ(store.ReadPrefix("short.cp", 4096), (Bytes{1, 2, 3}));
  // A named pipe is refused at once (no writer would ever come), and says so.
  platform::MemoryErrorLines said;
  store.SetErrorLines(&said);
  ASSERT_EQ(::mkfifo((dir / "pipe.nvg").c_str(), 0666), 0);
  EXPECT_EQ(store.ReadPrefix("pipe.nvg", 4096), std::nullopt);
  EXPECT_EQ(said.lines, (std::vector<std::string>{"pipe.nvg: not a regular file"}));
}

TEST_F(StoreFixture, FontsComeFromTheWorkingDirectoryFirst) {
  // Given HELVE.FON in the fallback and helve.fon in the working directory,
  WriteBytes(fonts / "HELVE.FON", {1});
  WriteBytes(fonts / "TMSRE.FON", {2});
  WriteBytes(dir / "helve.fon", {3});
  std::string found;
  // Then the working directory's copy wins, in any case; the other comes from the fallback.
  EXPECT_EQ(store.ReadFont("HELVE.FON", found), (Bytes{3}));
  EXPECT_EQ(found, "helve.fon");
  EXPECT_EQ(store.ReadFont("TMSRE.FON", found), (Bytes{2}));
  EXPECT_EQ(found, "TMSRE.FON");
  EXPECT_TRUE(store.FontExists("tmsre.fon"));
  EXPECT_FALSE(store.FontExists("OTHER.FON"));
  EXPECT_EQ(store.ReadFont("OTHER.FON", found), std::nullopt);
}

}  // namespace
}  // namespace korvel
