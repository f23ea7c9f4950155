// Start-up and shutdown under the scripted host: the fatal messages, the title screen after
// its fade, the palette rules, waits across midnight, and the farewell.
#include "app/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/program.h"
#include "tests/font_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/test_program.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
using platform::Rgb6;
using testing::ExitStatusOf;
using testing::ScriptedHost;
using testing::TestProgram;

const std::vector<std::string> kNoMouse = {
    "Sorry, due to the extensive role it plays in manipulating data on the screen,",
    "this program requires a Microsoft compatible mouse in order to run.", ""};
const std::vector<std::string> kNoVga = {
    "Sorry, due to the amount of information that is crammed on the screen, this",
    "program requires a VGA card and monitor in order to run.", ""};

void WriteFile(const fs::path& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<char> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(StartUpFatal, MissingDevicesEndWithTheirMessageOnly) {
  struct Case {
    const char* name;
    bool mouse;
    bool display;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"no mouse", false, true, kNoMouse},
      {"no mouse and no display", false, false, kNoMouse},
      {"no display", true, false, kNoVga},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Given a machine without the device,
    TestProgram t;
    t.host.pointerInstalled = c.mouse;
    t.host.displayAvailable = c.display;
    // when Korvel starts, then it prints the message, line by line, and ends non-zero,
    EXPECT_EQ(ExitStatusOf([&] { app::RunKorvel(t.p()); }), app::kExitTrouble);
    EXPECT_EQ(t.host.textLines, c.lines);
    // and no window was ever shown.
    EXPECT_EQ(t.host.framebuffer, nullptr);
    EXPECT_FALSE(t.p().machine.screen.graphicsMode);
  }
}

TEST(StartUpFatal, MissingOrDamagedFontFilesEndWithTheirMessage) {
  const fs::path helve = testing::FontDirectory() / "HELVE.FON";
  const fs::path tmsre = testing::FontDirectory() / "TMSRE.FON";
  std::vector<char> truncated = ReadFile(tmsre);
  ASSERT_GT(truncated.size(), 200u);
  truncated.resize(200);
  // Small font files that read well but do not hold the six sizes of a face.
  const auto smallFon = [](std::vector<std::uint16_t> points) {
    std::vector<testing::Bytes> fnts;
    for (std::uint16_t pt : points) {
      testing::SmallFontSpec shape;
      shape.points = pt;
      fnts.push_back(testing::MakeSmallFnt(shape));
    }
    const testing::Bytes b = testing::MakeSmallFon(fnts).data;
    return std::vector<char>(b.begin(), b.end());
  };
  constexpr const char* kSix = "not the six of 8, 10, 12, 14, 18, 24 points";
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::vector<char>>> files;
    std::string message;
    std::string error;  // the line on standard error, before " (folders searched: ...)"
  };
  const Case cases[] = {
      {"none", {}, "A font file is missing: HELVE.FON", "HELVE.FON: not found"},
      {"only the first",
       {{"HELVE.FON", ReadFile(helve)}},
       "A font file is missing: TMSRE.FON",
       "TMSRE.FON: not found"},
      {"garbage",
       {{"HELVE.FON", std::vector<char>(300, 'x')}},
       "A font file is corrupted: HELVE.FON",
       "HELVE.FON: damaged font file: holds no bitmap font that can be read"},
      {"empty",
       {{"HELVE.FON", {}}},
       "A font file is corrupted: HELVE.FON",
       "HELVE.FON: damaged font file: holds no bitmap font that can be read"},
      {"lower-case names, the second cut short",
       {{"helve.fon", ReadFile(helve)}, {"tmsre.fon", truncated}},
       "A font file is corrupted: TMSRE.FON",
       "TMSRE.FON: damaged font file: holds no bitmap font that can be read"},
      {"three fonts of a face",
       {{"HELVE.FON", smallFon({8, 10, 12})}},
       "A font file is corrupted: HELVE.FON",
       std::string("HELVE.FON: damaged font file: holds 3 fonts (8, 10, 12 points), ") + kSix},
      {"the second file one font short",
       {{"HELVE.FON", ReadFile(helve)}, {"TMSRE.FON", smallFon({8, 10, 12, 14, 18})}},
       "A font file is corrupted: TMSRE.FON",
       std::string("TMSRE.FON: damaged font file: holds 5 fonts (8, 10, 12, 14, 18 points), ") +
           kSix},
      {"six fonts, two sizes swapped",
       {{"HELVE.FON", smallFon({8, 10, 14, 12, 18, 24})}},
       "A font file is corrupted: HELVE.FON",
       std::string("HELVE.FON: damaged font file: holds 6 fonts (8, 10, 14, 12, 18, 24 points), ") +
           kSix},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Given a directory with these font files and no installed fonts to fall back on,
    TestProgram t;
    const fs::path noFonts = testing::MakeTempDirectory("korvel-nofonts");
    platform::DirectoryFileStore files(t.dir, noFonts);
    Program p(t.host, files, t.printer);
    for (const auto& [name, bytes] : c.files) WriteFile(t.dir / name, bytes);
    // when Korvel starts, then it leaves the graphics screen, prints the message with the
    // file name in upper case, and ends non-zero,
    EXPECT_EQ(ExitStatusOf([&] { app::RunKorvel(p); }), app::kExitTrouble);
    EXPECT_EQ(t.host.textLines,
              (std::vector<std::string>{c.message, "Program execution is terminated.", ""}));
    EXPECT_EQ(t.host.framebuffer, nullptr);
    // and the terminal gets one line naming the file, what is wrong, and where it looked.
    EXPECT_EQ(t.host.errorLines,
              (std::vector<std::string>{c.error + " (folders searched: " + t.dir.string() + ", " +
                                        noFonts.string() + ")"}));
    fs::remove_all(noFonts);
  }
}

TEST(StartUp, TitleScreenAfterTheFade) {
  // Given a fresh program with the fonts and no aircraft-type file,
  TestProgram t;
  // when start-up has drawn the title and faded it in,
  ASSERT_EQ(ExitStatusOf([&] { app::StartUp(t.p()); }), -1);
  // then the background is the dark grey and the start-up colours are set, the others are
  // the VGA defaults,
  const auto& pal = t.p().machine.fb.palette;
  const auto vga = platform::DefaultVgaPalette();
  EXPECT_EQ(pal[0], (Rgb6{20, 20, 20}));
  EXPECT_EQ(pal[2], (Rgb6{0, 0, 0}));
  EXPECT_EQ(pal[4], (Rgb6{50, 0, 0}));
  EXPECT_EQ(pal[7], (Rgb6{0, 35, 25}));
  EXPECT_EQ(pal[8], (Rgb6{0, 0, 0}));
  for (std::size_t a : {1u, 3u, 5u, 6u, 9u, 10u, 11u, 12u, 13u, 14u, 15u}) {
    EXPECT_EQ(pal[a], vga[a]) << a;
  }
  // the title band's two green lines run across the screen,
  for (int x = 0; x < platform::kScreenWidth; ++x) {
    ASSERT_EQ(t.p().machine.fb.At(x, 46), 10) << x;
    ASSERT_EQ(t.p().machine.fb.At(x, 47), 10) << x;
  }
  // the white title, the green subtitle and the red second credit line are drawn,
  auto count = [&](int attribute, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) n += t.p().machine.fb.At(x, y) == attribute;
    }
    return n;
  };
  EXPECT_GT(count(15, 10, 5, 130, 45), 100);
  EXPECT_GT(count(10, 141, 15, 390, 45), 100);
  EXPECT_GT(count(12, 445, 0, 639, 12), 10);
  // with nothing below the band,
  EXPECT_EQ(count(0, 0, 48, 639, 479), 640 * 432);
  // the fade took a little over one second (21 waits of one clock tick each),
  EXPECT_GT(t.host.Elapsed(), 20 * platform::kClockTickSeconds);
  EXPECT_LT(t.host.Elapsed(), 23 * platform::kClockTickSeconds);
  // the whole screen is the reviewed picture,
  KORVEL_EXPECT_MATCHES_GOLDEN(t.p().machine.fb, "title_screen");
  // and the worksheet holds its initial state, with the aircraft type of a missing file.
  EXPECT_EQ(t.p().ws.CalcMode, -1);
  EXPECT_FLOAT_EQ(t.p().ws.Cell(worksheet::kAltSet, 11), 29.92f);
  EXPECT_EQ(t.p().ws.Cell(worksheet::kAltSet, 0), 0.0f);
  EXPECT_EQ(t.p().ws.AircraftType, 1);
  EXPECT_FALSE(t.host.pointerVisual.visible);
}

TEST(StartUp, TheRememberedUnitsAreShownFromTheFirstWorksheetOn) {
  // Given a settings file that chose degrees Celsius, with a line it cannot read
  TestProgram t;
  std::ofstream(t.dir / "korvel.cfg") << "units.temperature=c\nunits.fuel=gallons\n";
  // When start-up runs
  ASSERT_EQ(ExitStatusOf([&] { app::StartUp(t.p()); }), -1);
  // Then the temperature is shown in Celsius and a fresh leg holds 0 C; the fuel value it
  // could not read leaves US gallons, as no file leaves every unit
  EXPECT_EQ(t.p().ws.units.temperature, worksheet::TemperatureUnit::kCelsius);
  EXPECT_EQ(t.p().ws.units.fuel, worksheet::FuelUnit::kUsGallons);
  EXPECT_EQ(t.p().ws.units.pressure, worksheet::PressureUnit::kInHg);
  EXPECT_EQ(t.p().ws.Cell(worksheet::kTemp, 7), 32.0f);
}

TEST(StartUp, PaletteLevelsAboveTheTopAreTakenAsTheTop) {
  struct Case {
    std::int16_t attribute, r, g, b;
    Rgb6 expected;
  };
  const Case cases[] = {
      {0, 70, 0, 0, {63, 0, 0}},
      {5, 63, 64, 32767, {63, 63, 63}},
      {15, 1, 2, 3, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    TestProgram t;
    platform::SetPaletteRGB(t.p().machine, c.attribute, c.r, c.g, c.b);
    EXPECT_EQ(t.p().machine.fb.palette[static_cast<std::size_t>(c.attribute)], c.expected)
        << c.attribute;
  }
}

TEST(StartUp, WaitAcrossMidnightLastsAsLongAsAnyOther) {
  // Given the same wait started at noon and a third of a second before midnight,
  auto waited = [](double startOfDay) {
    TestProgram t;
    t.host.startOfDay = startOfDay;
    const double before = t.host.Elapsed();
    platform::WaitSeconds(t.p().machine, 1.0f);
    return t.host.Elapsed() - before;
  };
  const double noon = waited(12 * 3600.0);
  const double midnight = waited(86400.0 - 0.3);
  // then both last the second, to within a clock tick.
  EXPECT_GT(noon, 1.0 - platform::kClockTickSeconds);
  EXPECT_LT(noon, 1.0 + 2 * platform::kClockTickSeconds);
  EXPECT_NEAR(midnight, noon, 2 * platform::kClockTickSeconds);
}

TEST(StartUp, WaitOfNoFiniteLengthReturns) {
  TestProgram t;
  platform::WaitSeconds(t.p().machine, std::numeric_limits<float>::quiet_NaN());
  platform::WaitSeconds(t.p().machine, std::numeric_limits<float>::infinity());
  platform::WaitSeconds(t.p().machine, -5.0f);
  EXPECT_LT(t.host.Elapsed(), 0.1);
}

// A program on its title screen with the script starting now.
struct AtTitle {
  TestProgram t;
  double start = 0;
  AtTitle() {
    app::StartUp(t.p());
    start = t.host.Elapsed();
    t.host.Wait(start);
  }
};

TEST(Shutdown, WaitsForTheQuitButtonsThenAPendingKeyEndsIt) {
  // Given both buttons still down from the Quit click and a key typed earlier,
  AtTitle a;
  a.t.host.Buttons(true, true).Key("x").Wait(0.5).Buttons(false, false);
  // when the farewell runs, then it ends cleanly as soon as the buttons are up.
  EXPECT_EQ(ExitStatusOf([&] { app::Shutdown(a.t.p()); }), 0);
  const double took = a.t.host.Elapsed() - a.start;
  EXPECT_GE(took, 0.5);
  EXPECT_LT(took, 0.6);
  EXPECT_FALSE(a.t.host.pointerVisual.visible);
}

TEST(Shutdown, ShowsTheFarewellAndAClickEndsIt) {
  // Given the title screen and no key,
  AtTitle a;
  a.t.host.Wait(2.0).Click(300, 300);
  // when the farewell runs, then it waits for the click and ends cleanly,
  EXPECT_EQ(ExitStatusOf([&] { app::Shutdown(a.t.p()); }), 0);
  EXPECT_GE(a.t.host.Elapsed() - a.start, 2.0);
  // with the text window holding only the farewell, in light cyan, and the band intact.
  int cyan = 0, other = 0;
  for (int y = 48; y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      const int v = a.t.p().machine.fb.At(x, y);
      cyan += v == 11;
      other += v != 11 && v != 0;
    }
  }
  EXPECT_GT(cyan, 100);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(a.t.p().machine.fb.At(320, 46), 10);
}

}  // namespace
}  // namespace korvel
