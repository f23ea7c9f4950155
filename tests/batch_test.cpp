// The batch modes run in the test process over a temporary directory, without any display:
// the print against the golden job, the CSV log, the warnings, and the failures.
#include "app/batch.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>

#include "app/command_line.h"
#include "app/log_csv.h"
#include "app/startup.h"
#include "files/worksheet_files.h"
#include "platform/batch_files.h"
#include "platform/cp437.h"
#include "platform/job_pdf.h"
#include "platform/printer.h"
#include "presentation/cell_display.h"
#include "presentation/plan_check.h"
#include "tests/batch_run.h"
#include "tests/files_test_support.h"
#include "tests/screen_setup.h"
#include "tests/support/print_job_compare.h"
#include "tests/support/test_program.h"
#include "worksheet/calculations.h"
#include "worksheet/model.h"
#include "worksheet/totals.h"

namespace korvel {
namespace {

using testing::Bytes;

using testing::BatchDataDirectory;
using testing::BatchRun;

// The sample worksheet of the golden screen: names, the four legs and fuel of
// FillSampleWorksheet, as the Save box writes it.
TEST(BatchFixture, SampleFilesHoldTheGoldenWorksheet) {
  testing::TestProgram t("batch-fixture");
  ASSERT_TRUE(testing::PrepareWorksheetScreen(t.p()));
  testing::FillSampleWorksheet(t.p());
  const Bytes cp = files::EncodeMemoryImage(files::NameData(t.p().ws));
  const Bytes nvg = files::EncodeMemoryImage(files::GridData(t.p().ws));
  if (!std::filesystem::exists(BatchDataDirectory() / "SAMPLE.cp")) {
    testing::WriteBytes(BatchDataDirectory() / "SAMPLE.cp", cp);
    testing::WriteBytes(BatchDataDirectory() / "SAMPLE.nvg", nvg);
    FAIL() << "no sample worksheet; wrote it to " << BatchDataDirectory();
  }
  EXPECT_EQ(testing::ReadBytes(BatchDataDirectory() / "SAMPLE.cp"), cp);
  EXPECT_EQ(testing::ReadBytes(BatchDataDirectory() / "SAMPLE.nvg"), nvg);
}

TEST(BatchPrint, SampleIsTheGoldenJobWithTitleAndStatus) {
  // Given the sample worksheet and the C172 in actyp.nav,
  BatchRun run;
  run.WithSample().Run({"--print", "sample", "-o", "log.pdf", "--prn", "log.prn"});
  // When it is printed without a window,
  ASSERT_EQ(run.status, 0) << run.err.str();
  EXPECT_EQ(run.err.str(), "");
  const Bytes job = testing::ReadBytes(run.dir / "log.prn");
  // Then it is the golden job of the same worksheet typed in, with the title band and the
  // status texts that the window shows at a click on Print ("Print" and the file name),
  // apart from leg 3's TAS, which a fresh load works out again from the CAS,
  const Bytes golden =
      testing::ReadBytes(testing::TestSourceDirectory() / "golden" / "worksheet_filled.prn");
  EXPECT_EQ(testing::CheckSampleLoadedPrint(golden, job), "");
  // And the PDF is that job's page, the bytes the window's printer writes.
  EXPECT_EQ(testing::ReadBytes(run.dir / "log.pdf"), platform::RenderJobAsPdf(job));
  // And the worksheet, the type file and the directory are as they were.
  EXPECT_EQ(testing::ReadBytes(run.dir / "SAMPLE.nvg"),
            testing::ReadBytes(BatchDataDirectory() / "SAMPLE.nvg"));
  EXPECT_FALSE(std::filesystem::exists(run.dir / "lpt1.prn"));
}

TEST(BatchCsv, SampleIsTheLogAsTheWorksheetShowsItInPlainNumbers) {
  // Given the sample worksheet, When its log is asked for as CSV,
  BatchRun run;
  run.WithSample().Run({"--csv", "SAMPLE"});
  ASSERT_EQ(run.status, 0) << run.err.str();
  EXPECT_EQ(run.err.str(), "");
  // Then the header names every column with its unit, and each leg's row holds the figures
  // the screen shows (leg 3's TAS as a fresh load works it out), as plain numbers: 50°F is
  // 50, fuel remaining "-0.3 **" is -0.3, and the time 0:09 is also 9 minutes.
  const std::string expected =
      "WORKSHEET,LEG,FROM,TO,IND ALT [ft],WIND DIR [deg true],WIND VEL [kt],TEMP [degF],"
      "TAS [kt],TC [deg true],WCA [deg],TH [deg true],MAG VAR [deg],MH [deg magnetic],"
      "MAG DEV [deg],HDG [deg compass],LEG DIST [nm],DIST REM [nm],EST GS [kt],ETE [h:mm],"
      "ETE [min],FUEL [gal],FUEL REM [gal],PRES ALT [ft],DENS ALT [ft],CAS [kt],ALT SET [inHg],"
      "FUEL FLOW [gal/h],FUEL ON BOARD [gal],NOTE\r\n"
      "SAMPLE,1,/1200,Lake Ridge,5500,270,15,50,78,85,-1,84,3,87,-2,85,10,111,85,0:09,9,2.4,7.6,"
      "5500,6190,74,29.92,,,\r\n"
      "SAMPLE,2,Lake Ridge,Highway 40 bridge,5500,270,15,48,112,110,3,113,3,116,1,117,31,80,126,"
      "0:15,15,2.1,5.5,5500,6061,102,29.92,,,\r\n"
      "SAMPLE,3,Highway 40 bridge,Millbrook VOR,5500,280,20,46,111,60,-7,53,3,56,0,56,42,38,126,"
      "0:20,20,2.8,2.7,5500,5931,102,29.92,,,\r\n"
      "SAMPLE,4,Millbrook VOR,Cedar Falls (CDF),4500,290,12,52,110,15,-6,9,4,13,-1,12,38,0,108,"
      "0:21,21,3.0,-0.3,4500,5089,102,29.92,,,\r\n"
      // A leg with nothing typed into it has its check points and no figures at all.
      "SAMPLE,5,Cedar Falls (CDF),,,,,,,,,,,,,,,,,,,,,,,,,,,\r\n";
  const std::string csv = run.out.str();
  EXPECT_EQ(csv.substr(0, expected.size()), expected);
  // The totals row: total distance, time and the fuel the four legs use (2.4 + 2.1 + 2.8 +
  // 3.0), and in columns of their own the fuel flow and the fuel on board.
  const std::string last = "SAMPLE,TOTAL,,,,,,,,,,,,,,,121,,,1:04,64,10.3,,,,,,8.5,10.0,\r\n";
  ASSERT_GE(csv.size(), last.size());
  EXPECT_EQ(csv.substr(csv.size() - last.size()), last);
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 13);
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\r'), 13);
}

TEST(BatchCsv, SeveralWorksheetsShareOneHeaderAndTheBomIsAskedFor) {
  BatchRun run;
  run.WithSample();
  std::filesystem::create_directory(run.dir / "trips");
  for (const char* f : {"SAMPLE.cp", "SAMPLE.nvg"}) {
    std::filesystem::copy_file(BatchDataDirectory() / f, run.dir / "trips" / f);
  }
  run.Run({"--csv", "sample", "trips/SAMPLE.nvg", "--bom"});
  ASSERT_EQ(run.status, 0) << run.err.str();
  const std::string csv = run.out.str();
  EXPECT_EQ(csv.rfind("\xEF\xBB\xBFWORKSHEET,LEG,", 0), 0u);
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 2 * 12);
  EXPECT_NE(csv.find("\r\nSAMPLE,TOTAL,"), std::string::npos);
  EXPECT_NE(csv.find("\r\ntrips/SAMPLE,TOTAL,"), std::string::npos);
}

TEST(BatchCsv, NamesAreQuotedWhenTheyMustBeAndWrittenInUtf8) {
  // Given check point names with a comma, a double quote and code page 437 letters,
  worksheet::Worksheet ws;
  worksheet::SetInitialCells(ws);
  ws.SetName(1, "Caf\x82, \"the\" field");  // 0x82 is e acute
  ws.SetName(2, "Lac L\x82man \xF8");       // 0xF8 is the degree sign
  BatchRun run;
  run.WithWorksheet("NAMES", ws).Run({"--csv", "names"});
  ASSERT_EQ(run.status, 0) << run.err.str();
  // Then the first is quoted with its quotes doubled, and both are UTF-8 without padding.
  const std::string csv = run.out.str();
  const std::string row1 = "NAMES,1,\"Caf\u00E9, \"\"the\"\" field\",Lac L\u00E9man \u00B0,";
  EXPECT_NE(csv.find("\r\n" + row1), std::string::npos) << csv.substr(0, 300);
  EXPECT_NE(csv.find("\r\nNAMES,2,Lac L\u00E9man \u00B0,,"), std::string::npos);
}

// Leg 1 of 20 nm on course 090 at TAS 100 (sea level, so the CAS is the TAS) in the wind
// from `windDir` at `windVel`, with 8 gal/h and 40 gal on board.
worksheet::Worksheet LegOnCourse090(float windDir, float windVel) {
  worksheet::Worksheet ws;
  worksheet::SetInitialCells(ws);
  ws.Cell(worksheet::kTemp, 1) = 59;
  ws.Cell(worksheet::kWindDir, 1) = windDir;
  ws.Cell(worksheet::kWindVel, 1) = windVel;
  ws.Cell(worksheet::kTc, 1) = 90;
  ws.Cell(worksheet::kCas, 1) = 100;
  ws.Cell(worksheet::kLegDist, 1) = 20;
  ws.Cell(worksheet::kFuel, 0) = 8;
  ws.Cell(worksheet::kFuelRem, 0) = 40;
  return ws;
}

TEST(BatchCsv, FuelRemainingOfMinus100OrLessKeepsItsMinus) {
  // Given a leg into a 99 kt head wind at TAS 100 (sea level, so the CAS is the TAS): 20 nm at
  // 1 kt take 20 hours, 160 gal at 8 gal/h from the 20 on board, which leaves -140.0 gal,
  worksheet::Worksheet ws = LegOnCourse090(90, 99);
  ws.Cell(worksheet::kFuelRem, 0) = 20;
  BatchRun run;
  run.WithWorksheet("HEADWIND", ws).Run({"--csv", "HEADWIND"});
  ASSERT_EQ(run.status, 0) << run.err.str();
  // When its log is written as CSV, Then leg 1's fuel remaining is -140.0, although the
  // screen's five-character field shows "140.0 **"; the fuel used is 160.0 and the 20 hours
  // are 1200 minutes.
  const std::string csv = run.out.str();
  const std::string row1 =
      "\r\nHEADWIND,1,,,0,90,99,59,100,90,0,90,0,90,0,90,20,0,1,20:00,1200,160.0,-140.0,0,0,100,"
      "29.92,,,\r\n";
  EXPECT_NE(csv.find(row1), std::string::npos) << csv.substr(0, 800);
}

// The fields of the first line of `csv`, none of them quoted.
std::vector<std::string> Fields(const std::string& csv) {
  std::vector<std::string> fields;
  std::stringstream line(csv.substr(0, csv.find("\r\n")));
  for (std::string f; std::getline(line, f, ',');) fields.push_back(f);
  if (!csv.empty() && csv[csv.find("\r\n") - 1] == ',') fields.emplace_back();
  return fields;
}

TEST(BatchCsv, AltitudesBelowTheDatumKeepTheirSignOnScreenAndInTheLog) {
  // Given a cold day with a high altimeter setting: 3,000 ft indicated at -4 F and 30.50 in
  // gives a pressure altitude of 2,420 ft and, worked by hand in the standard atmosphere
  // (pressure ratio 0.91559, density ratio 0.91559 x 288.15 / 253.15 = 1.04218), a density
  // altitude of (1 - 1.04218^0.235) x 145442 = -1,419 ft,
  worksheet::Worksheet ws;
  worksheet::SetInitialCells(ws);
  ws.Cell(worksheet::kIndAlt, 1) = 3000;
  ws.Cell(worksheet::kTemp, 1) = -4;
  ws.Cell(worksheet::kAltSet, 1) = 30.5f;
  ws.Cell(worksheet::kCas, 1) = 100;
  BatchRun run;
  run.WithWorksheet("COLD", ws).Run({"--csv", "COLD"});
  ASSERT_EQ(run.status, 0) << run.err.str();
  // When the log is written, Then PRES ALT and DENS ALT are the leg's figures with their sign
  const std::string csv = run.out.str();
  const std::size_t start = csv.find("\r\nCOLD,1,");
  ASSERT_NE(start, std::string::npos) << csv;
  std::vector<std::string> fields;
  std::stringstream line(csv.substr(start + 2, csv.find("\r\n", start + 2) - start - 2));
  for (std::string f; std::getline(line, f, ',');) fields.push_back(f);
  ASSERT_GT(fields.size(), 25u);
  EXPECT_EQ(fields[23], "2420");  // PRES ALT [ft]
  EXPECT_NEAR(std::stoi(fields[24]), -1419, 3);
  // and the screen's text is the same figure, minus sign and all.
  worksheet::NoCellChanges none;
  worksheet::RecalcAll(none, ws);
  EXPECT_EQ(presentation::CellText(ws, worksheet::kDensAlt, 1), fields[24]);
}

TEST(WindAgainstTas, HeadTailAndCrossWindsAroundTheTasOnScreenAndInTheLog) {
  // Given a 20 nm leg on course 090 at TAS 100 (sea level, so the CAS is the TAS) and
  // 8 gal/h, with a head, tail or cross wind just below, at and just above the TAS,
  struct Case {
    const char* what;
    float windDir, windVel;
    bool flyable;
    const char *wca, *th, *gs, *ete;  // the CSV's plain figures
  };
  // clang-format off
  const Case cases[] = {
      {"head, below",  90,  99, true,  "0",  "90",  "1",   "20:00"},
      {"head, at",     90, 100, false, "",   "",    "0",   "0:00"},
      {"head, above",  90, 101, false, "",   "",    "0",   "0:00"},
      {"tail, below", 270,  99, true,  "0",  "90",  "199", "0:06"},
      {"tail, at",    270, 100, true,  "0",  "90",  "200", "0:06"},
      {"tail, above", 270, 101, true,  "0",  "90",  "201", "0:06"},
      // From the right: asin(0.99) = 81.9 degrees, and sqrt(100^2 - 99^2) = 14 kt along.
      {"cross, below", 180,  99, true,  "82", "172", "14",  "1:26"},
      {"cross, at",    180, 100, false, "",   "",    "0",   "0:00"},
      {"cross, above", 180, 101, false, "",   "",    "0",   "0:00"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    worksheet::Worksheet ws = LegOnCourse090(c.windDir, c.windVel);
    worksheet::NoCellChanges none;
    worksheet::RecalcAll(none, ws);
    // When the worksheet works the leg out, Then it is marked as one that cannot be flown
    // exactly when the wind leaves nothing along the course or across it
    EXPECT_EQ(ws.CannotBeFlown(1), !c.flyable);
    // and the screen (and so the print) shows no heading for it and its GS 0 with the mark,
    using presentation::CellText;
    const std::string heading = c.flyable ? c.th : "---";
    EXPECT_EQ(CellText(ws, worksheet::kTh, 1), heading);
    EXPECT_EQ(CellText(ws, worksheet::kMh, 1), heading);
    EXPECT_EQ(CellText(ws, worksheet::kHdg, 1), heading);
    EXPECT_EQ(CellText(ws, worksheet::kWca, 1), c.flyable ? c.wca : "---");
    EXPECT_EQ(CellText(ws, worksheet::kEstGs, 1), std::string(c.gs) + (c.flyable ? "" : "**"));
    EXPECT_EQ(CellText(ws, worksheet::kEte, 1), c.ete);
    // and the CSV leaves its correction and headings empty and says why in NOTE.
    const std::vector<std::string> head = Fields(app::LogCsvHeader(false, ws.units));
    const std::vector<std::string> row = Fields(app::LogCsvRows(ws, "WIND"));
    const auto field = [&](const std::string& name) {
      for (std::size_t i = 0; i < head.size(); ++i)
        if (head[i] == name || head[i].starts_with(name + " [")) return row.at(i);
      ADD_FAILURE() << "no column " << name;
      return std::string();
    };
    EXPECT_EQ(field("WCA"), c.wca);
    EXPECT_EQ(field("TH"), c.th);
    EXPECT_EQ(field("MH"), c.flyable ? std::string(c.th) : "");
    EXPECT_EQ(field("HDG"), c.flyable ? std::string(c.th) : "");
    EXPECT_EQ(field("EST GS"), c.gs);
    EXPECT_EQ(field("ETE"), c.ete);
    EXPECT_EQ(field("NOTE"), c.flyable ? "" : "wind exceeds TAS");
  }
}

TEST(WindAgainstTas, ALoadWithCalcOffMarksNoLegUntilCalcIsOn) {
  // Given a saved worksheet whose leg 1 flies into a wind stronger than its TAS
  BatchRun run;
  run.WithWorksheet("WINDY", LegOnCourse090(90, 150));
  // When it is loaded into a session with Calc off, over a worksheet that marked leg 1
  worksheet::Worksheet ws;
  worksheet::SetInitialCells(ws);
  ws.WindExceedsTas[1] = true;
  ws.CalcMode = 0;
  ASSERT_EQ(files::ReadNamedWorksheet(run.files, ws, "WINDY"), files::LoadResult::kLoaded);
  // Then no leg is marked: the mark is the calculation's finding, and nothing was worked out
  EXPECT_FALSE(ws.CannotBeFlown(1));
  // And Calc on finds it
  ws.CalcMode = -1;
  worksheet::NoCellChanges none;
  worksheet::RecalcAll(none, ws);
  EXPECT_TRUE(ws.CannotBeFlown(1));
}

TEST(BatchCsv, Cp437HasOneCharacterForEveryCode) {
  // Every code gives one character; the letters the keyboard can type agree with the
  // keyboard's own table (checked for a few), and plain ASCII is itself.
  EXPECT_EQ(platform::Utf8FromCp437Text("AZaz09 ,"), "AZaz09 ,");
  EXPECT_EQ(platform::Utf8FromCp437Text("\x80\x81\x9C\xAB\xE1\xE6\xF8\xFD"),
            "\u00C7\u00FC\u00A3\u00BD\u00DF\u00B5\u00B0\u00B2");
  EXPECT_EQ(platform::Utf8FromCp437Text(std::string_view("\x00\x01\x7F\xDB", 4)),
            " \u263A\u2302\u2588");
}

// Leg 1 of a worksheet that --check reads, flown at sea level (so the CAS typed is the TAS).
struct CheckCase {
  const char* what;
  float temp, windDir, windVel, tc, tas, dist, altSet;
  float fuelFlow, fuelOnBoard;
  std::vector<std::string> warnings;
};

// The worksheet of a CheckCase, in the files' units.
worksheet::Worksheet CheckedLeg(const CheckCase& c) {
  worksheet::Worksheet ws;
  worksheet::SetInitialCells(ws);
  ws.SetName(1, "Home");
  ws.SetName(2, "Away");
  ws.Cell(worksheet::kTemp, 1) = c.temp;
  ws.Cell(worksheet::kWindDir, 1) = c.windDir;
  ws.Cell(worksheet::kWindVel, 1) = c.windVel;
  ws.Cell(worksheet::kTc, 1) = c.tc;
  ws.Cell(worksheet::kCas, 1) = c.tas;  // a fresh load works the TAS out from the CAS
  ws.Cell(worksheet::kLegDist, 1) = c.dist;
  ws.Cell(worksheet::kAltSet, 1) = c.altSet;
  ws.Cell(worksheet::kFuel, 0) = c.fuelFlow;
  ws.Cell(worksheet::kFuelRem, 0) = c.fuelOnBoard;
  return ws;
}

// Each case's worksheet checked with `args`: the warnings are the expected lines, and the
// status says whether there are any.
void ExpectWarnings(std::span<const CheckCase> cases, const std::vector<std::string>& args) {
  for (const CheckCase& c : cases) {
    BatchRun run;
    run.WithWorksheet("LEG", CheckedLeg(c)).Run(args);
    std::string expected;
    for (const auto& w : c.warnings) expected += w + "\n";
    EXPECT_EQ(run.out.str(), expected) << c.what;
    EXPECT_EQ(run.status, c.warnings.empty() ? 0 : 1) << c.what << ": " << run.err.str();
    EXPECT_EQ(run.err.str(), "") << c.what;
  }
}

TEST(BatchCheck, EachKindOfMistakeIsOneLineWithItsLeg) {
  // clang-format off
  const CheckCase cases[] = {
      {"a leg that can be flown", 59, 270, 10, 90, 100, 20, 29.92f, 8, 20, {}},
      {"a leg with nothing planned for fuel", 59, 270, 10, 90, 100, 20, 29.92f, 0, 0,
       {"Leg 1 (Home to Away): ETE 0:11 but no fuel for it (no fuel flow, GPH, is entered)"}},
      {"a head wind stronger than the airspeed", 59, 90, 120, 90, 100, 20, 29.92f, 8,
       20, {"Leg 1 (Home to Away): head wind of 120 kt is at or above the true airspeed of 100 kt"}},
      {"a head wind that stops the aircraft", 59, 90, 100, 90, 100, 20, 29.92f, 8, 20,
       {"Leg 1 (Home to Away): head wind of 100 kt is at or above the true airspeed of 100 kt"}},
      {"a quartering head wind that leaves nothing along the course", 59, 45, 120, 0, 100, 20,
       29.92f, 8, 20,
       {"Leg 1 (Home to Away): ground speed 0 kt: the wind stops the aircraft, the leg cannot be flown"}},
      {"a head wind that leaves 1 kt: 20 hours for 20 nm", 59, 90, 99, 90, 100, 20,
       29.92f, 8, 20, {"Leg 1 (Home to Away): ground speed 1 kt is below 30 kt",
                       "Leg 1 (Home to Away): fuel remaining -140.0 gal is below zero"}},
      {"a cross wind stronger than the airspeed", 59, 0, 110, 90, 100, 20, 29.92f, 8,
       20, {"Leg 1 (Home to Away): cross wind of 110 kt is at or above the true airspeed of 100 kt"}},
      {"a distance without an airspeed", 59, 270, 10, 90, 0, 20, 29.92f, 8, 20,
       {"Leg 1 (Home to Away): a distance of 20 nm but no airspeed (TAS or CAS)"}},
      {"an altimeter setting in hectopascals", 59, 270, 10, 90, 100, 20, 1013, 8, 20,
       {"Leg 1 (Home to Away): altimeter setting 23.00 is outside 27.50 to 31.50 inches of mercury (a "
        "setting in hectopascals has to be converted)"}},
      {"no altimeter setting", 59, 270, 10, 90, 100, 20, 0, 8, 20,
       {"Leg 1 (Home to Away): altimeter setting 0.00 is outside 27.50 to 31.50 inches of mercury"}},
      {"a temperature too hot", 150, 270, 10, 90, 100, 20, 29.92f, 8, 20,
       {"Leg 1 (Home to Away): temperature 150\u00B0F is outside -60 to 130\u00B0F"}},
      {"a temperature too cold", -61, 270, 10, 90, 100, 20, 29.92f, 8, 20,
       {"Leg 1 (Home to Away): temperature -61\u00B0F is outside -60 to 130\u00B0F"}},
      {"fuel that runs out", 59, 270, 10, 90, 100, 20, 29.92f, 8, 1,
       {"Leg 1 (Home to Away): fuel remaining -0.5 gal is below zero"}},
      {"fuel into the reserve", 59, 270, 10, 90, 100, 20, 29.92f, 8, 5,
       {"Leg 1 (Home to Away): fuel remaining 3.5 gal is less than 30 minutes at 8.0 gal/h, the day VFR "
        "reserve"}},
  };
  // clang-format on
  ExpectWarnings(cases, {"--check", "LEG"});
}

TEST(BatchCheck, InTheMetricUnitsTheFiguresAndRangesAreInThem) {
  // clang-format off
  const CheckCase cases[] = {
      {"an altimeter setting of nothing", 59, 270, 10, 90, 100, 20, 0, 8, 20,
       {"Leg 1 (Home to Away): altimeter setting 0 is outside 931 to 1067 hectopascals"}},
      {"1013 in the inches column: no pressure in hectopascals", 59, 270, 10, 90, 100, 20, 1013,
       8, 20, {"Leg 1 (Home to Away): altimeter setting --- is outside 931 to 1067 hectopascals"}},
      {"a temperature too hot", 150, 270, 10, 90, 100, 20, 29.92f, 8, 20,
       {"Leg 1 (Home to Away): temperature 66\u00B0C is outside -51 to 54\u00B0C"}},
      // 1 gal on board shows 3.8 L, the leg's 5.5 L are worked out at 30.3 L/h: 3.8 - 5.5
      {"fuel that runs out", 59, 270, 10, 90, 100, 20, 29.92f, 8, 1,
       {"Leg 1 (Home to Away): fuel remaining -1.7 L is below zero"}},
      {"fuel into the reserve", 59, 270, 10, 90, 100, 20, 29.92f, 8, 5,
       {"Leg 1 (Home to Away): fuel remaining 13.4 L is less than 30 minutes at 30.3 L/h, the day VFR "
        "reserve"}},
  };
  // clang-format on
  ExpectWarnings(cases, {"--check", "LEG", "--units", "metric"});
}

TEST(BatchJson, InTheMetricUnitsTheKeysAndTheUnitsNameThem) {
  // Given the sample worksheet as JSON in the metric units
  BatchRun run;
  run.WithSample().Run({"--json", "SAMPLE", "--units", "metric"});
  ASSERT_EQ(run.status, 0) << run.err.str();
  // Then each converted figure stands under a key that names its unit, and the units say so
  const std::string json = run.out.str();
  for (const char* part :
       {"\"fuel_flow_lph\":32.2,\"fuel_on_board_l\":37.9,", "\"temp_c\":9,",
        "\"alt_set_hpa\":1013,\"note\":null}", "\"fuel_l\":7.9,\"fuel_rem_l\":20.9,",
        "\"totals\":{\"leg_dist_nm\":121,\"ete\":\"1:04\","
        "\"ete_min\":64,\"fuel_l\":38.9}",
        "\"temp_c\":\"degC\"", "\"alt_set_hpa\":\"hPa\"",
        "\"fuel_flow_lph\":\"L/h\",\"fuel_on_board_l\":\"L\"}}"}) {
    EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
  }
  EXPECT_EQ(json.find("gal"), std::string::npos);
}

TEST(BatchCsv, InTheMetricUnitsTheHeaderNamesThemAndTheFiguresAreInThem) {
  // Given the sample worksheet, When its log is asked for in the metric units,
  BatchRun run;
  run.WithSample().Run({"--csv", "SAMPLE", "--units=metric"});
  ASSERT_EQ(run.status, 0) << run.err.str();
  // Then the converted columns name their unit, and the figures are those of the metric
  // worksheet: the QNH in hectopascals, whole degrees Celsius, litres and litres per hour
  const std::string csv = run.out.str();
  for (const char* name : {",TEMP [degC],", ",FUEL [L],FUEL REM [L],", ",ALT SET [hPa],",
                           ",FUEL FLOW [L/h],FUEL ON BOARD [L],NOTE\r\n"}) {
    EXPECT_NE(csv.find(name), std::string::npos) << name;
  }
  EXPECT_NE(csv.find("\r\nSAMPLE,2,Lake Ridge,Highway 40 bridge,5500,270,15,9,112,110,3,113,3,116,"
                     "1,117,31,80,126,0:15,15,7.9,20.9,5506,6081,102,1013,,,\r\n"),
            std::string::npos)
      << csv;
  const std::string last = ",121,,,1:04,64,38.9,,,,,,32.2,37.9,\r\n";
  ASSERT_GE(csv.size(), last.size());
  EXPECT_EQ(csv.substr(csv.size() - last.size()), last);
}

TEST(BatchCheck, EachLineNamesItsLegsCheckPointsAsFarAsTheyAreNamed) {
  // Given leg 2 with a variation no chart has, between check points named or not
  struct Case {
    const char* from;
    const char* to;
    const char* prefix;
  };
  const Case cases[] = {
      {"Lake Ridge", "Highway 40 bridge", "Leg 2 (Lake Ridge to Highway 40 bridge): "},
      {"Lake Ridge", "", "Leg 2 (from Lake Ridge): "},
      {"", "Highway 40 bridge", "Leg 2 (to Highway 40 bridge): "},
      {"", "", "Leg 2: "},
      // A name is the worksheet's own, in code page 437, and reads as UTF-8.
      {"  Z\x81rich  ", "Gen\x8Ave", "Leg 2 (Z\u00FCrich to Gen\u00E8ve): "},
  };
  for (const Case& c : cases) {
    worksheet::Worksheet ws;
    worksheet::SetInitialCells(ws);
    ws.SetName(2, c.from);
    ws.SetName(3, c.to);
    ws.Cell(worksheet::kMagVar, 2) = 90;
    // When it is checked, Then each line starts with the leg and the names it has (the
    // variation, and the leg's having figures but no distance)
    const std::vector<std::string> lines = presentation::PlanWarnings(ws);
    ASSERT_EQ(lines.size(), 2u) << c.prefix;
    for (const std::string& line : lines) EXPECT_TRUE(line.starts_with(c.prefix)) << line;
    EXPECT_EQ(lines[1].substr(std::string_view(c.prefix).size()),
              "magnetic variation 90\u00B0 is more than 30\u00B0 either way");
  }
}

TEST(BatchCheck, WhatTheAircraftOrThePlanCannotDo) {
  using worksheet::Worksheet;
  namespace w = worksheet;
  // A worksheet of flyable legs at sea level, 20 nm at CAS 100 and 8 gal/h, which the cases
  // below spoil one way each.
  auto legs = [](int count) {
    Worksheet ws;
    w::SetInitialCells(ws);
    ws.Cell(w::kFuel, 0) = 8;
    ws.Cell(w::kFuelRem, 0) = 40;
    for (int r = 1; r <= count; ++r) {
      ws.Cell(w::kTemp, r) = 59;
      ws.Cell(w::kCas, r) = 100;
      ws.Cell(w::kLegDist, r) = 20;
    }
    return ws;
  };
  struct Case {
    const char* what;
    std::function<void(Worksheet&)> spoil;
    const char* typeLine;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"a CAS no C152 flies",
       [](Worksheet& ws) { ws.Cell(w::kCas, 1) = 900; },
       " 1 \r\n",
       {"Leg 1: CAS 900 kt is above the C152's never-exceed speed of 149 kt"}},
      {"a C152 at 25,000 ft",
       [](Worksheet& ws) { ws.Cell(w::kIndAlt, 1) = 25000; },
       " 1 \r\n",
       {"Leg 1: altitude 25000 ft is above the C152's ceiling of 14700 ft"}},
      {"no aircraft type and 300 kt",
       [](Worksheet& ws) { ws.Cell(w::kCas, 1) = 300; },
       " 9 \r\n",
       {"Leg 1: CAS 300 kt is above a light aircraft's never-exceed speed of 250 kt"}},
      {"an empty leg between flown legs",
       [](Worksheet& ws) {
         ws.Cell(w::kTemp, 2) = ws.Cell(w::kCas, 2) = ws.Cell(w::kLegDist, 2) = 0;
       },
       " 2 \r\n",
       {"Leg 2: empty between flown legs 1 and 3"}},
      {"a course but no distance or speed",
       [](Worksheet& ws) {
         ws.Cell(w::kTemp, 3) = ws.Cell(w::kCas, 3) = ws.Cell(w::kLegDist, 3) = 0;
         ws.Cell(w::kTc, 3) = 90;
       },
       " 2 \r\n",
       {"Leg 3: figures but no distance: nothing is worked out for this leg"}},
      {"variation 90 and deviation 25",
       [](Worksheet& ws) {
         ws.Cell(w::kMagVar, 1) = 90;
         ws.Cell(w::kMagDev, 2) = -25;
       },
       " 2 \r\n",
       {"Leg 1: magnetic variation 90\u00B0 is more than 30\u00B0 either way",
        "Leg 2: compass deviation -25\u00B0 is more than 20\u00B0 either way"}},
      {"a climb leg with no aircraft type",
       [](Worksheet& ws) { ws.SetName(1, "/0"); },
       " 0 \r\n",
       {"Leg 1 (from /0): check point 1 marks a climb, but no aircraft type is chosen (the Type "
        "box): the climb is not worked out"}},
      {"a ground speed of 24 kt at WCA -76",
       [](Worksheet& ws) {
         ws.Cell(w::kWindDir, 1) = 270;
         ws.Cell(w::kWindVel, 1) = 97;
         ws.Cell(w::kFuelRem, 0) = 100;
       },
       " 2 \r\n",
       {"Leg 1: ground speed 24 kt is below 30 kt",
        "Leg 1: wind correction angle -76\u00B0 is more than 45\u00B0"}},
  };
  for (const Case& c : cases) {
    // Given the spoilt worksheet (three legs) and its aircraft type,
    Worksheet ws = legs(3);
    c.spoil(ws);
    // When it is checked, Then each warning is one line naming its leg.
    BatchRun run;
    run.WithWorksheet("LEGS", ws, c.typeLine).Run({"--check", "LEGS"});
    std::string expected;
    for (const auto& line : c.warnings) expected += line + "\n";
    EXPECT_EQ(run.out.str(), expected) << c.what;
    EXPECT_EQ(run.status, 1) << c.what << ": " << run.err.str();
  }
}

TEST(BatchCheck, AColdDayClimbReadFromTheTablesFirstRowIsNoted) {
  // Given an Arrow III climbing from a sea-level field to 3,000 ft at -4 F, with a high
  // altimeter setting (both density altitudes below sea level),
  worksheet::Worksheet ws;
  worksheet::SetInitialCells(ws);
  ws.SetName(1, "/0");
  ws.Cell(worksheet::kIndAlt, 1) = 3000;
  ws.Cell(worksheet::kTemp, 1) = -4;
  ws.Cell(worksheet::kAltSet, 1) = 30.5f;
  ws.Cell(worksheet::kFuel, 0) = 10;
  ws.Cell(worksheet::kFuelRem, 0) = 40;
  BatchRun run;
  run.WithWorksheet("COLD", ws, " 3 \r\n").Run({"--check", "COLD"});
  // Then the climb has figures, and the check says where they were read.
  EXPECT_NE(
      run.out.str().find("Leg 1 (from /0): the climb figures are those of the same climb from the "
                         "Arrow III table's first row (sea level): the field's density "
                         "altitude, -"),
      std::string::npos)
      << run.out.str();
}

TEST(BatchCheck, ClimbBeyondTheTablesAndTheSampleWorksheet) {
  // Given a climb from sea level in a C172 to 13,000 ft, past its table's 12,000 ft,
  worksheet::Worksheet ws;
  worksheet::SetInitialCells(ws);
  ws.SetName(1, "/0");
  ws.Cell(worksheet::kIndAlt, 1) = 13000;
  ws.Cell(worksheet::kTemp, 1) = 20;
  ws.Cell(worksheet::kCas, 1) = 100;
  ws.Cell(worksheet::kFuelRem, 0) = 40;
  BatchRun high;
  high.WithWorksheet("HIGH", ws).Run({"--check", "HIGH"});
  EXPECT_EQ(high.status, 1);
  EXPECT_EQ(
      high.out.str(),
      "Leg 1 (from /0): the climb to 13000 ft pressure altitude is beyond the C172 climb table, "
      "which ends at 12000 ft\n");
  // The same climb in a Seminole (--type 4), whose table goes to 17,000 ft, is fine;
  BatchRun seminole;
  seminole.WithWorksheet("HIGH", ws).Run({"--check", "HIGH", "--type", "4"});
  EXPECT_EQ(seminole.out.str(), "");
  EXPECT_EQ(seminole.status, 0);
  // And the sample worksheet runs into its reserve on leg 3 and out of fuel on leg 4.
  BatchRun sample;
  sample.WithSample().Run({"--check", "SAMPLE"});
  EXPECT_EQ(sample.status, 1);
  EXPECT_EQ(sample.out.str(),
            "Leg 3 (Highway 40 bridge to Millbrook VOR): fuel remaining 2.7 gal is less than "
            "30 minutes at 8.5 gal/h, the day VFR reserve\n"
            "Leg 4 (Millbrook VOR to Cedar Falls (CDF)): fuel remaining -0.3 gal is below zero\n");
}

TEST(BatchType, TypeOptionRecalculatesWithoutTouchingTheTypeFile) {
  // Given the sample with the C172 in actyp.nav,
  BatchRun c172, c152;
  c172.WithSample().Run({"--csv", "SAMPLE"});
  c152.WithSample().Run({"--csv", "SAMPLE", "--type", "1"});
  ASSERT_EQ(c172.status, 0);
  ASSERT_EQ(c152.status, 0);
  // When the C152 is asked for, Then the climb leg is worked out for it: its climb speed
  // (the CAS, field 26 of leg 1's row) is the C152's 64 kt instead of the C172's 74 kt,
  // and actyp.nav still holds the C172.
  const auto field = [](const std::string& csv, int row, int n) {
    std::size_t at = 0;
    for (int i = 0; i < row; ++i) at = csv.find("\r\n", at) + 2;
    for (int i = 1; i < n; ++i) at = csv.find(',', at) + 1;
    return csv.substr(at, csv.find_first_of(",\r", at) - at);
  };
  EXPECT_EQ(field(c172.out.str(), 1, 26), "74");
  EXPECT_EQ(field(c152.out.str(), 1, 26), "64");
  EXPECT_EQ(testing::ReadBytes(c152.dir / "actyp.nav"), (Bytes{32, 50, 32, 13, 10}));
}

TEST(BatchFailure, NotFoundBadFileAndUnwritableOutputAreOneLineAndStatusTwo) {
  // Only the grid file: Not Found, as the Load box says.
  BatchRun missing;
  missing.WithSample();
  std::filesystem::remove(missing.dir / "SAMPLE.cp");
  missing.Run({"--print", "SAMPLE"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err.str(),
            "korvel: worksheet SAMPLE: Not Found (SAMPLE.cp and SAMPLE.nvg "
            "are both needed in " +
                missing.dir.string() + ")\n");
  EXPECT_FALSE(std::filesystem::exists(missing.dir / "lpt1.pdf"));
  // A names file without the marker: Bad file.
  BatchRun bad;
  bad.WithSample();
  testing::WriteBytes(bad.dir / "SAMPLE.cp", Bytes(607, 32));
  bad.Run({"--csv", "SAMPLE"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out.str(), "");
  EXPECT_EQ(bad.err.str(),
            "korvel: worksheet SAMPLE: Bad file (SAMPLE.cp or SAMPLE.nvg cannot "
            "be read as a worksheet)\n");
  // The PDF into a directory that is not there, and the stream into one that is a file.
  BatchRun unwritable;
  unwritable.WithSample().Run({"--print", "SAMPLE", "-o", "no/such/dir/log.pdf"});
  EXPECT_EQ(unwritable.status, 2);
  EXPECT_EQ(unwritable.err.str(),
            "korvel: cannot write 'no/such/dir/log.pdf': No such file or directory\n");
  BatchRun prn;
  prn.WithSample().Run({"--print", "SAMPLE", "--prn", "SAMPLE.cp/log.prn"});
  EXPECT_EQ(prn.status, 2);
  EXPECT_EQ(prn.err.str(), "korvel: cannot write 'SAMPLE.cp/log.prn': Not a directory\n");
}

TEST(BatchFolderSyncs, AFolderThatCannotBeFlushedIsNamedAndTheOthersAreStillFlushed) {
  // Given outputs written into two folders, one of which is then gone,
  BatchRun run;
  const std::filesystem::path kept = run.dir / "kept", gone = run.dir / "gone";
  std::filesystem::create_directories(kept);
  std::filesystem::create_directories(gone);
  platform::FolderSyncs later;
  std::string reason;
  const Bytes data = {'%', 'P', 'D', 'F'};
  ASSERT_TRUE(platform::WriteOutputFile(run.files, "gone/a.pdf", data, reason, &later)) << reason;
  ASSERT_TRUE(platform::WriteOutputFile(run.files, "kept/a.pdf", data, reason, &later)) << reason;
  ASSERT_TRUE(platform::WriteOutputFile(run.files, "kept/b.pdf", data, reason, &later)) << reason;
  std::filesystem::remove_all(gone);
  // when the run flushes them, the gone one is named with the system's reason,
  std::string failed;
  EXPECT_FALSE(later.SyncAll(failed, reason));
  EXPECT_EQ(failed, gone.string());
  EXPECT_EQ(reason, "No such file or directory");
  // the written files are whole, and nothing is left to flush afterwards.
  EXPECT_EQ(testing::ReadBytes(kept / "b.pdf"), data);
  failed.clear();
  EXPECT_TRUE(later.SyncAll(failed, reason));
  EXPECT_EQ(failed, "");
}

TEST(BatchSeveral, PrintsMadeSideBySideAreEachTheSinglePrintAndTellTheirTroubleInOrder) {
  // Given a folder of eight copies of the sample, where the second is missing its grid file
  // and the PDF of the sixth cannot be written (a folder has its name),
  BatchRun run;
  run.WithSample();
  std::vector<std::string> args = {"--print"};
  for (int i = 1; i <= 8; ++i) {
    const std::string name = "W" + std::to_string(i);
    for (const char* ext : {".cp", ".nvg"}) {
      std::filesystem::copy_file(run.dir / (std::string("SAMPLE") + ext), run.dir / (name + ext));
    }
    args.push_back(name);
  }
  std::filesystem::remove(run.dir / "W2.nvg");
  std::filesystem::create_directory(run.dir / "W6.pdf");
  // when they are printed in one call,
  run.Run(args);
  const std::string err = run.err.str();
  // then the others are each what a print of that one alone writes (its name on the page),
  for (int i : {1, 3, 4, 5, 7, 8}) {
    const std::string name = "W" + std::to_string(i);
    BatchRun alone;
    alone.Run({"--print", (run.dir / (name + ".cp")).string(), "-o", "one.pdf"});
    ASSERT_EQ(alone.status, 0) << alone.err.str();
    EXPECT_EQ(testing::ReadBytes(run.dir / (name + ".pdf")),
              testing::ReadBytes(alone.dir / "one.pdf"))
        << name;
  }
  // and the two troubles are told in the worksheets' order, the run ending with status 2.
  EXPECT_EQ(run.status, 2);
  const auto notFound = err.find("korvel: worksheet W2: Not Found");
  const auto notWritten = err.find("korvel: cannot write 'W6.pdf': ");
  EXPECT_NE(notFound, std::string::npos) << err;
  EXPECT_NE(notWritten, std::string::npos) << err;
  EXPECT_LT(notFound, notWritten) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
}

TEST(BatchFailure, MissingFontsEndThePrintWithTheirMessageAndTheFiguresNeedNone) {
  // Given a directory without the font files and no installed ones,
  BatchRun run;
  run.WithSample();
  platform::DirectoryFileStore noFonts(run.dir, run.dir / "none");
  const auto runIn = [&](std::vector<std::string> args, platform::TextOut& out,
                         platform::TextOut& err) {
    app::CommandLine command = app::ParseCommandLine(args);
    if (auto early = app::PrepareCommandLine(command, out, err)) return *early;
    return app::RunBatch(command, noFonts, out, err);
  };
  // When the print runs, Then it ends with the font message and status 2, and writes nothing:
  EXPECT_EQ(runIn({"--print", "SAMPLE"}, run.out, run.err), 2);
  EXPECT_EQ(run.out.str(), "");
  EXPECT_FALSE(std::filesystem::exists(run.dir / "lpt1.pdf"));
  // the reason with the folders searched, then the text screen's message.
  EXPECT_EQ(run.err.str().rfind("korvel: HELVE.FON: not found (folders searched: ", 0), 0u)
      << run.err.str();
  EXPECT_NE(run.err.str().find("\nA font file is missing: HELVE.FON\n"), std::string::npos)
      << run.err.str();
  // But the CSV and the plan check draw nothing, so they give what they give with the fonts.
  for (const char* mode : {"--csv", "--check"}) {
    SCOPED_TRACE(mode);
    BatchRun withFonts;
    withFonts.WithSample().Run({mode, "SAMPLE"});
    platform::TextOut out, err;
    EXPECT_EQ(runIn({mode, "SAMPLE"}, out, err), withFonts.status);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(out.str(), withFonts.out.str());
  }
}

// What a file holds, as text; empty when it is not there.
std::string FileText(const std::filesystem::path& path) {
  if (!std::filesystem::exists(path)) return {};
  const Bytes b = testing::ReadBytes(path);
  return {b.begin(), b.end()};
}

TEST(BatchSeveral, EachWorksheetOfOneStartIsWhatItIsAlone) {
  // Given the sample and a second worksheet with a climb from check point 1 (a leg that the
  // sample's figures would change if anything of it were left over),
  worksheet::Worksheet climb;
  worksheet::SetInitialCells(climb);
  climb.SetName(1, "/Home");
  climb.Cell(worksheet::kIndAlt, 1) = 7500;
  climb.Cell(worksheet::kTemp, 1) = 40;
  climb.Cell(worksheet::kCas, 1) = 95;
  climb.Cell(worksheet::kTc, 1) = 200;
  climb.Cell(worksheet::kLegDist, 1) = 35;
  climb.Cell(worksheet::kFuel, 0) = 9;
  climb.Cell(worksheet::kFuelRem, 0) = 30;
  BatchRun fixture;
  fixture.WithWorksheet("CLIMB", climb).WithSample();
  const auto runBatch = [&](std::vector<std::string> args) {
    platform::TextOut out;
    app::CommandLine command = app::ParseCommandLine(args);
    int status = app::PrepareCommandLine(command, out, fixture.err).value_or(-1);
    if (status == -1) status = app::RunBatch(command, fixture.files, out, fixture.err);
    return std::make_pair(status, out.str());
  };
  const auto lines = [](const std::string& text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) v.push_back(line + "\n");
    return v;
  };
  for (const char* mode : {"--print", "--csv", "--json", "--check"}) {
    SCOPED_TRACE(mode);
    const bool print = std::string(mode) == "--print";
    // What each gives alone, one start each (a print to lpt1.pdf),
    std::map<std::string, std::pair<int, std::string>> alone;
    for (const char* name : {"SAMPLE", "CLIMB"}) {
      alone[name] = runBatch({mode, name});
      if (print) alone[name].second = FileText(fixture.dir / "lpt1.pdf");
    }
    EXPECT_NE(alone["SAMPLE"].second, alone["CLIMB"].second);
    // When both run in one call, in either order, Then each is what it was alone: its own
    // NAME.pdf, its rows after the one header, its object, its warnings under its name.
    for (const auto& order : {std::vector<std::string>{"SAMPLE", "CLIMB"},
                              std::vector<std::string>{"CLIMB", "SAMPLE"}}) {
      SCOPED_TRACE(order[0]);
      const auto [status, out] = runBatch({mode, order[0], order[1]});
      EXPECT_EQ(status, std::max(alone[order[0]].first, alone[order[1]].first));
      std::string expected;
      for (const std::string& name : order) {
        std::vector<std::string> own = lines(alone[name].second);
        if (std::string(mode) == "--csv" && name != order[0]) own.erase(own.begin());
        for (const std::string& line : own) {
          expected += (std::string(mode) == "--check" ? name + ": " : "") + line;
        }
        // (compared whole, but not printed: a PDF is no message)
        if (print) {
          EXPECT_TRUE(FileText(fixture.dir / (name + ".pdf")) == alone[name].second);
        }
      }
      if (!print) {
        EXPECT_EQ(out, expected);
      }
    }
  }
  EXPECT_EQ(fixture.err.str(), "");
}

// The window started with a worksheet name, under the scripted host: the worksheet is there
// after the introduction, and a click on Print sends what --print writes.
TEST(WindowWithName, LoadsAfterTheIntroductionAndPrintsWhatTheBatchPrints) {
  using testing::ScriptedHost;
  for (const char* name : {"SAMPLE", "NOPE"}) {
    // Given the sample worksheet in the directory, and Korvel started with `name`,
    testing::TestProgram t("window-name");
    for (const char* f : {"SAMPLE.cp", "SAMPLE.nvg"}) {
      std::filesystem::copy_file(BatchDataDirectory() / f, t.dir / f);
    }
    testing::WriteBytes(t.dir / "actyp.nav", Bytes{32, 50, 32, 13, 10});
    const int boxX = ScriptedHost::CellX(75);
    t.host.Wait(6).Key(" ").Wait(8);  // the introduction, then the load (and its message)
    // When the pilot clicks Print and quits,
    t.host.Move(boxX, ScriptedHost::CellY(37)).Wait(0.2).Click(boxX, ScriptedHost::CellY(37));
    t.host.Wait(1).ClickBoth(boxX, ScriptedHost::CellY(57)).Wait(1).Key(" ");
    EXPECT_EQ(testing::ExitStatusOf([&] { app::RunKorvel(t.p(), name); }), 0) << name;
    // Then the name is the current file name, and the worksheet and its print are those of
    // the batch mode; a name without files leaves the fresh worksheet after "Not Found".
    EXPECT_EQ(t.p().ws.CurrentFileName, name);
    ASSERT_EQ(t.printer.jobs.size(), 1u) << name;
    BatchRun batch;
    batch.WithSample().Run({"--print", name, "--prn", "batch.prn"});
    if (std::string_view(name) == "SAMPLE") {
      EXPECT_EQ(t.p().ws.Name(2).substr(0, 10), "Lake Ridge");
      ASSERT_EQ(batch.status, 0) << batch.err.str();
      EXPECT_EQ(t.printer.jobs[0], testing::ReadBytes(batch.dir / "batch.prn"));
    } else {
      EXPECT_EQ(t.p().ws.Name(2), std::string(50, ' '));
      EXPECT_EQ(t.p().ws.Cell(worksheet::kIndAlt, 1), 0.0f);
      EXPECT_EQ(batch.status, 2);
    }
  }
}

}  // namespace
}  // namespace korvel
