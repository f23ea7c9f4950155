// The directory file store: look-up without regard to case, names that cannot leave the
// directory, whole replacement, and the font look-up with its fallback directory.
#include <gtest/gtest.h>

#include "platform/file_store.h"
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
  }
  // Then every look-up finds the same file in both
  for (const std::string name :
       {"trip1.cp", "TRIP1.CP", "x.nvg", "trip2.cp", "abcdefghijklm.nvg", "HELVE.FON"}) {
    EXPECT_EQ(bigStore.Find(name), store.Find(name)) << name;
  }
  EXPECT_EQ(bigStore.Find("trip1.cp"), "TRIP1.cp");
  EXPECT_EQ(bigStore.Find("abcdefghijklm.nvg"), "ABCDEFGHIJKLM.NVG");
  // And a font in the fallback directory is found from either
  WriteBytes(fonts / "HELVE.FON", {7});
  std::string found;
  EXPECT_EQ(bigStore.ReadFont("helve.fon", found), (Bytes{7}));
  EXPECT_EQ(found, "HELVE.FON");
  std::filesystem::remove_all(big);
}

TEST_F(StoreFixture, NamesNeverLeaveTheDirectory) {
  // Given a file beside the store's directory,
  const auto outside = dir.parent_path() / (dir.filename().string() + "-outside");
  WriteBytes(outside, {9});
  const std::string up = "../" + outside.filename().string();
  for (const std::string& name :
       {up, std::string("a/b"), std::string("."), std::string(".."), std::string(""),
        std::string("a\0b", 3), outside.string()}) {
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
