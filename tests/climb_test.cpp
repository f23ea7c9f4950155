// Climb performance: the four aircraft types' tables, interpolation, allowances, the
// temperature correction, and altitudes outside the tables.
#include "worksheet/climb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "worksheet/aircraft.h"

namespace korvel::worksheet {
namespace {

struct Climb {
  float speed = 0, time = 0, fuel = 0, distance = 0;
};

Climb ReadClimb(float type, float field, float cruise, float temperature) {
  Climb c;
  ClimbPerformance(type, field, cruise, temperature, c.speed, c.time, c.fuel, c.distance);
  return c;
}

struct Case {
  float type, field, cruise, temperature;
  float speed, time, fuel, distance;
  float tolerance;
};

TEST(ClimbPerformance, ReadsEachTypesTablesBetweenFieldAndCruise) {
  // Given the same flight, from a sea-level field to 5,500 ft, in the four types
  const Case cases[] = {
      {1, 0, 5500, 4, 63.5f, 9, 2.1f, 10.5f, 1e-5f},
      {1, 0, 5500, 25, 63.5f, 9.9f, 2.31f, 11.55f, 1e-5f},  // 10 C above standard
      {2, 0, 5500, 4, 73.5f, 10, 2.75f, 12.5f, 1e-5f},
      {3, 0, 5500, 4, 90, 7.97f, 4.74f, 14.5f, 0.05f},
      {2, 3000, 7000, 15, 72, 9, 2.4f, 12, 1e-5f},  // 15 C: no correction
      {1, -1500, 1000, 0, 66, 1, 1.0f, 2, 1e-5f},   // negative field reads entry 0
      {4, 0, 0, 15, 88, 0, 0, 0, 0},                // both altitudes 0
  };
  for (const auto& k : cases) {
    // When the climb is read
    const Climb c = ReadClimb(k.type, k.field, k.cruise, k.temperature);
    // Then speed, time, fuel and distance are the tables' values
    EXPECT_NEAR(c.speed, k.speed, 1e-5) << k.type << " " << k.cruise;
    EXPECT_NEAR(c.time, k.time, k.tolerance) << k.type << " " << k.cruise;
    EXPECT_NEAR(c.fuel, k.fuel, k.tolerance) << k.type << " " << k.cruise;
    EXPECT_NEAR(c.distance, k.distance, k.tolerance) << k.type << " " << k.cruise;
  }
}

TEST(ClimbPerformance, AColdDayClimbBelowTheFirstRowIsTheSameHeightFromThatRow) {
  // Given Piper climbs of 3,000 ft from a field whose density altitude is below sea level
  // (-20 C at cruise), and one that stays below it altogether,
  struct ColdCase {
    float type, field, cruise;
    float time, fuel, distance;  // the tables from entry 0 to entry 3, worked by hand
  };
  const ColdCase cases[] = {
      {3, -500, 2500, 5 - 1, 3.0f - 1.0f + 1.5f, 9 - 2},  // Arrow III
      {4, -500, 2500, 4 - 1, 3.0f - 1.0f + 3.0f, 5 - 1},  // Seminole
      {3, 100, 3100, 5 - 1, 3.0f - 1.0f + 1.5f, 9 - 2},   // both density altitudes below 0
  };
  for (const ColdCase& k : cases) {
    ClimbWorking w;
    Climb c;
    ClimbPerformance(k.type, k.field, k.cruise, -20, c.speed, c.time, c.fuel, c.distance, &w);
    // Then the climb is the 3,000 ft climb from the first row, and says so.
    EXPECT_TRUE(w.fromFirstRow) << k.type << " " << k.field;
    EXPECT_LT(w.fieldBelowTables, 0.0f) << k.type << " " << k.field;
    EXPECT_NEAR(c.time, k.time, 1e-4) << k.type << " " << k.field;
    EXPECT_NEAR(c.fuel, k.fuel, 1e-4) << k.type << " " << k.field;
    EXPECT_NEAR(c.distance, k.distance, 1e-4) << k.type << " " << k.field;
  }
  // A climb that reads inside the tables is read as before.
  ClimbWorking inside;
  Climb c;
  ClimbPerformance(3, 0, 5500, 4, c.speed, c.time, c.fuel, c.distance, &inside);
  EXPECT_FALSE(inside.fromFirstRow);
}

TEST(ClimbPerformance, ArrowIsReadAtDensityAltitudeJustBelowThePressureAltitude) {
  // Given a 4 C cruise at 5,500 ft, a little colder than standard
  const Climb c = ReadClimb(3, 0, 5500, 4);
  // Then the time is read a little below 5.5 thousand feet: 8 + 2 x f - 1 with f < 0.5
  EXPECT_LT(c.time, 8.0f);
  EXPECT_GT(c.time, 7.9f);
}

TEST(ClimbPerformance, EqualAltitudesGiveTheAllowanceOrTinyPiperDifferences) {
  const Climb cessna = ReadClimb(1, 2000, 2000, 10);
  EXPECT_EQ(cessna.time, 0.0f);
  EXPECT_EQ(cessna.distance, 0.0f);
  EXPECT_FLOAT_EQ(cessna.fuel, 0.8f);
  const Climb seminole = ReadClimb(4, 2000, 2000, 10);
  EXPECT_NE(seminole.time, 0.0f);
  EXPECT_LT(std::fabs(seminole.time), 0.01f);
  EXPECT_LT(seminole.fuel, 3.0f);
  EXPECT_GT(seminole.fuel, 2.99f);
}

TEST(ClimbPerformance, DescendingGivesNegativeTimeAndDistance) {
  const Climb c = ReadClimb(1, 5000, 3000, 0);
  EXPECT_FLOAT_EQ(c.time, -3);
  EXPECT_FLOAT_EQ(c.distance, -4);
  EXPECT_FLOAT_EQ(c.speed, 65);
}

TEST(ClimbPerformance, AltitudesAboveTheLastEntryHaveNoClimbData) {
  // Given cruise (or field) altitudes above the tables' last non-zero entry
  const Case cases[] = {
      {1, 0, 12001, 0, 0, 0, 0, 0, 0},  {2, 0, 12500, 0, 0, 0, 0, 0, 0},
      {1, 12001, 0, 0, 0, 0, 0, 0, 0},  {3, 0, 16000, -20, 0, 0, 0, 0, 0},
      {4, 0, 19000, 0, 0, 0, 0, 0, 0},  {1, 0, 1e30f, 0, 0, 0, 0, 0, 0},
      {3, 0, 200000, 0, 0, 0, 0, 0, 0},
  };
  for (const auto& k : cases) {
    // When the climb is read
    Climb c{1, 1, 1, 1};
    ClimbPerformance(k.type, k.field, k.cruise, k.temperature, c.speed, c.time, c.fuel, c.distance);
    // Then every result is 0: no climb data
    EXPECT_EQ(c.speed, 0.0f) << k.type << " " << k.cruise;
    EXPECT_EQ(c.time, 0.0f) << k.type << " " << k.cruise;
    EXPECT_EQ(c.fuel, 0.0f) << k.type << " " << k.cruise;
    EXPECT_EQ(c.distance, 0.0f) << k.type << " " << k.cruise;
  }
  // And at the last entry itself the tables' reading stands
  const Climb top = ReadClimb(1, 0, 12000, 0);
  EXPECT_FLOAT_EQ(top.time, 29);
  EXPECT_FLOAT_EQ(top.distance, 34);
  EXPECT_FLOAT_EQ(top.speed, 60);
  const Climb seminoleTop = ReadClimb(4, 0, 16900, -19);
  EXPECT_GT(seminoleTop.time, 28.0f);
}

TEST(ClimbPerformance, OtherTypesWriteNothing) {
  for (float type : {0.0f, 5.0f, -1.0f, 2.5f, 1e9f, std::nanf("")}) {
    Climb c{7, 7, 7, 7};
    ClimbPerformance(type, 0, 5500, 4, c.speed, c.time, c.fuel, c.distance);
    EXPECT_EQ(c.speed, 7.0f);
    EXPECT_EQ(c.time, 7.0f);
    EXPECT_EQ(c.fuel, 7.0f);
    EXPECT_EQ(c.distance, 7.0f);
  }
}

TEST(AircraftTypes, TheTypeBoxGoesThroughEachInTurnAndStartsAgainAtTheFirst) {
  const std::pair<int, int> cases[] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {0, 1}, {5, 1}, {-1, 1}};
  for (const auto& [type, next] : cases) EXPECT_EQ(NextAircraftType(type), next) << type;
  EXPECT_EQ(FindAircraftType(3)->name, "Arrow III");
  EXPECT_EQ(FindAircraftType(0), nullptr);
}

}  // namespace
}  // namespace korvel::worksheet
