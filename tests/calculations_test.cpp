// Leg calculations: the wind triangle, the airspeed conversions, RecalcRow with its climb leg,
// RecalcAll, and a seeded sweep of random legs.
#include "worksheet/calculations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "presentation/cell_display.h"
#include "tests/support/recording_cells.h"
#include "worksheet/aircraft.h"
#include "worksheet/model.h"
#include "worksheet/totals.h"

namespace korvel::worksheet {
namespace {

struct Wind {
  float wd, wv, tc, tas;
  float gs, th, wca;
};

TEST(WindTriangle, SolvesTheDocumentedCases) {
  const Wind cases[] = {
      {100, 20, 100, 100, 80, 100, 0},           // head wind
      {90, 20, 0, 100, 98, 12, 12},              // from the right
      {270, 20, 0, 100, 98, 348, -12},           // from the left: TH wrapped once
      {180, 20, 0, 100, 120, 0, 0},              // tail wind
      {20, 30, 355, 100, 72, 362, 7},            // TH of 360 or more is left unwrapped
      {90, 20, 45, 0, 0, 45, 0},                 // no airspeed
      {90, 0, 12.3f, 100.7f, 100.7f, 12.3f, 0},  // no wind: unrounded
  };
  for (const auto& k : cases) {
    float gs = -1, th = -1, wca = -1;
    WindTriangle(k.wd, k.wv, k.tc, k.tas, gs, th, wca);
    EXPECT_EQ(gs, k.gs) << k.wd << "/" << k.wv << " tc " << k.tc;
    EXPECT_EQ(th, k.th) << k.wd << "/" << k.wv << " tc " << k.tc;
    EXPECT_EQ(wca, k.wca) << k.wd << "/" << k.wv << " tc " << k.tc;
  }
}

TEST(WindTriangle, AWindTheAircraftCannotFlyAgainstGivesNoGroundSpeedOrHeading) {
  // Given head, tail and cross winds just below, at and above the TAS on course 000,
  struct Case {
    float windDir, windVel, tas;
    bool flyable;
    float gs;  // when flyable
  };
  const Case cases[] = {
      {0, 99, 100, true, 1},
      {0, 100, 100, false, 0},
      {0, 200, 100, false, 0},
      {0, 110, 102, false, 0},
      {0, 200, 102, false, 0},  // once GS 8 and GS 98
      {180, 100, 100, true, 200},
      {180, 200, 100, true, 300},
      {90, 99, 100, true, 14},
      {90, 100, 100, false, 0},
      {90, 150, 100, false, 0},
      {270, 999, 100, false, 0},
      // A quartering head wind that a strong cross part leaves nothing along the course.
      {45, 120, 100, false, 0},
  };
  for (const Case& c : cases) {
    float gs = -1, th = -1, wca = -1;
    WindWorking w;
    WindTriangle(c.windDir, c.windVel, 0, c.tas, gs, th, wca, &w);
    // Then a flyable leg is solved as always; any other has GS 0 and the still-air
    // heading, and says why.
    EXPECT_EQ(w.solution == WindWorking::Solution::kWindExceedsTas, !c.flyable)
        << c.windDir << " " << c.windVel << " " << c.tas;
    EXPECT_NEAR(gs, c.gs, 0.5) << c.windDir << " " << c.windVel << " " << c.tas;
    if (!c.flyable) {
      EXPECT_EQ(th, 0.0f);
      EXPECT_EQ(wca, 0.0f);
    }
    EXPECT_TRUE(std::isfinite(gs) && std::isfinite(th) && std::isfinite(wca));
  }
}

TEST(Airspeed, ConvertsBetweenCalibratedAndTrueAndGivesZeroWithoutAValue) {
  float tas = 0, cas = 0;
  TasFromCas(100, 5500, 15, tas);
  EXPECT_NEAR(tas, 111, 1);
  CasFromTas(tas, 5500, 15, cas);
  EXPECT_NEAR(cas, 100, 1e-3);
  CasFromTas(0, 5500, 15, cas);
  EXPECT_EQ(cas, 0.0f);
  // Beyond the approximation's range, or at or below absolute zero: 0, not a NaN
  for (float pa : {290731.0f, 1e9f}) {
    TasFromCas(100, pa, 15, tas);
    EXPECT_EQ(tas, 0.0f) << pa;
  }
  CasFromTas(100, 0, -273.16f, cas);
  EXPECT_EQ(cas, 0.0f);
  TasFromCas(100, 0, -500, tas);
  EXPECT_EQ(tas, 0.0f);
}

// The worksheet alone, with no screen: the arithmetic needs nothing else.
struct Bare {
  Worksheet ws;
  testing::RecordingCells cells;  // no screen follows the changes
};

// The initial worksheet, calculation on.
struct Sheet : ::testing::Test {
  Bare p;
  testing::RecordingCells& cells = p.cells;
  Sheet() {
    SetInitialCells(p.ws);
    p.ws.AircraftType = 1;
  }
  float& At(int c, int r) { return p.ws.Cell(c, r); }
};

TEST_F(Sheet, DensityAltitudeAndTrueAirspeedAt5500Feet) {
  // Given 5,500 ft indicated at 29.92 and 59 F, CAS 100
  At(kIndAlt, 2) = 5500;
  At(kTemp, 2) = 59;
  At(kCas, 2) = 100;
  // When the leg is recalculated
  RecalcRow(cells, p.ws, 2);
  // Then the pressure altitude is 5,500 ft, the density altitude about 1,260 ft above it
  EXPECT_EQ(At(kPresAlt, 2), 5500.0f);
  EXPECT_NEAR(At(kDensAlt, 2), 6760.0f, 25.0f);
  EXPECT_EQ(At(kTas, 2), 111.0f);
}

TEST_F(Sheet, IndicatedAltitudeZeroGivesZeroAltitudes) {
  At(kAltSet, 3) = 28.5f;
  At(kTemp, 3) = 100;
  At(kCas, 3) = 100;
  RecalcRow(cells, p.ws, 3);
  EXPECT_EQ(At(kPresAlt, 3), 0.0f);
  EXPECT_EQ(At(kDensAlt, 3), 0.0f);
  // CAS 100 kt at sea level and 100 F (37.8 C): the air is thinner than standard, TAS 103.9
  EXPECT_EQ(At(kTas, 3), 104.0f);
}

TEST_F(Sheet, AnOrdinaryLegGetsHeadingsTimeFuelAndTheTotal) {
  // Given a leg with wind, course, TAS typed, variation, deviation, distance and fuel flow
  p.ws.TasEntered = 1;
  At(kTas, 1) = 100;
  At(kTemp, 1) = 59;  // standard sea-level air
  At(kWindDir, 1) = 90;
  At(kWindVel, 1) = 20;
  At(kTc, 1) = 0;
  At(kMagVar, 1) = -15;
  At(kMagDev, 1) = 3;
  At(kLegDist, 1) = 49;
  At(kFuel, 0) = 8;
  At(kEte, 5) = 10;  // another leg's time, already there
  // When it is recalculated
  RecalcRow(cells, p.ws, 1);
  // Then the heading chain uses the stored forms: TH 12, MH 12 - 15 -> 357, HDG 0
  EXPECT_EQ(At(kWca, 1), 12.0f);
  EXPECT_EQ(At(kTh, 1), 12.0f);
  EXPECT_EQ(At(kEstGs, 1), 98.0f);
  EXPECT_EQ(At(kMh, 1), 357.0f);
  EXPECT_EQ(At(kHdg, 1), 0.0f);
  // And CAS follows the typed TAS: at sea level and 15 C they agree
  EXPECT_EQ(At(kCas, 1), 100.0f);
  EXPECT_EQ(At(kTas, 1), 100.0f);
  // And the time is distance over stored ground speed, the fuel time x flow / 60
  EXPECT_FLOAT_EQ(At(kEte, 1), 30.0f);
  EXPECT_FLOAT_EQ(At(kFuel, 1), 4.0f);
  EXPECT_FLOAT_EQ(At(kEte, 0), 40.0f);
}

TEST_F(Sheet, TrueHeadingAndCorrectionAreRoundedApart) {
  // Given TAS 100 on a true course of 171 with 25 kt of wind from 060: the correction before
  // rounding is -13.5000057, just past the half, while TC plus it rounds to the single 157.5
  p.ws.TasEntered = 1;
  At(kTas, 1) = 100;
  At(kWindDir, 1) = 60;
  At(kWindVel, 1) = 25;
  At(kTc, 1) = 171;
  // When the leg is recalculated
  RecalcRow(cells, p.ws, 1);
  // Then the correction is rounded away from zero to -14, the heading up to 158, so the
  // sheet shows a true heading one degree off the course plus the shown correction (157)
  const auto shown = [&](std::int16_t c) {
    return presentation::ComputeCellForm(c, 1, At(c, 1)).text;
  };
  EXPECT_EQ(shown(kTc), "171");
  EXPECT_EQ(shown(kWca), "-14");
  EXPECT_EQ(shown(kTh), "158");
  EXPECT_EQ(shown(kEstGs), "106");
  EXPECT_EQ(At(kTh, 1) - (At(kTc, 1) + At(kWca, 1)), 1.0f);
}

TEST_F(Sheet, NoAirspeedOrNoFuelFlowGivesZeros) {
  At(kWindDir, 4) = 200;
  At(kWindVel, 4) = 35;
  At(kTc, 4) = 77;
  At(kLegDist, 4) = 100;
  At(kFuel, 4) = 9;
  RecalcRow(cells, p.ws, 4);
  EXPECT_EQ(At(kEstGs, 4), 0.0f);
  EXPECT_EQ(At(kTh, 4), 77.0f);
  EXPECT_EQ(At(kWca, 4), 0.0f);
  EXPECT_EQ(At(kEte, 4), 0.0f);
  EXPECT_EQ(At(kFuel, 4), 0.0f);
}

TEST_F(Sheet, NothingChangesWhileCalculationIsOffOrForRowsOutsideTheLegs) {
  At(kIndAlt, 1) = 3000;
  At(kCas, 1) = 90;
  At(kIndAlt, 11) = 3000;
  const auto before = p.ws.WorksheetGrid;
  for (std::int16_t r : {0, 12, -1, 400}) RecalcRow(cells, p.ws, r);
  p.ws.CalcMode = 0;
  RecalcRow(cells, p.ws, 1);
  RecalcAll(cells, p.ws);
  EXPECT_EQ(p.ws.WorksheetGrid, before);
}

TEST_F(Sheet, RecalcAllWithCalculationOffStillBringsTheTotalsUpToDate) {
  p.ws.CalcMode = 0;
  At(kLegDist, 1) = 10;
  At(kLegDist, 2) = 20;
  At(kEte, 1) = 7;
  At(kFuelRem, 0) = 20;
  At(kFuel, 1) = 4;
  At(kCas, 1) = 90;
  RecalcAll(cells, p.ws);
  EXPECT_EQ(At(kLegDist, 0), 30.0f);
  EXPECT_EQ(At(kDistRem, 1), 20.0f);
  EXPECT_EQ(At(kEte, 0), 7.0f);
  EXPECT_EQ(At(kFuelRem, 11), 16.0f);
  EXPECT_EQ(At(kTas, 1), 0.0f);  // no leg value computed
}

TEST_F(Sheet, AClimbLegTakesSpeedTimeFuelAndDistanceFromTheTables) {
  // Given a C152 climbing from a 1,200 ft field to 5,500 ft at 4 C (39.2 F)
  p.ws.SetName(1, "/1200");
  At(kIndAlt, 1) = 5500;
  At(kTemp, 1) = 39.2f;
  At(kTc, 1) = 90;
  p.ws.TasEntered = 1;  // ignored on the climb leg
  // When leg 1 is recalculated
  RecalcRow(cells, p.ws, 1);
  // Then speed 63.5 (stored 64), time 9 - 1.4, fuel (13 - 2.4) / 10 + 0.8, distance 10.5 - 2.2
  EXPECT_EQ(At(kCas, 1), 64.0f);
  EXPECT_NEAR(At(kEte, 1), 7.6f, 1e-5);
  EXPECT_FLOAT_EQ(At(kFuel, 1), 1.9f);
  EXPECT_EQ(At(kLegDist, 1), 8.0f);
  // And the TAS is the CAS of 64 kt at the mean climb altitude, 3,350 ft, and 4 C: 66.75 kt
  EXPECT_EQ(At(kTas, 1), 67.0f);
  // And without wind the ground speed is the average climb speed 8.3 / 7.6 x 60
  EXPECT_EQ(At(kEstGs, 1), 65.0f);
  EXPECT_EQ(At(kTh, 1), 90.0f);
  EXPECT_NEAR(At(kEte, 0), 7.6f, 1e-5);
}

TEST_F(Sheet, ClimbLegsOfTheOtherTypes) {
  p.ws.SetName(1, "/");
  At(kIndAlt, 1) = 5500;
  At(kTemp, 1) = 39.2f;
  // C172 from sea level: speed 73.5 -> 74, time 10, fuel 2.75 -> 2.8, distance 12.5 -> 12
  p.ws.AircraftType = 2;
  RecalcRow(cells, p.ws, 1);
  EXPECT_EQ(At(kCas, 1), 74.0f);
  EXPECT_FLOAT_EQ(At(kEte, 1), 10.0f);
  EXPECT_FLOAT_EQ(At(kFuel, 1), 2.8f);
  EXPECT_EQ(At(kLegDist, 1), 12.0f);
  // Arrow III: speed 90, distance about 14.5 -> 14
  p.ws.AircraftType = 3;
  RecalcRow(cells, p.ws, 1);
  EXPECT_EQ(At(kCas, 1), 90.0f);
  EXPECT_NEAR(At(kEte, 1), 7.97f, 0.02f);
  EXPECT_EQ(At(kLegDist, 1), 14.0f);
}

// Density altitude as the climb reads the Piper tables: at the cruise from its own
// temperature, at the field from the cruise temperature carried down at 3.5 F per 1000 ft.
float ClimbDensityAltitude(float altitude, float temperature) {
  float factor = 0;
  EXPECT_TRUE(DensityFactor(altitude, temperature, factor));
  return static_cast<float>(145426.0 * factor);
}
float FieldDensityAltitude(float field, float cruise, float cruiseTemperature) {
  const auto f = [](double d) { return static_cast<float>(d); };
  const float k = f((static_cast<double>(cruise) - field + static_cast<double>(0.1f)) / 1000.0);
  const float tf = f(static_cast<double>(cruiseTemperature) * 1.8f + 32.0);
  const float tff = f(static_cast<double>(k) * 3.5 + tf);
  return ClimbDensityAltitude(field, f((static_cast<double>(tff) - 32.0) * 0.5555556f));
}
// The highest whole foot in [0, 40000] at which `da` is at most `top`.
template <typename F>
float HighestFootAtOrBelow(float top, F da) {
  int lo = 0, hi = 40000;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    (da(static_cast<float>(mid)) <= top ? lo : hi) = mid;
  }
  return static_cast<float>(lo);
}

struct ClimbCase {
  std::int16_t type;
  float field, cruise;  // feet: the elevation in name 1, leg 1's indicated altitude
  float temperature;    // leg 1, Fahrenheit
  bool figures;
  float ete;  // expected climb time when figures are expected; below 0: not checked
  std::string what;
};

TEST(ClimbLeg, FiguresStandUpToTheTablesTopAndReadZeroAboveIt) {
  const float hot = 50;  // 10 C: some 20 C above standard at these heights
  const float hotC = static_cast<float>((50.0 - 32.0) * 0.5555556f);
  std::vector<ClimbCase> cases = {
      // The Cessnas are read at pressure altitude (29.92 set, so the indicated altitude),
      // up to 12,000 ft. Time at 1,200 ft: 1.4 minutes from sea level.
      {1, 1200, 12000, 0, true, 29 - 1.4f, "C152 cruise at the top"},
      {1, 1200, 12001, 0, false, 0, "C152 cruise just above"},
      {1, 1200, 20000, 0, false, 0, "C152 cruise well above"},
      {1, 12000, 11000, 0, true, 29 - 25, "C152 field at the top"},
      {1, 12001, 11000, 0, false, 0, "C152 field just above"},
      {1, 14000, 11000, 0, false, 0, "C152 field well above"},
      {2, 1200, 11000, 0, true, 29 - 1.4f, "C172 cruise at 11000"},
      {2, 1200, 12000, 0, true, 35 - 1.4f, "C172 cruise at the top"},
      {2, 1200, 12001, 0, false, 0, "C172 cruise just above"},
      {2, 1200, 12500, 0, false, 0, "C172 cruise at 12500"},
      {2, 12000, 11000, 0, true, 35 - 29, "C172 field at the top"},
      {2, 12001, 11000, 0, false, 0, "C172 field just above"},
      {2, 15000, 11000, 0, false, 0, "C172 field well above"},
  };
  // The Pipers are read at density altitude, up to 15,000 ft (Arrow III) and 17,000 ft
  // (Seminole): on a hot day that is reached well below those pressure altitudes.
  const struct {
    std::int16_t type;
    float top, timeAtTop, timeAtZero;
    const char* name;
  } pipers[] = {{3, 15000, 45, 1, "Arrow III"}, {4, 17000, 32, 1, "Seminole"}};
  for (const auto& t : pipers) {
    const float cruiseTop =
        HighestFootAtOrBelow(t.top, [&](float a) { return ClimbDensityAltitude(a, hotC); });
    const float fieldTop =
        HighestFootAtOrBelow(t.top, [&](float e) { return FieldDensityAltitude(e, 8000, hotC); });
    const std::string n = t.name;
    cases.push_back(
        {t.type, 0, cruiseTop, hot, true, t.timeAtTop - t.timeAtZero, n + " cruise at the top"});
    cases.push_back({t.type, 0, cruiseTop + 1, hot, false, 0, n + " cruise just above"});
    cases.push_back({t.type, 0, cruiseTop + 3000, hot, false, 0, n + " cruise well above"});
    cases.push_back({t.type, fieldTop, 8000, hot, true, -1, n + " field at the top"});
    cases.push_back({t.type, fieldTop + 1, 8000, hot, false, 0, n + " field just above"});
    cases.push_back({t.type, fieldTop + 3000, 8000, hot, false, 0, n + " field well above"});
  }

  for (const ClimbCase& k : cases) {
    // Given a climb leg worked out first from a 1,200 ft field to 5,000 ft with a wind, and
    // a 30 nm leg 2
    Bare p;
    SetInitialCells(p.ws);
    p.ws.AircraftType = k.type;
    p.ws.SetName(1, "/1200");
    auto& ws = p.ws;
    ws.Cell(kIndAlt, 1) = 5000;
    ws.Cell(kTemp, 1) = k.temperature;
    ws.Cell(kWindDir, 1) = 360;
    ws.Cell(kWindVel, 1) = 20;
    ws.Cell(kTc, 1) = 90;
    ws.Cell(kMagVar, 1) = -10;
    ws.Cell(kLegDist, 2) = 30;
    ws.Cell(kFuelRem, 0) = 40;
    RecalcAll(p.cells, p.ws);
    ASSERT_NE(ws.Cell(kLegDist, 1), 0) << k.what;
    // When the field and the altitude change and the leg is worked out again
    ws.SetName(1, "/" + std::to_string(static_cast<int>(k.field)));
    ws.Cell(kIndAlt, 1) = k.cruise;
    const auto typed =
        std::make_tuple(ws.Name(1), ws.Cell(kTemp, 1), ws.Cell(kWindDir, 1), ws.Cell(kWindVel, 1),
                        ws.Cell(kTc, 1), ws.Cell(kMagVar, 1), ws.Cell(kAltSet, 1));
    RecalcAll(p.cells, p.ws);
    // Then the pilot's entries are as they were
    EXPECT_EQ(ws.Cell(kIndAlt, 1), k.cruise) << k.what;
    EXPECT_EQ(typed, std::make_tuple(ws.Name(1), ws.Cell(kTemp, 1), ws.Cell(kWindDir, 1),
                                     ws.Cell(kWindVel, 1), ws.Cell(kTc, 1), ws.Cell(kMagVar, 1),
                                     ws.Cell(kAltSet, 1)))
        << k.what;
    if (k.figures) {
      // And at or below the top the tables' reading stands
      EXPECT_GT(ws.Cell(kCas, 1), 0) << k.what;
      EXPECT_NE(ws.Cell(kEte, 1), 0) << k.what;
      EXPECT_NE(ws.Cell(kFuel, 1), 0) << k.what;
      if (k.ete >= 0) {
        EXPECT_NEAR(ws.Cell(kEte, 1), k.ete, 0.02f) << k.what;
      }
    } else {
      // And above it the climb's own figures read 0, with nothing flown on the leg
      EXPECT_EQ(ws.Cell(kCas, 1), 0) << k.what;
      EXPECT_EQ(ws.Cell(kTas, 1), 0) << k.what;
      EXPECT_EQ(ws.Cell(kEte, 1), 0) << k.what;
      EXPECT_EQ(ws.Cell(kFuel, 1), 0) << k.what;
      EXPECT_EQ(ws.Cell(kLegDist, 1), 0) << k.what;
      EXPECT_EQ(ws.Cell(kEstGs, 1), 0) << k.what;
      EXPECT_EQ(ws.Cell(kWca, 1), 0) << k.what;
      EXPECT_EQ(ws.Cell(kTh, 1), 90) << k.what;
      EXPECT_EQ(ws.Cell(kMh, 1), 80) << k.what;
      // and the totals leave the climb out
      EXPECT_EQ(ws.Cell(kLegDist, 0), 30) << k.what;
      EXPECT_EQ(ws.Cell(kDistRem, 1), 30) << k.what;
      EXPECT_EQ(ws.Cell(kEte, 0), 0) << k.what;
      EXPECT_EQ(ws.Cell(kFuelRem, 1), 40) << k.what;
    }
  }
}

TEST(ClimbLeg, NoAircraftTypeOrNoHeightToClimbGivesNoFigures) {
  // Given a climb leg worked out for a C152 from a 1,200 ft field to 5,000 ft
  for (const auto& [type, cruise] :
       {std::pair<std::int16_t, float>{0, 5000}, std::pair<std::int16_t, float>{1, 1200}}) {
    Bare p;
    SetInitialCells(p.ws);
    p.ws.AircraftType = 1;
    p.ws.SetName(1, "/1200");
    p.ws.Cell(kIndAlt, 1) = 5000;
    p.ws.Cell(kTc, 1) = 45;
    RecalcAll(p.cells, p.ws);
    ASSERT_GT(p.ws.Cell(kEte, 1), 0);
    // When no aircraft is chosen, or the cruise is at the field's own altitude
    p.ws.AircraftType = type;
    p.ws.Cell(kIndAlt, 1) = cruise;
    RecalcAll(p.cells, p.ws);
    // Then the climb has no figures: none of the earlier ones stays
    EXPECT_EQ(p.ws.Cell(kCas, 1), 0) << type;
    EXPECT_EQ(p.ws.Cell(kEte, 1), 0) << type;
    EXPECT_EQ(p.ws.Cell(kFuel, 1), 0) << type;
    EXPECT_EQ(p.ws.Cell(kLegDist, 1), 0) << type;
    EXPECT_EQ(p.ws.Cell(kTh, 1), 45) << type;
    EXPECT_EQ(p.ws.Cell(kLegDist, 0), 0) << type;
  }
}

TEST_F(Sheet, OnlyName1BeginningWithASlashMakesAClimb) {
  p.ws.SetName(1, " /1200");
  p.ws.SetName(2, "/1200");
  At(kIndAlt, 1) = 5500;
  At(kIndAlt, 2) = 5500;
  RecalcRow(cells, p.ws, 1);
  RecalcRow(cells, p.ws, 2);
  EXPECT_EQ(At(kCas, 1), 0.0f);
  EXPECT_EQ(At(kCas, 2), 0.0f);
  EXPECT_EQ(At(kEte, 1), 0.0f);
}

bool InRange(int c, int r, float v) {
  switch (c) {
    case kIndAlt:
      return v >= 0 && v < 100000;
    case kPresAlt:
    case kDensAlt:
      return v > -100000 && v < 100000;  // below the datum with their sign
    case kWindDir:
    case kTc:
    case kTh:
    case kMh:
    case kHdg:
      return v >= 0 && v < 360;
    case kWindVel:
    case kTas:
    case kCas:
      return v >= 0 && v < 1000;
    case kWca:
    case kMagVar:
    case kMagDev:
      return v > -180 && v < 180;
    case kLegDist:
      return r == 0 ? v >= 0 && v < 11000 : v >= 0 && v < 1000;
    case kDistRem:
      return v >= 0 && v < 10000;
    case kEstGs:
      return v > -1000 && v < 1000;
    case kEte:
      return v >= 0;
    case kFuel:
      return v >= 0 && v < 1000;
    case kFuelRem:
      return v > -1000 && v < 1000;
    case kAltSet:
      return v > -99 && v < 99;
    default:
      return true;
  }
}

TEST(RecalcSweep, RandomLegsLeaveEveryCellFiniteAndInItsRange) {
  // Given many random worksheets: ordinary values, extremes, ClearMark, climbs of every type
  std::mt19937 rng(1222);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const float extremes[] = {0.0f,   -1.0f,     1e7f,      -1e7f,     99999999.0f, -99999.0f, 3e38f,
                            -3e38f, ClearMark, 145500.0f, 290731.0f, -459.7f,     1e-30f};
  for (int sheet = 0; sheet < 300; ++sheet) {
    Bare p;
    SetInitialCells(p.ws);
    p.ws.AircraftType = static_cast<std::int16_t>(rng() % (kAircraftTypes.size() + 1));
    p.ws.TasEntered = static_cast<std::int16_t>(rng() % 2);
    if (rng() % 2) p.ws.SetName(1, "/" + std::to_string(static_cast<int>(rng() % 20000)));
    for (int r = 0; r <= worksheet::kLegs; ++r) {
      for (int c : {1, 2, 3, 4, 5, 6, 9, 11, 13, 17, 18, 21, 22}) {
        if (r == 0 && c != 17 && c != 18) continue;
        float v = 0;
        switch (rng() % 6) {
          case 0:
            v = extremes[rng() % (sizeof extremes / sizeof extremes[0])];
            break;
          case 1:
            v = 0;
            break;
          default:
            v = (unit(rng) * 2 - 1) * std::pow(10.0f, static_cast<float>(rng() % 6));
        }
        // Typed values arrive through an edit, in their stored form
        StoreTyped(p.cells, p.ws, static_cast<std::int16_t>(c), static_cast<std::int16_t>(r), v);
      }
    }
    // When the whole worksheet is recalculated (twice: the second run starts from forms)
    RecalcAll(p.cells, p.ws);
    RecalcAll(p.cells, p.ws);
    // Then every cell is finite, in its column's range, and holds the form it shows
    for (int r = 0; r <= worksheet::kLegs; ++r) {
      for (int c = 1; c <= 22; ++c) {
        const float v = p.ws.Cell(c, r);
        ASSERT_TRUE(std::isfinite(v)) << c << "," << r << " sheet " << sheet;
        const bool shown = r > 0 || c == 13 || c == 16 || c == 17 || c == 18;
        if (!shown) continue;
        EXPECT_TRUE(InRange(c, r, v)) << c << "," << r << " = " << v << " sheet " << sheet;
        const float stored = presentation::ComputeCellForm(static_cast<std::int16_t>(c),
                                                           static_cast<std::int16_t>(r), v)
                                 .stored;
        EXPECT_EQ(stored, v) << c << "," << r << " sheet " << sheet;
      }
    }
  }
}

}  // namespace
}  // namespace korvel::worksheet
