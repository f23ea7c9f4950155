// The worksheet files byte for byte, Load's checks of damaged files, safe saves, and the
// aircraft-type file.
#include "files/worksheet_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>

#include "app/startup.h"
#include "platform/screen.h"
#include "presentation/worksheet_layout.h"
#include "tests/files_test_support.h"
#include "tests/screen_setup.h"
#include "tests/support/test_program.h"

namespace korvel {
namespace {

using files::kGridDataSize;
using files::kNameDataSize;
using testing::Bytes;
using testing::ReadBytes;
using testing::WriteBytes;

// The header of a memory image: marker, segment 0, offset 0, little-endian length.
Bytes Header(std::uint16_t length) {
  return {253,
          0,
          0,
          0,
          0,
          static_cast<std::uint8_t>(length & 0xFF),
          static_cast<std::uint8_t>(length >> 8)};
}

// TRIP1.cp built from its fields (README.md in the data directory has the table).
Bytes Trip1NameFile() {
  Bytes f = Header(600);
  Bytes data(600, ' ');
  auto put = [&](int k, std::string_view text) {
    std::copy(text.begin(), text.end(), data.begin() + 50 * (k - 1));
  };
  put(1, "/KPAO");
  put(2, "LEXINGTON RES");
  put(3, "SANTA CRUZ \xF8");
  put(12, "KWVI");
  f.insert(f.end(), data.begin(), data.end());
  return f;
}

// TRIP1.nvg built from its fields: each listed cell's four bytes, written literally.
Bytes Trip1GridFile() {
  Bytes f = Header(1104);
  Bytes data(1104, 0);
  auto put = [&](int c, int r, std::array<std::uint8_t, 4> le) {
    std::copy(le.begin(), le.end(), data.begin() + 4 * (23 * r + c));
  };
  put(17, 0, {0x66, 0x66, 0x06, 0x41});   // fuel flow 8.4
  put(1, 1, {0x00, 0xA0, 0x8C, 0x45});    // IND ALT 4500
  put(22, 1, {0x29, 0x5C, 0xEF, 0x41});   // ALT SET 29.92
  put(0, 2, {0x00, 0x00, 0xE0, 0x40});    // column 0: 7, as a file brought it
  put(4, 2, {0x00, 0x00, 0xA0, 0xC0});    // TEMP -5
  put(5, 2, {0x00, 0x00, 0xF0, 0x42});    // TAS 120
  put(13, 3, {0x00, 0x00, 0x40, 0x41});   // LEG DIST 12
  put(22, 11, {0x29, 0x5C, 0xEF, 0x41});  // ALT SET 29.92, the last four bytes
  f.insert(f.end(), data.begin(), data.end());
  return f;
}

// The worksheet that TRIP1 holds.
void FillTrip1(worksheet::Worksheet& ws) {
  using namespace worksheet;
  ws.SetName(1, "/KPAO");
  ws.SetName(2, "LEXINGTON RES");
  ws.SetName(3, "SANTA CRUZ \xF8");
  ws.SetName(12, "KWVI");
  ws.Cell(kFuel, 0) = 8.4f;
  ws.Cell(kIndAlt, 1) = 4500;
  ws.Cell(kAltSet, 1) = 29.92f;
  ws.Cell(0, 2) = 7;
  ws.Cell(kTemp, 2) = -5;
  ws.Cell(kTas, 2) = 120;
  ws.Cell(kLegDist, 3) = 12;
  ws.Cell(kAltSet, 11) = 29.92f;
}

std::filesystem::path DataDir() { return testing::TestSourceDirectory() / "worksheet_files_data"; }

void ExpectSameWorksheet(const worksheet::Worksheet& a, const worksheet::Worksheet& b) {
  for (int k = 1; k <= worksheet::kNames; ++k) EXPECT_EQ(a.Name(k), b.Name(k)) << "name " << k;
  for (int i = 0; i < worksheet::kCells; ++i) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(a.WorksheetGrid[static_cast<std::size_t>(i)]),
              std::bit_cast<std::uint32_t>(b.WorksheetGrid[static_cast<std::size_t>(i)]))
        << "cell " << i % 23 << ", " << i / 23;
  }
}

// --- the memory-image format ---

TEST(MemoryImage, FixturesAreTheDocumentedBytes) {
  // Given the fixture files, When they are read, Then they hold exactly the documented fields.
  EXPECT_EQ(ReadBytes(DataDir() / "TRIP1.cp"), Trip1NameFile());
  EXPECT_EQ(ReadBytes(DataDir() / "TRIP1.nvg"), Trip1GridFile());
  EXPECT_EQ(Trip1NameFile().size(), 607u);
  EXPECT_EQ(Trip1GridFile().size(), 1111u);
}

TEST(MemoryImage, DataOfTheKnownWorksheetIsTheFixtureData) {
  // Given the TRIP1 worksheet, When its data is encoded, Then it equals the fixtures.
  worksheet::Worksheet ws;
  FillTrip1(ws);
  EXPECT_EQ(files::EncodeMemoryImage(files::NameData(ws)), Trip1NameFile());
  EXPECT_EQ(files::EncodeMemoryImage(files::GridData(ws)), Trip1GridFile());
}

TEST(MemoryImage, DecodeChecksMarkerLengthAndSize) {
  struct Case {
    const char* what;
    Bytes file;
    std::optional<Bytes> data;
  };
  auto with = [](Bytes h, Bytes d) {
    h.insert(h.end(), d.begin(), d.end());
    return h;
  };
  const Bytes four = {1, 2, 3, 4};
  const Case cases[] = {
      {"whole", with(Header(4), four), four},
      {"longer file read up to the length", with(Header(2), four), Bytes{1, 2}},
      {"empty data", Header(0), Bytes{}},
      {"wrong marker", with(Bytes{252, 0, 0, 0, 0, 4, 0}, four), std::nullopt},
      {"length above the capacity", with(Header(5), Bytes(5, 0)), std::nullopt},
      {"truncated header", Bytes{253, 0, 0, 0, 0, 4}, std::nullopt},
      {"truncated data", with(Header(4), Bytes{1, 2, 3}), std::nullopt},
      {"empty file", Bytes{}, std::nullopt},
  };
  for (const Case& c : cases) {
    // Given a file, When it is decoded for a 4-byte target, Then the data or nothing.
    EXPECT_EQ(files::DecodeMemoryImage(c.file, 4), c.data) << c.what;
  }
}

TEST(MemoryImage, ShortDataFillsOnlyTheFrontOfTheTarget) {
  // Given a worksheet with names and values,
  worksheet::Worksheet ws;
  ws.SetName(1, "OLD ONE");
  ws.SetName(2, "OLD TWO");
  ws.Cell(0, 0) = 1.0f;
  ws.Cell(1, 0) = 1.0f;  // 00 00 80 3F
  // When 52 name bytes and 6 grid bytes are applied,
  Bytes names(52, 'N');
  files::ApplyNameData(ws, names);
  files::ApplyGridData(ws, Bytes{0x00, 0x00, 0x20, 0x41, 0x11, 0x22});
  // Then name 1 and the first two characters of name 2 change; cell (0, 0) becomes 10 and
  // the two low bytes of cell (1, 0) are replaced, its high bytes kept.
  EXPECT_EQ(ws.Name(1), std::string(50, 'N'));
  EXPECT_EQ(ws.Name(2).substr(0, 8), "NND TWO ");
  EXPECT_EQ(ws.Cell(0, 0), 10.0f);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(ws.Cell(1, 0)), 0x3F802211u);
  EXPECT_EQ(ws.Cell(2, 0), 0.0f);
}

// --- Save and Load through the prompt ---

TEST(SaveWorksheet, WritesTheFixtureBytes) {
  // Given the TRIP1 worksheet, When it is saved as "trip1",
  testing::TestProgram t;
  FillTrip1(t.p().ws);
  t.host.Type("trip1").Key("\r");
  files::SaveWorksheet(t.p().display, t.p().files, t.p().ws);
  // Then TRIP1.cp and TRIP1.nvg hold the fixture bytes, and nothing else is left behind.
  EXPECT_EQ(ReadBytes(t.dir / "TRIP1.cp"), Trip1NameFile());
  EXPECT_EQ(ReadBytes(t.dir / "TRIP1.nvg"), Trip1GridFile());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t.dir),
                          std::filesystem::directory_iterator()),
            2);
  EXPECT_EQ(t.p().ws.CurrentFileName, "TRIP1");
}

// Text row 12, columns 71..78: where the worksheet name is shown.
std::vector<std::uint8_t> NameCells(const platform::Framebuffer& fb) {
  std::vector<std::uint8_t> out;
  for (int y = 176; y < 192; ++y) {
    for (int x = 560; x < 624; ++x) out.push_back(fb.At(x, y));
  }
  return out;
}

TEST(SaveWorksheet, ShowsTheNameInEightCells) {
  struct Case {
    const char* typed;
    std::string shown;
  };
  for (const Case& c : {Case{"ab", "AB      "}, Case{"clear", "        "}}) {
    // Given a longer name on show, When the worksheet is saved under a short name or CLEAR,
    testing::MessageProgram t;
    platform::SetPrintColor(t.p.machine, 14);
    platform::LocateCursor(t.p.machine, 12, 71);
    platform::PrintText(t.p.machine, "LONGNAME", false);
    t.host.Type(c.typed).Key("\r");
    files::SaveWorksheet(t.p.display, t.p.files, t.p.ws);
    // Then the eight cells show the new name padded with blanks, all of the old one gone.
    testing::TestProgram ref;
    platform::SetGraphicsMode(ref.p().machine);
    platform::SetPrintColor(ref.p().machine, 14);
    platform::LocateCursor(ref.p().machine, 12, 71);
    platform::PrintText(ref.p().machine, c.shown, false);
    EXPECT_EQ(NameCells(t.p.machine.fb), NameCells(ref.p().machine.fb)) << c.typed;
    testing::ExpectMessageShown(t, "File saved");
  }
}

TEST(SaveWorksheet, EscapeWritesNothing) {
  testing::TestProgram t;
  t.host.Type("trip1").Key("\x1b");
  files::SaveWorksheet(t.p().display, t.p().files, t.p().ws);
  EXPECT_TRUE(std::filesystem::is_empty(t.dir));
}

TEST(LoadWorksheet, GivesBackEveryNameAndValueOfTheFixtures) {
  for (const char* ext : {"lower", "upper"}) {
    // Given the fixture pair in the directory (as written, or in upper case),
    testing::TestProgram t;
    const bool upper = std::string(ext) == "upper";
    std::filesystem::copy_file(DataDir() / "TRIP1.cp", t.dir / (upper ? "TRIP1.CP" : "TRIP1.cp"));
    std::filesystem::copy_file(DataDir() / "TRIP1.nvg",
                               t.dir / (upper ? "TRIP1.NVG" : "TRIP1.nvg"));
    t.p().ws.SetName(5, "GONE");
    t.p().ws.Cell(worksheet::kWindDir, 7) = 270;
    t.p().ws.CalcMode = 0;  // the legs keep their values; only the totals follow
    // When it is loaded by its name,
    t.host.Type("Trip1").Key("\r");
    files::LoadWorksheet(t.p().display, t.p().files, t.p().ws);
    // Then the worksheet holds exactly what the files hold, with the total distance and the
    // remaining distances brought up to date.
    worksheet::Worksheet expected;
    FillTrip1(expected);
    expected.Cell(worksheet::kLegDist, 0) = 12;
    expected.Cell(worksheet::kDistRem, 1) = 12;
    expected.Cell(worksheet::kDistRem, 2) = 12;
    ExpectSameWorksheet(t.p().ws, expected);
  }
}

TEST(LoadWorksheet, KeepsIndicatedAltitudesAsShownWhateverTheAircraft) {
  // Given saved indicated altitudes, high ones among them
  const float saved[] = {20000,        18001 + 499, 18000,  36002, 99999,
                         100000 + 250, 0.5f,        -0.25f, 1.5f,  45000.7f};
  // the shown form of each: whole feet below 100,000 (fractions of a foot are not shown)
  const float shown[] = {20000, 18500, 18000, 36002, 99999, 250, 0, 0, 1, 45000};
  for (std::int16_t type : {0, 1, 2, 3, 4}) {
    testing::TestProgram t;
    worksheet::Worksheet ws;
    worksheet::SetInitialCells(ws);
    for (int r = 1; r <= 10; ++r) ws.Cell(worksheet::kIndAlt, r) = saved[r - 1];
    WriteBytes(t.dir / "ALTS.cp", files::EncodeMemoryImage(files::NameData(ws)));
    WriteBytes(t.dir / "ALTS.nvg", files::EncodeMemoryImage(files::GridData(ws)));
    t.p().ws.AircraftType = type;
    t.p().ws.CalcMode = -1;
    // When they are loaded with that aircraft type,
    t.host.Type("ALTS").Key("\r");
    files::LoadWorksheet(t.p().display, t.p().files, t.p().ws);
    // Then each keeps its shown value, and the legs are worked out at that altitude
    for (int r = 1; r <= 10; ++r) {
      const float got = t.p().ws.Cell(worksheet::kIndAlt, r);
      EXPECT_EQ(got, shown[r - 1]) << "type " << type << " leg " << r;
      EXPECT_FALSE(std::signbit(got)) << "type " << type << " leg " << r << " holds -0";
      if (got != 0) {
        EXPECT_EQ(t.p().ws.Cell(worksheet::kPresAlt, r), got) << "type " << type << " leg " << r;
      }
    }
  }
}

TEST(LoadWorksheet, AHighAltitudeIsShownAsTheCellHoldsIt) {
  // Given a saved indicated altitude above 18000 ft, loaded on a screen with real fonts
  // for a known aircraft type,
  testing::TestProgram t;
  ASSERT_TRUE(testing::PrepareWorksheetScreen(t.p()));
  t.p().ws.AircraftType = 1;
  presentation::DrawWorksheet(t.p().display, t.p().ws);
  worksheet::Worksheet ws;
  ws.Cell(worksheet::kIndAlt, 1) = 20000;
  WriteBytes(t.dir / "HIGH.cp", files::EncodeMemoryImage(files::NameData(ws)));
  WriteBytes(t.dir / "HIGH.nvg", files::EncodeMemoryImage(files::GridData(ws)));
  // When it is loaded,
  t.host.Type("HIGH").Key("\r");
  files::LoadWorksheet(t.p().display, t.p().files, t.p().ws);
  ASSERT_EQ(t.p().ws.Cell(worksheet::kIndAlt, 1), 20000.0f);
  // Then the leg's altitude box looks exactly as the same worksheet drawn afresh
  testing::TestProgram fresh;
  ASSERT_TRUE(testing::PrepareWorksheetScreen(fresh.p()));
  fresh.p().ws = t.p().ws;
  presentation::DrawWorksheet(fresh.p().display, fresh.p().ws);
  for (int y = 107; y <= 136; ++y) {
    for (int x = 152; x <= 199; ++x) {
      ASSERT_EQ(t.p().machine.fb.At(x, y), fresh.p().machine.fb.At(x, y))
          << "pixel " << x << "," << y;
    }
  }
}

TEST(LoadWorksheet, DamagedOrMissingFilesLeaveTheWorksheetUnchanged) {
  const Bytes goodCp = Trip1NameFile();
  const Bytes goodNvg = Trip1GridFile();
  auto changed = [](Bytes b, std::size_t at, std::uint8_t v) {
    b[at] = v;
    return b;
  };
  auto cut = [](Bytes b, std::size_t n) {
    b.resize(n);
    return b;
  };
  Bytes nanGrid = goodNvg;
  const std::uint8_t nan[] = {0x00, 0x00, 0xC0, 0x7F};
  std::copy(std::begin(nan), std::end(nan), nanGrid.begin() + 7 + 4 * 24);
  struct Case {
    const char* what;
    std::optional<Bytes> cp, nvg;
    const char* message;
    const char* report;  // the line that says what is wrong, or ""
  };
  const Case cases[] = {
      {"wrong marker in the name file", changed(goodCp, 0, 0xFE), goodNvg, "Bad file",
       "BAD.cp: not a worksheet check point file"},
      {"wrong marker in the grid file", goodCp, changed(goodNvg, 0, 0), "Bad file",
       "BAD.nvg: not a worksheet grid file"},
      {"name length too large", changed(goodCp, 5, 0x59), goodNvg, "Bad file",
       "BAD.cp: 601 bytes of data, more than the 600 of a worksheet check point file"},
      {"grid length too large", goodCp, changed(goodNvg, 6, 0xFF), "Bad file",
       "BAD.nvg: 65360 bytes of data, more than the 1104 of a worksheet grid file"},
      {"truncated header", goodCp, cut(goodNvg, 5), "Bad file",
       "BAD.nvg: not a worksheet grid file"},
      {"truncated data", cut(goodCp, 606), goodNvg, "Bad file",
       "BAD.cp: cut short, 599 of its 600 bytes of data"},
      {"empty grid file", goodCp, Bytes{}, "Bad file", "BAD.nvg: not a worksheet grid file"},
      {"a NaN in the grid", goodCp, nanGrid, "Bad file",
       "BAD.nvg: column 1, row 1 holds no number"},
      {"only the .nvg present", std::nullopt, goodNvg, "Not Found", ""},
      {"only the .cp present", goodCp, std::nullopt, "Not Found", ""},
  };
  for (const Case& c : cases) {
    // Given a worksheet and a damaged or incomplete pair on disk,
    testing::MessageProgram t;
    FillTrip1(t.p.ws);
    t.p.ws.SetName(4, "KEEP ME");
    t.p.ws.Cell(worksheet::kWindVel, 5) = 15;
    const worksheet::Worksheet before = t.p.ws;
    if (c.cp) WriteBytes(t.dir / "BAD.cp", *c.cp);
    if (c.nvg) WriteBytes(t.dir / "BAD.nvg", *c.nvg);
    // When it is loaded,
    t.host.Type("bad").Key("\r");
    files::LoadWorksheet(t.p.display, t.p.files, t.p.ws);
    // Then nothing changed, the message says so, and one line says what is wrong.
    ExpectSameWorksheet(t.p.ws, before);
    testing::ExpectMessageShown(t, c.message);
    EXPECT_EQ(t.diagnostics.lines,
              *c.report ? std::vector<std::string>{c.report} : std::vector<std::string>{})
        << c.what;
  }
}

// Counts what the program asks of the file store's reads.
class ReadCountingStore : public platform::DirectoryFileStore {
 public:
  using DirectoryFileStore::DirectoryFileStore;
  std::optional<Bytes> Read(std::string_view name) override {
    wholeReads.emplace_back(name);
    return DirectoryFileStore::Read(name);
  }
  std::optional<Bytes> ReadPrefix(std::string_view name, std::size_t maxBytes) override {
    auto data = DirectoryFileStore::ReadPrefix(name, maxBytes);
    if (data) largest = std::max(largest, data->size());
    return data;
  }
  std::vector<std::string> wholeReads;
  std::size_t largest = 0;
};

// A file of `size` bytes (sparse: it takes no room on the disk) that begins with `front`.
void WriteLargeFile(const std::filesystem::path& path, const Bytes& front, std::uintmax_t size) {
  WriteBytes(path, front);
  std::filesystem::resize_file(path, size);
}

TEST(FileReads, GoNoFurtherThanTheFormatsUse) {
  // Given a 64 MiB aircraft-type file and a pair of 64 MiB worksheet files whose data is
  // followed by an old end-of-file mark and then zeros,
  const auto dir = testing::MakeTempDirectory("reads");
  constexpr std::uintmax_t k64MiB = 64u << 20;
  WriteLargeFile(dir / "actyp.nav", {' ', '3', ' ', 13, 10}, k64MiB);
  Bytes cp = Trip1NameFile(), nvg = Trip1GridFile();
  cp.push_back(26);
  nvg.push_back(26);
  WriteLargeFile(dir / "TRIP1.cp", cp, k64MiB);
  WriteLargeFile(dir / "TRIP1.nvg", nvg, k64MiB);
  ReadCountingStore files(dir, testing::FontDirectory());
  testing::ScriptedHost host;
  platform::MemoryPrinter printer;
  Program p(host, files, printer);
  p.ws.CalcMode = 0;
  // When start-up reads the type and the pair is loaded,
  files::ReadAircraftTypeFile(p.files, p.ws);
  EXPECT_EQ(p.ws.AircraftType, 3);
  EXPECT_LE(files.largest, 4096u);
  files.largest = 0;
  host.Type("TRIP1").Key("\r");
  files::LoadWorksheet(p.display, p.files, p.ws);
  // Then the worksheet is TRIP1's, no file was read whole, and no read went beyond the
  // 1111 bytes of a grid file.
  EXPECT_EQ(p.ws.Name(2).substr(0, 13), "LEXINGTON RES");
  EXPECT_EQ(p.ws.Cell(worksheet::kTas, 2), 120.0f);
  EXPECT_TRUE(files.wholeReads.empty());
  EXPECT_EQ(files.largest, 1111u);
  std::filesystem::remove_all(dir);
}

std::vector<std::string> DirectoryEntries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SaveWorksheet, EveryFullDiskKeepsTheOldPairOrWritesTheNewOne) {
  const Bytes oldCp(607, 1), oldNvg(1111, 2);
  for (rlim_t limit = 0; limit <= 1718; ++limit) {
    // Given an earlier save of TRIP1 and a disk that takes `limit` bytes per file,
    testing::TestProgram t;
    platform::MemoryErrorLines diagnostics;
    t.files.SetErrorLines(&diagnostics);
    WriteBytes(t.dir / "TRIP1.cp", oldCp);
    WriteBytes(t.dir / "TRIP1.nvg", oldNvg);
    FillTrip1(t.p().ws);
    // When the worksheet is saved again,
    t.host.Type("TRIP1").Key("\r");
    {
      testing::FileSizeLimit fsize(limit);
      files::SaveWorksheet(t.p().display, t.p().files, t.p().ws);
    }
    // Then both files are new when the grid file (1111 bytes) fits, else both are old;
    // one line names the file that did not fit; no temporary file is left.
    const bool fits = limit >= 1111;
    ASSERT_EQ(ReadBytes(t.dir / "TRIP1.cp"), fits ? Trip1NameFile() : oldCp) << limit;
    ASSERT_EQ(ReadBytes(t.dir / "TRIP1.nvg"), fits ? Trip1GridFile() : oldNvg) << limit;
    ASSERT_EQ(DirectoryEntries(t.dir), (std::vector<std::string>{"TRIP1.cp", "TRIP1.nvg"}))
        << limit;
    const std::vector<std::string> expected =
        fits ? std::vector<std::string>{}
             : std::vector<std::string>{std::string(limit < 607 ? "TRIP1.cp" : "TRIP1.nvg") +
                                        ": File too large"};
    ASSERT_EQ(diagnostics.lines, expected) << limit;
  }
}

TEST(SaveWorksheet, FullDiskShowsNotSaved) {
  // Given an earlier save of TRIP1 and a disk that takes 700 bytes per file,
  testing::MessageProgram t;
  WriteBytes(t.dir / "TRIP1.cp", Bytes(607, 1));
  WriteBytes(t.dir / "TRIP1.nvg", Bytes(1111, 2));
  FillTrip1(t.p.ws);
  {
    testing::FileSizeLimit limit(700);
    // When the worksheet is saved again,
    t.host.Type("TRIP1").Key("\r");
    files::SaveWorksheet(t.p.display, t.p.files, t.p.ws);
  }
  // Then the pair is the old one, byte for byte, and "Not saved" shows.
  EXPECT_EQ(ReadBytes(t.dir / "TRIP1.cp"), Bytes(607, 1));
  EXPECT_EQ(ReadBytes(t.dir / "TRIP1.nvg"), Bytes(1111, 2));
  EXPECT_EQ(t.diagnostics.lines, (std::vector<std::string>{"TRIP1.nvg: File too large"}));
  testing::ExpectMessageShown(t, "Not saved");
}

TEST(SaveWorksheet, NothingIsSavedWhereAFileCannotBe) {
  struct Case {
    const char* what;
    const char* storeBelow;  // the store's directory below the test's own, or ""
    const char* report;
  };
  const Case cases[] = {
      {"a directory named TRIP1.nvg", "", "TRIP1.nvg: Is a directory"},
      {"the directory is a file", "not-a-directory", "TRIP1.cp: Not a directory"},
  };
  for (const Case& c : cases) {
    // Given an older TRIP1.cp beside a directory named TRIP1.nvg, or a store whose
    // directory is a file,
    testing::MessageProgram t("korvel", c.storeBelow);
    WriteBytes(t.dir / "TRIP1.cp", Bytes(607, 1));
    std::filesystem::create_directory(t.dir / "TRIP1.nvg");
    WriteBytes(t.dir / "not-a-directory", Bytes{42});
    const auto before = DirectoryEntries(t.dir);
    // When a worksheet is saved as TRIP1,
    FillTrip1(t.p.ws);
    t.host.Type("TRIP1").Key("\r");
    files::SaveWorksheet(t.p.display, t.p.files, t.p.ws);
    // Then "Not saved" shows with the reason, and nothing in the directory changed.
    EXPECT_EQ(t.diagnostics.lines, (std::vector<std::string>{c.report})) << c.what;
    EXPECT_EQ(ReadBytes(t.dir / "TRIP1.cp"), Bytes(607, 1)) << c.what;
    EXPECT_EQ(ReadBytes(t.dir / "not-a-directory"), Bytes{42}) << c.what;
    EXPECT_TRUE(std::filesystem::is_empty(t.dir / "TRIP1.nvg")) << c.what;
    EXPECT_EQ(DirectoryEntries(t.dir), before) << c.what;
    testing::ExpectMessageShown(t, "Not saved");
  }
}

// --- the aircraft-type file ---

TEST(AircraftTypeFile, StartUpReadsTheFirstLine) {
  struct Case {
    const char* what;
    std::optional<std::string> content;
    std::int16_t type;
  };
  const Case cases[] = {
      {"no file", std::nullopt, 1},
      {"as written", std::string(" 3 \r\n"), 3},
      {"fraction below 1", std::string("0.5\r\n"), 0},
      {"fraction", std::string("2.9"), 2},
      {"out of range", std::string(" 9 \r\n"), 0},
      {"zero", std::string(" 0 \r\n"), 0},
      {"negative", std::string("-2"), 0},
      {"empty", std::string(""), 0},
      {"not a number", std::string("C172\r\n"), 0},
      {"only the first line", std::string("\r\n3\r\n"), 0},
      {"exponent", std::string("4e-1"), 0},
      {"huge", std::string("1e999"), 0},
  };
  for (const Case& c : cases) {
    // Given an aircraft-type file (or none), When start-up reads it, Then the type.
    testing::TestProgram t;
    if (c.content) WriteBytes(t.dir / "actyp.nav", Bytes(c.content->begin(), c.content->end()));
    files::ReadAircraftTypeFile(t.p().files, t.p().ws);
    EXPECT_EQ(t.p().ws.AircraftType, c.type) << c.what;
  }
}

TEST(AircraftTypeFile, UpperCaseNameIsFound) {
  testing::TestProgram t;
  WriteBytes(t.dir / "ACTYP.NAV", Bytes{' ', '4', ' ', 13, 10});
  files::ReadAircraftTypeFile(t.p().files, t.p().ws);
  EXPECT_EQ(t.p().ws.AircraftType, 4);
}

TEST(AircraftTypeFile, WrittenAsOnePrintedNumber) {
  // Given type 3 and an old, longer file, When it is written, Then the file is replaced whole.
  testing::TestProgram t;
  WriteBytes(t.dir / "actyp.nav", Bytes(40, 'x'));
  t.p().ws.AircraftType = 3;
  EXPECT_TRUE(files::WriteAircraftTypeFile(t.p().files, t.p().ws));
  EXPECT_EQ(ReadBytes(t.dir / "actyp.nav"), (Bytes{32, 51, 32, 13, 10}));
  // And it reads back as the same type.
  t.p().ws.AircraftType = 0;
  files::ReadAircraftTypeFile(t.p().files, t.p().ws);
  EXPECT_EQ(t.p().ws.AircraftType, 3);
}

// --- the whole program ---

TEST(SaveAndLoad, RoundTripThroughTheWholeProgram) {
  // Given the program running, an indicated altitude of 4500 typed into leg 1 and saved as
  // ROUND, then changed to 7000 and saved as AFTER,
  using testing::ScriptedHost;
  testing::TestProgram t;
  const int indAltX = ScriptedHost::CellX(22), leg1Y = ScriptedHost::CellY(16);
  const int boxX = ScriptedHost::CellX(75);
  t.host.Wait(6).Key(" ").Wait(5);  // the introduction, until a key after its fade-in
  t.host.Click(indAltX, leg1Y).Wait(0.3).Type("4500").Key("\r").Wait(1);
  t.host.Click(boxX, ScriptedHost::CellY(27)).Wait(0.3).Type("round").Key("\r").Wait(3);
  t.host.Click(indAltX, leg1Y).Wait(0.3).Type("7000").Key("\r").Wait(1);
  t.host.Click(boxX, ScriptedHost::CellY(27)).Wait(0.3);
  t.host.Key("\b").Key("\b").Key("\b").Key("\b").Key("\b").Type("after").Key("\r").Wait(3);
  // When ROUND is loaded again and the program quits,
  t.host.Click(boxX, ScriptedHost::CellY(32)).Wait(0.3);
  t.host.Key("\b").Key("\b").Key("\b").Key("\b").Key("\b").Type("round").Key("\r").Wait(4);
  t.host.ClickBoth(boxX, ScriptedHost::CellY(57)).Wait(1).Key(" ");
  const int status = testing::ExitStatusOf([&] { app::RunKorvel(t.p()); });
  // Then the program ended normally, each save holds its altitude (at file offset
  // 7 + 4 x (23 + 1)), and leg 1 is back at 4500.
  EXPECT_EQ(status, 0);
  EXPECT_EQ(std::filesystem::file_size(t.dir / "ROUND.cp"), 607u);
  const Bytes round = ReadBytes(t.dir / "ROUND.nvg");
  const Bytes after = ReadBytes(t.dir / "AFTER.nvg");
  ASSERT_EQ(round.size(), 1111u);
  ASSERT_EQ(after.size(), 1111u);
  EXPECT_EQ(Bytes(round.begin() + 103, round.begin() + 107), (Bytes{0x00, 0xA0, 0x8C, 0x45}));
  EXPECT_EQ(Bytes(after.begin() + 103, after.begin() + 107), (Bytes{0x00, 0xC0, 0xDA, 0x45}));
  EXPECT_EQ(t.p().ws.Cell(worksheet::kIndAlt, 1), 4500.0f);
  EXPECT_EQ(t.p().ws.CurrentFileName, "ROUND");
}

TEST(SaveAndLoad, ANewSessionWorksTheTypedTasOutAgainFromTheCas) {
  // Given a session in which leg 1 is flown at 5500 ft and 46 F with TAS 112 typed (CAS 102
  // derived), saved as TAS, changed and loaded again in the same session, which keeps the 112,
  using testing::ScriptedHost;
  const int boxX = ScriptedHost::CellX(75);
  testing::TestProgram typed;
  typed.host.Wait(6).Key(" ").Wait(5);
  const auto enter = [&](int column, int row, const char* value) {
    typed.host.Click(ScriptedHost::CellX(column), ScriptedHost::CellY(row)).Wait(0.3);
    typed.host.Type(value).Key("\r").Wait(1);
  };
  enter(22, 16, "5500");  // IND ALT
  enter(28, 17, "46");    // TEMP
  enter(35, 17, "112");   // TAS, the lower half of the airspeed box
  typed.host.Click(boxX, ScriptedHost::CellY(27)).Wait(0.3).Type("tas").Key("\r").Wait(3);
  enter(35, 17, "150");  // changed after the save, so that the load shows
  typed.host.Click(boxX, ScriptedHost::CellY(32)).Wait(0.3).Key("\r").Wait(4);
  typed.host.ClickBoth(boxX, ScriptedHost::CellY(57)).Wait(1).Key(" ");
  ASSERT_EQ(testing::ExitStatusOf([&] { app::RunKorvel(typed.p()); }), 0);
  ASSERT_EQ(typed.p().ws.CurrentFileName, "TAS");
  EXPECT_EQ(typed.p().ws.TasEntered, 1);
  EXPECT_EQ(typed.p().ws.Cell(worksheet::kTas, 1), 112.0f);
  EXPECT_EQ(typed.p().ws.Cell(worksheet::kCas, 1), 102.0f);
  // and the file holds the 112 (at offset 7 + 4 x (23 + 5)) but not which airspeed was typed,
  const Bytes grid = ReadBytes(typed.dir / "TAS.nvg");
  ASSERT_EQ(grid.size(), 1111u);
  EXPECT_EQ(Bytes(grid.begin() + 119, grid.begin() + 123), (Bytes{0x00, 0x00, 0xE0, 0x42}));
  // When a new session loads it,
  testing::TestProgram fresh;
  for (const char* f : {"TAS.cp", "TAS.nvg"}) {
    std::filesystem::copy_file(typed.dir / f, fresh.dir / f);
  }
  fresh.host.Wait(6).Key(" ").Wait(5);
  fresh.host.Click(boxX, ScriptedHost::CellY(32)).Wait(0.3).Type("tas").Key("\r").Wait(4);
  fresh.host.ClickBoth(boxX, ScriptedHost::CellY(57)).Wait(1).Key(" ");
  ASSERT_EQ(testing::ExitStatusOf([&] { app::RunKorvel(fresh.p()); }), 0);
  ASSERT_EQ(fresh.p().ws.CurrentFileName, "TAS");
  // Then the CAS is taken as the typed airspeed and the TAS worked out from it: 111, not 112.
  EXPECT_EQ(fresh.p().ws.TasEntered, 0);
  EXPECT_EQ(fresh.p().ws.Cell(worksheet::kCas, 1), 102.0f);
  EXPECT_EQ(fresh.p().ws.Cell(worksheet::kTas, 1), 111.0f);
}

}  // namespace
}  // namespace korvel
