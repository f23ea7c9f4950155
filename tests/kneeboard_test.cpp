// The kneeboard log: what the page says (read back from the PDF with pdftotext and held
// against the CSV of the same worksheet), the paper, the fonts, one page, nothing wider than
// its column even for the widest figures and names, the fuel reserve, the command line that
// makes it, and a golden picture of each paper.
#include "files/kneeboard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/batch.h"
#include "app/command_line.h"
#include "app/log_csv.h"
#include "files/worksheet_files.h"
#include "interaction/main_loop.h"
#include "platform/cairo/cairo_page.h"
#include "platform/plain_pdf.h"
#include "platform/printer.h"
#include "presentation/cell_display.h"
#include "presentation/plan_check.h"
#include "tests/batch_run.h"
#include "tests/files_test_support.h"
#include "tests/interaction_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/recording_cells.h"
#include "tests/support/test_program.h"
#include "worksheet/calculations.h"
#include "worksheet/model.h"
#include "worksheet/units.h"

namespace korvel {
namespace {

using files::Figure;
using files::Paper;
namespace ws_ = worksheet;

constexpr const char* kDate = "2026-06-01";

struct LegInput {
  const char* to;
  float alt, windDir, windVel, tc, cas, dist;
};

// A worksheet of the legs given, flown in standard air at sea level pressure (the CAS typed
// is then close to the TAS), every value worked out as the window works it out.
ws_::Worksheet Flight(const char* from, const std::vector<LegInput>& legs, float fuelFlow,
                      float fuelOnBoard, std::int16_t type = 2) {
  ws_::Worksheet ws;
  ws_::SetInitialCells(ws);
  ws.CalcMode = -1;
  ws.AircraftType = type;
  ws.SetName(1, from);
  for (std::size_t i = 0; i < legs.size(); ++i) {
    const auto r = static_cast<std::int16_t>(i + 1);
    const LegInput& l = legs[i];
    ws.SetName(r + 1, l.to);
    ws.Cell(ws_::kIndAlt, r) = l.alt;
    ws.Cell(ws_::kTemp, r) = 59;
    ws.Cell(ws_::kWindDir, r) = l.windDir;
    ws.Cell(ws_::kWindVel, r) = l.windVel;
    ws.Cell(ws_::kTc, r) = l.tc;
    ws.Cell(ws_::kCas, r) = l.cas;
    ws.Cell(ws_::kLegDist, r) = l.dist;
  }
  ws.Cell(ws_::kFuel, 0) = fuelFlow;
  ws.Cell(ws_::kFuelRem, 0) = fuelOnBoard;
  testing::RecordingCells cells;
  ws_::RecalcAll(cells, ws);
  return ws;
}

// A climb out of a field at 1200 ft, then a leg into the wind that runs the tanks dry.
ws_::Worksheet ClimbAndShortfall() {
  return Flight("/1200",
                {{"Lake Ridge", 5500, 270, 15, 85, 75, 0},
                 {"Highway 40 bridge", 5500, 270, 15, 110, 102, 31},
                 {"Cedar Falls (CDF)", 4500, 290, 40, 280, 102, 120}},
                8.5f, 16);
}

// Leg 2 into a head wind stronger than the airspeed.
ws_::Worksheet LegThatCannotBeFlown() {
  return Flight("Alton",
                {{"Bray", 3000, 200, 10, 90, 100, 25},
                 {"Corley", 3000, 90, 120, 90, 100, 20},
                 {"Dunmore", 3000, 200, 10, 180, 100, 15}},
                8, 40);
}

// Eleven legs with names of all 50 characters and the widest figures the cells hold.
ws_::Worksheet ElevenLongLegs() {
  std::vector<LegInput> legs;
  static std::vector<std::string> names;
  names.clear();
  for (int k = 0; k < 11; ++k) {
    names.push_back("Check point " + std::to_string(k + 2) +
                    " with a name as long as it can be, WWWW");
    names.back().resize(50, 'W');
  }
  for (int k = 0; k < 11; ++k) {
    legs.push_back({names[static_cast<std::size_t>(k)].c_str(), 99999, 180, 999, 0, 999, 999});
  }
  return Flight("Departure field with the longest name there is WWW", legs, 999, 10);
}

std::string TempPath(const std::string& name) {
  static const std::filesystem::path dir = testing::MakeTempDirectory("kneeboard");
  return (dir / name).string();
}

// What a command writes on its standard output.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

std::string PdfText(const std::filesystem::path& pdf) {
  return Output("pdftotext -layout '" + pdf.string() + "' -");
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

std::vector<std::string> CsvFields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else if (c != '\r') {
      fields.back() += c;
    }
  }
  return fields;
}

std::vector<std::uint8_t> Pdf(const ws_::Worksheet& ws, Paper paper, int reserve = 30) {
  platform::MemoryPrinter printer;
  std::string error;
  const files::KneeboardContent content =
      files::ComposeKneeboard(ws, presentation::PlanWarnings(ws), reserve, kDate);
  std::vector<std::uint8_t> pdf = files::MakeKneeboardPdf(printer, content, paper, error);
  EXPECT_FALSE(pdf.empty()) << error;
  return pdf;
}

std::string PaperName(Paper paper) {
  return paper == Paper::kA5 ? "a5" : paper == Paper::kA4 ? "a4" : "letter";
}

const Paper kPapers[] = {Paper::kA5, Paper::kA4, Paper::kLetter};

struct NamedFlight {
  const char* name;
  ws_::Worksheet (*make)();
};
const NamedFlight kFlights[] = {{"climb and shortfall", ClimbAndShortfall},
                                {"a leg that cannot be flown", LegThatCannotBeFlown},
                                {"eleven long legs", ElevenLongLegs}};

TEST(Kneeboard, EveryLegReadsBackWithTheFiguresOfTheCsv) {
  for (const NamedFlight& flight : kFlights) {
    SCOPED_TRACE(flight.name);
    // Given a worksheet and its CSV,
    const ws_::Worksheet ws = flight.make();
    const std::vector<std::string> csv =
        Lines(app::LogCsvHeader(false, ws.units) + app::LogCsvRows(ws, "TRIP"));
    const std::vector<std::string> head = CsvFields(csv[0]);
    // A column by its name; the header gives each its unit in brackets.
    const auto column = [&](const std::string& name) {
      return static_cast<std::size_t>(std::find_if(head.begin(), head.end(),
                                                   [&](const std::string& h) {
                                                     return h == name ||
                                                            h.rfind(name + " [", 0) == 0;
                                                   }) -
                                      head.begin());
    };
    // When its kneeboard is made and read back as text,
    const std::string file = TempPath(std::string(flight.name) + ".pdf");
    testing::WriteBytes(file, Pdf(ws, Paper::kA5));
    const std::vector<std::string> page = Lines(Output("pdftotext -layout '" + file + "' -"));
    ASSERT_FALSE(page.empty());
    // Then every flown leg has a line that starts with its number and ends with its figures
    // as the CSV gives them.
    int flown = 0;
    for (std::size_t r = 1; r <= std::size_t{worksheet::kLegs}; ++r) {
      const std::vector<std::string> f = CsvFields(csv[r]);
      if (f[column("LEG DIST")].empty() ||
          (f[column("LEG DIST")] == "0" && f[column("TAS")] == "0"))
        continue;
      ++flown;
      // The CSV gives the fuel remaining with its sign; the page also marks it below zero.
      std::string remaining = f[column("FUEL REM")];
      if (!remaining.empty() && remaining[0] == '-') remaining += " **";
      std::string expected;
      for (const char* c : {"IND ALT", "WIND DIR", "TC", "TH", "MH", "HDG", "TAS", "EST GS",
                            "LEG DIST", "DIST REM", "ETE", "FUEL"}) {
        // The CSV gives plain numbers; the page shows the wind direction in three digits, and
        // for a leg that cannot be flown the worksheet's "---" for the headings the CSV leaves
        // empty and its mark beside the ground speed.
        std::string value = f[column(c)];
        if (!f[column("NOTE")].empty()) {
          if (value.empty()) value = "---";
          if (std::string(c) == "EST GS") value += "**";
        }
        expected +=
            " " + (std::string(c) == "WIND DIR"
                       ? std::string(3 - std::min<std::size_t>(3, value.size()), '0') + value
                       : value);
        if (std::string(c) == "WIND DIR") expected += "/" + f[column("WIND VEL")];
      }
      expected += " " + remaining;
      bool found = false;
      for (const std::string& line : page) {
        const std::vector<std::string> words = Words(line);
        if (words.empty() || words[0] != std::to_string(r)) continue;
        std::string tail;
        for (const std::string& w : words) tail += " " + w;
        found =
            found || (tail.size() >= expected.size() &&
                      tail.compare(tail.size() - expected.size(), expected.size(), expected) == 0);
      }
      EXPECT_TRUE(found) << "leg " << r << ":" << expected;
    }
    EXPECT_GT(flown, 0);
    // And the totals line holds the CSV's total distance and time; the page, as the
    // screen, shows a total of 10,000 nm or more by its last four digits.
    const std::vector<std::string> totals = CsvFields(csv[12]);
    std::string distance = totals[column("LEG DIST")];
    if (distance.size() > 4) distance = distance.substr(distance.size() - 4);
    bool totalsFound = false;
    for (const std::string& line : page) {
      const std::vector<std::string> words = Words(line);
      if (words.size() < 3 || words[0] != "Total") continue;
      totalsFound = words[1] == distance && words[2] == totals[column("ETE")];
    }
    EXPECT_TRUE(totalsFound);
  }
}

TEST(Kneeboard, IsOnePageOfThePaperAskedForWithItsFontsEmbedded) {
  for (const Paper paper : kPapers) {
    SCOPED_TRACE(PaperName(paper));
    const std::string file = TempPath("paper-" + PaperName(paper) + ".pdf");
    testing::WriteBytes(file, Pdf(ElevenLongLegs(), paper));
    const std::string info = Output("pdfinfo '" + file + "'");
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    char size[96];
    std::snprintf(size, sizeof size, "Page size:       %g x %g pts",
                  std::round(files::PaperWidthPt(paper) * 1000) / 1000,
                  std::round(files::PaperHeightPt(paper) * 1000) / 1000);
    EXPECT_NE(info.find(size), std::string::npos) << info;
    // Every font is embedded, as a subset: the rows after pdffonts' two heading lines.
    const std::vector<std::string> fonts = Lines(Output("pdffonts '" + file + "'"));
    ASSERT_GE(fonts.size(), 4u);
    for (std::size_t i = 2; i < fonts.size(); ++i) {
      const std::vector<std::string> w = Words(fonts[i]);
      ASSERT_GE(w.size(), 7u) << fonts[i];
      EXPECT_EQ(w[w.size() - 5], "yes") << fonts[i];  // emb
      EXPECT_EQ(w[w.size() - 4], "yes") << fonts[i];  // sub
    }
  }
}

// Measures with the page the layout drew on, so a text is judged by the width it really has.
TEST(Kneeboard, NoTextIsWiderThanItsBoxAndThePageHoldsEverything) {
  for (const NamedFlight& flight : kFlights) {
    for (const Paper paper : kPapers) {
      SCOPED_TRACE(std::string(flight.name) + " on " + PaperName(paper));
      const ws_::Worksheet ws = flight.make();
      std::string error;
      platform::PageInfo info{files::PaperWidthPt(paper), files::PaperHeightPt(paper), "t"};
      auto page = platform::NewCairoPdfPage(info, error);
      ASSERT_TRUE(page) << error;
      const files::KneeboardLayout layout = files::DrawKneeboard(
          *page, files::ComposeKneeboard(ws, presentation::PlanWarnings(ws), 30, kDate), paper);
      EXPECT_GE(layout.bodySizePt, paper == Paper::kA5 ? 9.0 : 10.0);
      const double margin = 10 * 72 / 25.4;
      EXPECT_GE(layout.tableLeft, margin);
      EXPECT_LE(layout.tableRight, files::PaperWidthPt(paper) - margin + 1e-6);
      EXPECT_LE(layout.bottom, files::PaperHeightPt(paper) - margin);
      for (const files::PlacedText& t : layout.cells) {
        const double width = page->TextWidth(t.face, t.sizePt, t.text);
        EXPECT_GE(t.x, t.left - 1e-6) << t.text;
        EXPECT_LE(t.x + width, t.right + 1e-6)
            << t.text << " is " << width << " wide in " << (t.right - t.left);
      }
    }
  }
}

TEST(Kneeboard, FiguresAreInTabularDigits) {
  std::string error;
  auto page = platform::NewCairoPdfPage({100, 100, "t"}, error);
  ASSERT_TRUE(page) << error;
  const double zero = page->TextWidth(platform::PageFace::kRegular, 9, "0");
  for (const char* digit : {"1", "2", "3", "4", "5", "6", "7", "8", "9"}) {
    EXPECT_DOUBLE_EQ(page->TextWidth(platform::PageFace::kRegular, 9, digit), zero) << digit;
    EXPECT_DOUBLE_EQ(page->TextWidth(platform::PageFace::kBold, 9, digit),
                     page->TextWidth(platform::PageFace::kBold, 9, "0"))
        << digit;
  }
}

TEST(Kneeboard, LegsClimbAndNotesComeFromTheWorksheet) {
  // Given a climb, an empty leg 2 between two flown legs is not part of the flight,
  ws_::Worksheet ws = ClimbAndShortfall();
  const files::KneeboardContent k =
      files::ComposeKneeboard(ws, {"Leg 1: a", "Leg 3: b", "Leg 3: c", "Other"}, 30, kDate);
  ASSERT_EQ(k.legs.size(), 3u);
  EXPECT_TRUE(k.legs[0].climb);
  EXPECT_FALSE(k.legs[1].climb);
  EXPECT_EQ(k.legs[2].to, "Cedar Falls (CDF)");
  EXPECT_EQ(k.departure, "/1200");
  EXPECT_EQ(k.destination, "Cedar Falls (CDF)");
  EXPECT_EQ(k.aircraft, "C172");
  // and each warning about a leg is a note that the leg's row points at.
  EXPECT_EQ(k.legs[0].notes, std::vector<int>({1}));
  EXPECT_EQ(k.legs[1].notes, std::vector<int>());
  EXPECT_EQ(k.legs[2].notes, std::vector<int>({2, 3}));
  EXPECT_EQ(k.notes.size(), 4u);
  // A leg the wind will not let the aircraft fly is marked, and only that one.
  const files::KneeboardContent windy =
      files::ComposeKneeboard(LegThatCannotBeFlown(), {}, 30, kDate);
  ASSERT_EQ(windy.legs.size(), 3u);
  EXPECT_FALSE(windy.legs[0].cannotBeFlown);
  EXPECT_TRUE(windy.legs[1].cannotBeFlown);
  EXPECT_FALSE(windy.legs[2].cannotBeFlown);
  EXPECT_FALSE(k.legs[0].cannotBeFlown);
  // Fuel remaining keeps its sign where the screen's five characters lose it.
  ws.Cell(ws_::kFuelRem, 3) = -140;
  EXPECT_EQ(files::FigureText(ws, Figure::kFuelRemaining, 3), "-140.0 **");
  EXPECT_EQ(files::FigureText(ws, Figure::kWind, 3), "290/40");
}

struct ReserveCase {
  const char* what;
  float fuelOnBoard;
  int minutes;
  bool shortOfDestination, shortOfReserve;
  const char* line;
};

TEST(Kneeboard, TheReserveIsKeptOrTheShortfallSaysWhichOne) {
  // One leg of 50 nm at 100 kt in still air: 30 minutes, 4.0 gal at 8 gal/h.
  // clang-format off
  const ReserveCase cases[] = {
      {"kept by day", 10, 30, false, false,
       "Reserve 30 min = 4.0 gal at 8.0 gal/h  \u00B7  at the destination 6.0 gal  \u00B7  reserve kept"},
      {"exactly the reserve", 8, 30, false, false,
       "Reserve 30 min = 4.0 gal at 8.0 gal/h  \u00B7  at the destination 4.0 gal  \u00B7  reserve kept"},
      {"short of the night reserve", 9.5f, 45, false, true,
       "Reserve 45 min = 6.0 gal at 8.0 gal/h  \u00B7  at the destination 5.5 gal  \u00B7  "
       "SHORT OF THE RESERVE by 0.5 gal"},
      {"short of the destination", 3, 30, true, false,
       "Reserve 30 min = 4.0 gal at 8.0 gal/h  \u00B7  fuel runs out on leg 1: SHORT OF THE "
       "DESTINATION"},
      {"no reserve asked", 4, 0, false, false,
       "Reserve 0 min = 0.0 gal at 8.0 gal/h  \u00B7  at the destination 0.0 gal  \u00B7  reserve kept"},
  };
  // clang-format on
  for (const ReserveCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ws_::Worksheet ws = Flight("A", {{"B", 0, 0, 0, 90, 100, 50}}, 8, c.fuelOnBoard);
    const files::KneeboardContent k = files::ComposeKneeboard(ws, {}, c.minutes, kDate);
    EXPECT_EQ(k.shortOfDestination, c.shortOfDestination);
    EXPECT_EQ(k.shortOfReserve, c.shortOfReserve);
    EXPECT_EQ(k.reserveLine, c.line);
  }
}

TEST(Kneeboard, FuelIsInTheUnitThePilotChose) {
  // Given the climb and shortfall flight shown in litres,
  ws_::Worksheet ws = ClimbAndShortfall();
  ws.units = ws_::kMetricUnits;
  const files::KneeboardContent k =
      files::ComposeKneeboard(ws, presentation::PlanWarnings(ws), 30, kDate);
  // Then every fuel figure is the worksheet's litres, and the lines name litres.
  EXPECT_EQ(k.fuelUnit, "L");
  EXPECT_EQ(k.flowUnit, "L/h");
  EXPECT_EQ(k.fuelOnBoard, presentation::CellText(ws, ws_::kFuelRem, 0));
  EXPECT_EQ(k.fuelFlow, presentation::CellText(ws, ws_::kFuel, 0));
  for (const files::KneeboardLeg& leg : k.legs) {
    EXPECT_EQ(leg.figures[static_cast<std::size_t>(Figure::kLegFuel)],
              presentation::CellText(ws, ws_::kFuel, leg.leg));
  }
  // 8.5 gal/h is 32.2 L/h, so 30 minutes are 16.1 L.
  EXPECT_EQ(k.reserveLine.substr(0, 40), "Reserve 30 min = 16.1 L at 32.2 L/h  \u00B7 ");
  EXPECT_TRUE(k.shortOfDestination);
  // And the page holds the litres within its columns.
  std::string error;
  auto page = platform::NewCairoPdfPage(
      {files::PaperWidthPt(Paper::kA5), files::PaperHeightPt(Paper::kA5), "t"}, error);
  ASSERT_TRUE(page) << error;
  for (const files::PlacedText& t : files::DrawKneeboard(*page, k, Paper::kA5).cells) {
    EXPECT_LE(t.x + page->TextWidth(t.face, t.sizePt, t.text), t.right + 1e-6) << t.text;
  }
}

TEST(Kneeboard, GoldenPictureOfEachPaper) {
  for (const Paper paper : kPapers) {
    const std::string name = "kneeboard_" + PaperName(paper);
    SCOPED_TRACE(name);
    const std::string file = TempPath(name + ".pdf");
    testing::WriteBytes(file, Pdf(ClimbAndShortfall(), paper));
    const std::string png = TempPath(name);
    ASSERT_EQ(
        std::system(("pdftoppm -r 100 -png -singlefile '" + file + "' '" + png + "'").c_str()), 0);
    std::string error;
    const auto actual = testing::ReadPng(png + ".png", &error);
    ASSERT_TRUE(actual) << error;
    const std::filesystem::path golden = testing::GoldenPath(name);
    if (!std::filesystem::exists(golden)) {
      std::filesystem::copy_file(png + ".png", golden);
      ADD_FAILURE() << "no reference picture; wrote " << golden << " to be looked at";
      continue;
    }
    const auto expected = testing::ReadPng(golden, &error);
    ASSERT_TRUE(expected) << error;
    const std::string difference = testing::DescribeDifference(*expected, *actual);
    if (!difference.empty()) {
      std::filesystem::path next = golden;
      next.replace_extension(".actual.png");
      std::filesystem::copy_file(png + ".png", next,
                                 std::filesystem::copy_options::overwrite_existing);
      ADD_FAILURE() << difference << "; this run's picture is " << next;
    }
  }
}

// The largest difference of the mean grey level of any 8 x 8 block of two images, 0..255;
// 255 when their sizes differ.
int BlockDifference(const testing::RgbImage& a, const testing::RgbImage& b) {
  if (a.width != b.width || a.height != b.height) return 255;
  int worst = 0;
  for (int by = 0; by + 8 <= a.height; by += 8) {
    for (int bx = 0; bx + 8 <= a.width; bx += 8) {
      int sa = 0, sb = 0;
      for (int y = by; y < by + 8; ++y) {
        for (int x = bx; x < bx + 8; ++x) {
          const std::size_t at = 3 * (static_cast<std::size_t>(y) * a.width + x);
          for (std::size_t c = 0; c < 3; ++c) {
            sa += a.rgb[at + c];
            sb += b.rgb[at + c];
          }
        }
      }
      worst = std::max(worst, std::abs(sa - sb) / 192);
    }
  }
  return worst;
}

// The browser edition's printer: the PDF written by Korvel itself, with Debian's font files.
class PlainPrinter : public platform::PrinterChannel {
 public:
  bool SendJob(std::span<const std::uint8_t> /*job*/) override { return true; }
  std::unique_ptr<platform::VectorPage> NewVectorPage(const platform::PageInfo& info,
                                                      std::string& error) override {
    const std::filesystem::path dir = "/usr/share/fonts/truetype/liberation2";
    platform::PageFontFiles fonts{testing::ReadBytes(dir / "LiberationSans-Regular.ttf"),
                                  testing::ReadBytes(dir / "LiberationSans-Bold.ttf")};
    return platform::NewPlainPdfPage(info, fonts, error);
  }
};

TEST(KneeboardPlainPdf, ReadsBackAsCairosPageAndLooksTheSame) {
  for (const NamedFlight& flight : kFlights) {
    for (const Paper paper : kPapers) {
      const std::string name = std::string(flight.name) + " " + PaperName(paper);
      SCOPED_TRACE(name);
      // Given the same worksheet made into a page by cairo and by the plain writer,
      const ws_::Worksheet ws = flight.make();
      const files::KneeboardContent content =
          files::ComposeKneeboard(ws, presentation::PlanWarnings(ws), 30, kDate);
      PlainPrinter plain;
      std::string error;
      const std::vector<std::uint8_t> pdf = files::MakeKneeboardPdf(plain, content, paper, error);
      ASSERT_FALSE(pdf.empty()) << error;
      const std::string file = TempPath("plain " + name + ".pdf");
      const std::string reference = TempPath("cairo " + name + ".pdf");
      testing::WriteBytes(file, pdf);
      testing::WriteBytes(reference, Pdf(ws, paper));
      // Then the text reads back line for line with the same words (pdftotext spaces them
      // by its own reading of each font), on one page of the same size,
      const std::vector<std::string> lines = Lines(PdfText(file));
      const std::vector<std::string> expected = Lines(PdfText(reference));
      ASSERT_EQ(lines.size(), expected.size());
      for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(Words(lines[i]), Words(expected[i])) << lines[i];
      }
      const std::string info = Output("pdfinfo '" + file + "' 2>&1");
      const std::string size = Output("pdfinfo '" + reference + "' | grep 'Page size'");
      EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
      EXPECT_NE(info.find(size), std::string::npos) << info;
      EXPECT_EQ(info.find("Error"), std::string::npos) << info;
      // with both faces embedded as subsets,
      const std::vector<std::string> fonts = Lines(Output("pdffonts '" + file + "' 2>&1"));
      ASSERT_EQ(fonts.size(), 4u) << Output("pdffonts '" + file + "' 2>&1");
      for (std::size_t i = 2; i < fonts.size(); ++i) {
        const std::vector<std::string> w = Words(fonts[i]);
        EXPECT_EQ(w[w.size() - 5], "yes") << fonts[i];
        EXPECT_EQ(w[w.size() - 4], "yes") << fonts[i];
      }
      // and the picture is cairo's: glyphs are placed to a fraction of a pixel apart (cairo
      // positions each glyph, the plain writer lets the font's widths do it), so the two are
      // compared in blocks of 8 x 8 pixels, where a word out of place or missing still shows.
      ASSERT_EQ(
          std::system(("pdftoppm -r 100 -png -singlefile '" + file + "' '" + file + "' && " +
                       "pdftoppm -r 100 -png -singlefile '" + reference + "' '" + reference + "'")
                          .c_str()),
          0);
      const auto a = testing::ReadPng(file + ".png", &error);
      const auto b = testing::ReadPng(reference + ".png", &error);
      ASSERT_TRUE(a && b) << error;
      EXPECT_LE(BlockDifference(*a, *b), 40) << file;
    }
  }
}

TEST(KneeboardPlainPdf, AFontFileThatIsNoFontIsRefusedWithAReason) {
  const testing::Bytes font =
      testing::ReadBytes("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
  ASSERT_GT(font.size(), 1000u);
  testing::Bytes cut(font.begin(), font.begin() + 600);
  testing::Bytes scrambled = font;
  for (std::size_t i = 12; i < 400; ++i) scrambled[i] = static_cast<std::uint8_t>(i * 37);
  for (const testing::Bytes& bad : {testing::Bytes(), cut, scrambled}) {
    std::string error;
    EXPECT_EQ(platform::NewPlainPdfPage({100, 100, "t"}, {bad, font}, error), nullptr);
    EXPECT_NE(error.find("regular face"), std::string::npos) << error;
  }
}

// The command line.
TEST(KneeboardCommandLine, WritesNameKneeboardPdfOrTheFileOfO) {
  const ws_::Worksheet ws = ClimbAndShortfall();
  {
    testing::BatchRun run;
    run.WithWorksheet("TRIP", ws).Run({"--kneeboard", "trip"});
    ASSERT_EQ(run.status, 0) << run.err.str();
    EXPECT_EQ(run.err.str() + run.out.str(), "");
    const testing::Bytes pdf = testing::ReadBytes(run.dir / "TRIP-kneeboard.pdf");
    ASSERT_GT(pdf.size(), 1000u);
    EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 5), "%PDF-");
  }
  {
    // Without --reserve, the reserve remembered by the window.
    testing::BatchRun run;
    const std::string cfg = "kneeboard.reserve=45\n";
    testing::WriteBytes(run.dir / "korvel.cfg", testing::Bytes(cfg.begin(), cfg.end()));
    run.WithWorksheet("TRIP", ws).Run({"--kneeboard", "trip", "-o", "k.pdf"});
    ASSERT_EQ(run.status, 0) << run.err.str();
    EXPECT_NE(PdfText(run.dir / "k.pdf").find("Reserve 45 min"), std::string::npos);
  }
  {
    // -o - is standard output, and nothing is written beside the worksheet.
    testing::BatchRun run;
    run.WithWorksheet("TRIP", ws)
        .Run({"--kneeboard=TRIP", "--paper", "letter", "--reserve=45", "-o", "-"});
    ASSERT_EQ(run.status, 0) << run.err.str();
    EXPECT_EQ(run.out.str().substr(0, 5), "%PDF-");
    EXPECT_FALSE(std::filesystem::exists(run.dir / "TRIP-kneeboard.pdf"));
    const std::string file = TempPath("stdout.pdf");
    const std::string pdf = run.out.str();
    testing::WriteBytes(file, testing::Bytes(pdf.begin(), pdf.end()));
    EXPECT_NE(Output("pdfinfo '" + file + "'").find("Page size:       792 x 612 pts"),
              std::string::npos);
    EXPECT_NE(Output("pdftotext '" + file + "' -").find("Reserve 45 min"), std::string::npos);
  }
}

TEST(KneeboardCommandLine, WrongWordsAreUsageErrors) {
  // clang-format off
  const std::vector<std::vector<std::string>> cases = {
      {"--kneeboard", "TRIP", "--paper", "a3"},
      {"--kneeboard", "TRIP", "--reserve", "-5"},
      {"--kneeboard", "TRIP", "--reserve", "601"},
      {"--kneeboard", "TRIP", "--reserve", "30.5"},
      {"--kneeboard", "TRIP", "--prn", "x.prn"},
      {"--csv", "TRIP", "--paper", "a4"},
      {"--print", "TRIP", "--reserve", "45"},
      {"--paper", "a4"},
      {"--kneeboard", "TRIP", "--check", "TRIP"},
  };
  // clang-format on
  for (const auto& args : cases) {
    const app::CommandLine command = app::ParseCommandLine(args);
    EXPECT_NE(command.error, "") << args[0] << " " << args[1];
  }
  const app::CommandLine good =
      app::ParseCommandLine(std::vector<std::string>{"--kneeboard", "T", "--reserve", "600"});
  EXPECT_EQ(good.error, "");
  EXPECT_EQ(good.reserveMinutes, 600);
  EXPECT_EQ(good.mode, app::Mode::kKneeboard);
}

// The window: a right click alone on the Print box.
void RightClickOnPrint(testing::ScriptedHost& host) {
  host.Move(testing::ScriptedHost::CellX(75), testing::ScriptedHost::CellY(37))
      .Wait(0.02)
      .Buttons(false, true)
      .Wait(0.05)
      .Buttons(false, false)
      .Wait(0.2);
}

void RunUntilQuit(testing::LiveProgram& live) {
  live.host.Wait(0.1);
  live.host.ClickBoth(testing::ScriptedHost::CellX(75), testing::ScriptedHost::CellY(57));
  interaction::MainLoop(live.p.display, live.p.files, live.p.printer, live.p.ws, live.p.settings);
}

TEST(KneeboardWindow, RightClickOnPrintAsksTheReserveAndWritesTheLogBesideTheWorksheet) {
  // Given a worksheet loaded as TRIP, and a right click on Print with the reserve offered
  // as 30 and retyped as 45,
  testing::LiveProgram live;
  live.p.ws = ClimbAndShortfall();
  live.p.ws.CurrentFileName = "TRIP";
  RightClickOnPrint(live.host);
  live.host.Key("\b").Key("\b").Type("45").Key("\r").Wait(3);
  // When the loop runs,
  RunUntilQuit(live);
  // Then TRIP-kneeboard.pdf is the A5 log with that reserve, the screen was not printed,
  const std::string text = PdfText(live.t.dir / "TRIP-kneeboard.pdf");
  EXPECT_NE(text.find("Reserve 45 min = 6.4 gal at 8.5 gal/h"), std::string::npos) << text;
  EXPECT_NE(text.find("Leg 3 (Highway 40 bridge to Cedar Falls (CDF)): fuel remaining -2.9 gal "
                      "is below zero"),
            std::string::npos)
      << text;
  EXPECT_TRUE(live.t.printer.jobs.empty());
  // And the reserve is remembered for the next run.
  EXPECT_EQ(files::RememberedReserveMinutes(files::ReadSettingsFile(live.t.files)), 45);
}

TEST(KneeboardWindow, EscapeAtTheReserveMakesNothingAndTwoButtonsStillPrintTheScreen) {
  {
    // An unsaved worksheet: Escape at the prompt writes no kneeboard.pdf.
    testing::LiveProgram live;
    RightClickOnPrint(live.host);
    live.host.Key("\x1b").Wait(0.5);
    RunUntilQuit(live);
    EXPECT_FALSE(std::filesystem::exists(live.t.dir / "kneeboard.pdf"));
    EXPECT_FALSE(std::filesystem::exists(live.t.dir / "korvel.cfg"));
  }
  {
    // Enter takes the reserve offered; the log of an unsaved worksheet is kneeboard.pdf.
    testing::LiveProgram live;
    RightClickOnPrint(live.host);
    live.host.Key("\r").Wait(3);
    RunUntilQuit(live);
    EXPECT_NE(PdfText(live.t.dir / "kneeboard.pdf").find("Reserve 30 min"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(live.t.dir / "korvel.cfg"));
  }
  {
    // The right button, then the left with it: the press is the screen's print, as before.
    testing::LiveProgram live;
    live.host.Move(testing::ScriptedHost::CellX(75), testing::ScriptedHost::CellY(37))
        .Wait(0.02)
        .Buttons(false, true)
        .Wait(0.03)
        .Buttons(true, true)
        .Wait(0.05)
        .Buttons(false, false)
        .Wait(0.5);
    RunUntilQuit(live);
    EXPECT_EQ(live.t.printer.jobs.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(live.t.dir / "kneeboard.pdf"));
  }
}

}  // namespace
}  // namespace korvel
