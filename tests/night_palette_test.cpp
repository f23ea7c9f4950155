// The night palette: what the pilot reads by it (every ink on its ground, no blue, a dim
// screen), F2 switching it wherever the pilot is without changing the drawing, and the choice
// remembered for the next run.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/framebuffer.h"
#include "platform/picture.h"
#include "tests/files_test_support.h"
#include "tests/support/test_program.h"

namespace korvel {
namespace {

using platform::Rgb6;
using Palette = std::array<Rgb6, 16>;
using testing::ScriptedHost;

const std::string kF2("\0<", 2);

// Relative luminance of a colour as the screen shows it (sRGB), 0 to 1.
double Luminance(Rgb6 c) {
  const auto linear = [](std::uint8_t level) {
    const double v = platform::Level6To8(level) / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double Contrast(Rgb6 a, Rgb6 b) {
  const double x = Luminance(a), y = Luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// Pointer cells of what the run clicks.
int X(int column) { return ScriptedHost::CellX(column); }
int Y(int row) { return ScriptedHost::CellY(row); }
constexpr int kBoxColumn = 75;
constexpr int kInfoRow = 42;
constexpr int kQuitRow = 57;
constexpr int kTasColumn = 35;
constexpr int kTasRow = 17;  // leg 1

// The start up to the worksheet, then the script `pilot`, then Quit and the farewell.
template <typename Pilot>
int RunWith(testing::TestProgram& t, Pilot pilot) {
  t.host.idleLimit = 5;
  t.host.Wait(5.0).Key(" ").Wait(5.0);
  pilot(t.host);
  t.host.Wait(0.2).ClickBoth(X(kBoxColumn), Y(kQuitRow));
  t.host.Wait(1.0).Key("x");
  return testing::ExitStatusOf([&] { app::RunKorvel(t.p()); });
}

// A TAS typed in, and the Info page opened and closed.
void Fly(ScriptedHost& host, bool pressF2) {
  const auto f2 = [&] {
    if (pressF2) host.Key(kF2).Wait(0.1);
  };
  f2();  // at the worksheet
  host.Click(X(kTasColumn), Y(kTasRow)).Wait(0.2);
  f2();  // in the editor
  host.Type("95").Key("\r").Wait(0.2);
  host.Click(X(kBoxColumn), Y(kInfoRow)).Wait(1.0);
  f2();  // on the Info page
  host.Key(" ").Wait(1.0);
}

TEST(NightPalette, F2SwitchesItEverywhereAndTheDrawingStaysTheSame) {
  // Given two runs flying the same, one of them pressing F2 at the worksheet, in an editor
  // and on the Info page
  testing::TestProgram day("korvel-day");
  testing::TestProgram night("korvel-night");
  // When both run
  ASSERT_EQ(RunWith(day, [](ScriptedHost& h) { Fly(h, false); }), 0);
  ASSERT_EQ(RunWith(night, [](ScriptedHost& h) { Fly(h, true); }), 0);
  // Then every F2 switched the palette (after the normal one of the start), none reached the
  // editor or closed the page, and the framebuffer is the same pixel for pixel
  EXPECT_EQ(night.host.nightPalettes, (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(day.host.nightPalettes, std::vector<bool>{false});
  EXPECT_EQ(night.p().ws.Cell(worksheet::kTas, 1), 95);
  EXPECT_TRUE(night.p().machine.fb.pixels == day.p().machine.fb.pixels);
  EXPECT_TRUE(night.p().machine.fb.palette == day.p().machine.fb.palette);
  // And the choice is remembered
  const testing::Bytes cfg = testing::ReadBytes(night.dir / "korvel.cfg");
  EXPECT_EQ(std::string(cfg.begin(), cfg.end()), "screen.palette=night\n");
}

TEST(NightPalette, TheNextRunStartsInItAndF2GoesBack) {
  // Given a run that left the night palette on
  testing::TestProgram first("korvel-night-first");
  ASSERT_EQ(RunWith(first, [](ScriptedHost& h) { h.Key(kF2).Wait(0.1); }), 0);
  // When a fresh program runs on the same folder, and F2 is pressed there
  testing::TestProgram next("korvel-night-next");
  std::filesystem::copy_file(first.dir / "korvel.cfg", next.dir / "korvel.cfg");
  ASSERT_EQ(RunWith(next, [](ScriptedHost& h) { h.Key(kF2).Wait(0.1); }), 0);
  // Then it shows the night palette from the start, before the title, and F2 brings the
  // normal one back, remembered too
  EXPECT_EQ(next.host.nightPalettes, (std::vector<bool>{true, false}));
  const testing::Bytes cfg = testing::ReadBytes(next.dir / "korvel.cfg");
  EXPECT_EQ(std::string(cfg.begin(), cfg.end()), "screen.palette=normal\n");
}

// The worksheet's palette and screen, as a run leaves them.
struct WorksheetScreen {
  Palette palette{};
  platform::Framebuffer fb;
};
WorksheetScreen Worksheet() {
  testing::TestProgram t("korvel-night-sheet");
  EXPECT_EQ(RunWith(t, [](ScriptedHost&) {}), 0);
  return {t.p().machine.fb.palette, t.p().machine.fb};
}

TEST(NightPalette, EveryInkIsReadableOnItsGroundWithoutBlueAndTheScreenIsDim) {
  const WorksheetScreen sheet = Worksheet();
  const Palette night = platform::NightPalette(sheet.palette);
  // Ink on ground, as the screens draw them: values and labels on the cells, the computed
  // columns and the headings; names on the check point column; captions on the screen and
  // the command boxes; the pages', editors' and prompts' text on the screen.
  struct Pair {
    int ink, ground;
  };
  constexpr Pair kText[] = {{8, 11}, {8, 3},  {8, 15}, {2, 15}, {15, 1}, {14, 7},
                            {14, 0}, {11, 0}, {15, 0}, {10, 0}, {12, 0}};
  for (const Pair& p : kText) {
    EXPECT_GE(Contrast(night[p.ink], night[p.ground]), 3.0) << p.ink << " on " << p.ground;
  }
  // The grid stands out from every ground it divides
  for (int ground : {0, 1, 3, 11, 15}) {
    EXPECT_GE(Contrast(night[4], night[ground]), 1.3) << "grid on " << ground;
  }
  // No blue, and every colour tells from every other
  for (std::size_t a = 0; a < night.size(); ++a) {
    EXPECT_EQ(night[a].b, 0) << a;
    for (std::size_t b = a + 1; b < night.size(); ++b) {
      const int dr = night[a].r - night[b].r, dg = night[a].g - night[b].g;
      EXPECT_GE(dr * dr + dg * dg, 4) << a << " and " << b;
    }
  }
  // The worksheet as a whole gives off less than a quarter of its daytime light
  double dayLight = 0, nightLight = 0;
  for (const std::uint8_t a : sheet.fb.pixels) {
    dayLight += Luminance(sheet.palette[a & 15u]);
    nightLight += Luminance(night[a & 15u]);
  }
  EXPECT_LT(nightLight, dayLight / 4);
}

TEST(NightPalette, AFadingEntryFadesAtNightToo) {
  const Palette sheet = Worksheet().palette;
  const Palette full = platform::NightPalette(sheet);
  Palette fading = sheet;
  // The introduction fades its text (entry 14) in from black; the title its ground (entry 0)
  struct Step {
    std::size_t entry;
    Rgb6 day;
  };
  for (const Step& s : {Step{14, {0, 0, 0}}, Step{14, {31, 31, 0}}, Step{0, {10, 10, 10}}}) {
    fading[s.entry] = s.day;
    const Rgb6 n = platform::NightPalette(fading)[s.entry];
    const Rgb6 f = full[s.entry];
    if (s.day == Rgb6{}) {
      EXPECT_EQ(n, Rgb6{}) << s.entry;
    } else {
      // about half as bright, in the same hue
      EXPECT_NEAR(n.r, f.r / 2.0, 1.0) << s.entry;
      EXPECT_NEAR(n.g, f.g / 2.0, 1.0) << s.entry;
    }
  }
}

TEST(NightPalette, TheWindowPictureShowsItAndBack) {
  platform::Framebuffer fb;
  fb.Set(10, 10, 15);
  platform::WindowPicture picture;
  picture.Update(fb, {});
  EXPECT_EQ(picture.Pixels()[10 * 640 + 10], platform::ToXrgb8888(fb.palette[15]));
  picture.SetNight(true);
  EXPECT_FALSE(picture.Update(fb, {}).Empty());
  EXPECT_EQ(picture.Pixels()[10 * 640 + 10],
            platform::ToXrgb8888(platform::NightPalette(fb.palette)[15]));
  EXPECT_EQ(picture.Pixels()[0], platform::ToXrgb8888(platform::NightPalette(fb.palette)[0]));
  picture.SetNight(false);
  EXPECT_FALSE(picture.Update(fb, {}).Empty());
  EXPECT_EQ(picture.Pixels()[10 * 640 + 10], platform::ToXrgb8888(fb.palette[15]));
}

}  // namespace
}  // namespace korvel
