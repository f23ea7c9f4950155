// The store whose directory is only a working copy of a lasting storage (the browser's): a
// write the storage refuses leaves the working copy as the storage keeps it, and the next
// write after the storage recovers goes through.
#include "platform/lasting_file_store.h"

#include <gtest/gtest.h>

#include "tests/files_test_support.h"

namespace korvel {
namespace {

using testing::Bytes;
using testing::ReadBytes;
using testing::WriteBytes;

struct LastingStoreFixture : ::testing::Test {
  std::filesystem::path dir = testing::MakeTempDirectory("lasting");
  bool storageTakes = true;
  int copies = 0;
  platform::LastingFileStore store{dir, dir, [this] {
                                     ++copies;
                                     return storageTakes;
                                   }};
  ~LastingStoreFixture() override { std::filesystem::remove_all(dir); }

  bool SavePair(const Bytes& cp, const Bytes& nvg) {
    const platform::FileWrite pair[] = {{"TRIP1.cp", cp}, {"TRIP1.nvg", nvg}};
    return store.WriteReplaceAll(pair);
  }
};

TEST_F(LastingStoreFixture, ARefusedSaveLeavesTheOldPairAndTheNextOneWorks) {
  // Given a pair the storage holds,
  ASSERT_TRUE(SavePair({1}, {2}));
  EXPECT_EQ(store.LastStored(".cp"), (Bytes{1}));
  // when the storage refuses the next save of it and of a new file,
  storageTakes = false;
  EXPECT_FALSE(SavePair({3}, {4}));
  EXPECT_FALSE(store.WriteReplace("actyp.nav", Bytes{'2'}));
  // then the working copy is as the storage keeps it: the old pair, no new file, and the
  // bytes kept are still the old ones;
  EXPECT_EQ(ReadBytes(dir / "TRIP1.cp"), (Bytes{1}));
  EXPECT_EQ(ReadBytes(dir / "TRIP1.nvg"), (Bytes{2}));
  EXPECT_FALSE(std::filesystem::exists(dir / "actyp.nav"));
  EXPECT_EQ(store.LastStored(".nvg"), (Bytes{2}));
  // and once the storage takes writes again, the next save is kept.
  storageTakes = true;
  EXPECT_TRUE(SavePair({5}, {6}));
  EXPECT_EQ(ReadBytes(dir / "TRIP1.nvg"), (Bytes{6}));
  EXPECT_EQ(store.LastStored(".nvg"), (Bytes{6}));
  EXPECT_EQ(copies, 4);
}

TEST_F(LastingStoreFixture, AWriteThatFailsInTheDirectoryDoesNotAskTheStorage) {
  // A directory in the way of one file of the pair: the directory's own write fails, so
  // there is nothing to copy and the old files stay.
  WriteBytes(dir / "TRIP1.cp", {1});
  std::filesystem::create_directory(dir / "TRIP1.nvg");
  EXPECT_FALSE(SavePair({3}, {4}));
  EXPECT_EQ(copies, 0);
  EXPECT_EQ(ReadBytes(dir / "TRIP1.cp"), (Bytes{1}));
}

}  // namespace
}  // namespace korvel
