// The unit choices: every typed figure comes back after its store over the whole ranges,
// values without a figure are kept and shown as such, and the editor's rules per unit.
#include "worksheet/units.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "files/worksheet_files.h"
#include "presentation/cell_display.h"
#include "tests/support/recording_cells.h"
#include "worksheet/calculations.h"
#include "worksheet/model.h"
#include "worksheet/number_format.h"
#include "worksheet/stored_form.h"
#include "worksheet/totals.h"

namespace korvel::worksheet {
namespace {

// The text a cell shows for `cell` in `units`, without its placing blanks.
std::string Shown(std::int16_t c, std::int16_t r, float cell, const Units& units) {
  std::string text = presentation::ComputeCellForm(c, r, cell, units).text;
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

// `typed` as the editor returns it (the single of its number), stored as the worksheet stores
// a typed value, saved as the grid file holds it, loaded into a new worksheet as Load does:
// the text the loaded cell shows.
std::string TypedSavedAndLoaded(std::int16_t c, std::int16_t r, const std::string& typed,
                                const Units& units) {
  Worksheet ws;
  ws.units = units;
  testing::RecordingCells changes;
  (void)OpenForEdit(changes, ws, c, r);
  StoreTyped(changes, ws, c, r, ToSingle(NumberValue(typed)));
  Worksheet loaded;
  loaded.units = units;
  files::ApplyGridData(loaded, files::GridData(ws));
  ApplyStoredForms(loaded);
  EXPECT_EQ(loaded.Cell(c, r), ws.Cell(c, r)) << "column " << c << " typed " << typed;
  return presentation::CellText(loaded, c, r);
}

TEST(Units, EveryWholeHectopascalOfAQnhComesBackAfterStoreSaveAndLoad) {
  for (int hPa = 850; hPa <= 1100; ++hPa) {
    const std::string typed = std::to_string(hPa);
    ASSERT_EQ(TypedSavedAndLoaded(kAltSet, 3, typed, kMetricUnits), typed);
  }
}

TEST(Units, EveryWholeDegreeCelsiusComesBackAfterStoreSaveAndLoad) {
  for (int celsius = -273; celsius <= 999; ++celsius) {
    const std::string typed = std::to_string(celsius);
    ASSERT_EQ(TypedSavedAndLoaded(kTemp, 1, typed, kMetricUnits), typed +
                                                                      "\xF8"
                                                                      "C");
  }
}

TEST(Units, EveryTenthOfALitreComesBackInTheFuelColumnsAfterStoreSaveAndLoad) {
  for (int tenths = 0; tenths <= 9999; ++tenths) {
    const std::string typed = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    ASSERT_EQ(TypedSavedAndLoaded(kFuel, 4, typed, kMetricUnits), typed);
    ASSERT_EQ(TypedSavedAndLoaded(kFuel, 0, typed, kMetricUnits), typed);     // the fuel flow
    ASSERT_EQ(TypedSavedAndLoaded(kFuelRem, 0, typed, kMetricUnits), typed);  // fuel on board
  }
}

// Two legs of a flight from a European briefing, each figure typed in `units` as the editor
// stores it (the QNH, the temperature and the fuel in the pilot's own units, the rest as
// always), then the whole worksheet recalculated.
Worksheet BriefedFlight(const Units& units, float qnh, float oat, float onBoard, float flow) {
  Worksheet ws;
  ws.units = units;
  SetInitialCells(ws);
  ws.AircraftType = 2;
  testing::RecordingCells changes;
  const auto type = [&](std::int16_t c, std::int16_t r, float v) {
    (void)OpenForEdit(changes, ws, c, r);
    StoreTyped(changes, ws, c, r, v);
  };
  struct Leg {
    float windDir, windVel, tc, var, dev, dist;
  };
  const Leg legs[] = {{240, 15, 90, -2, 1, 45}, {250, 20, 175, -2, -1, 38}};
  for (std::int16_t r = 1; r <= 2; ++r) {
    const Leg& leg = legs[r - 1];
    type(kIndAlt, r, 3000);
    type(kAltSet, r, qnh);
    type(kTemp, r, oat);
    type(kCas, r, 105);
    type(kWindDir, r, leg.windDir);
    type(kWindVel, r, leg.windVel);
    type(kTc, r, leg.tc);
    type(kMagVar, r, leg.var);
    type(kMagDev, r, leg.dev);
    type(kLegDist, r, leg.dist);
  }
  type(kFuel, 0, flow);
  type(kFuelRem, 0, onBoard);
  RecalcAll(changes, ws);
  return ws;
}

TEST(Units, AFlightTypedInMetricFliesAsTheSameFlightTypedInUsUnits) {
  // Given QNH 1013, OAT 15 C, 100 L on board at 30 L/h, and the same in US units as a pilot
  // converts them by hand: 29.91 inHg, 59 F, 26.4 gal, 7.9 GPH
  const Worksheet metric = BriefedFlight(kMetricUnits, 1013, 15, 100, 30);
  const Worksheet us = BriefedFlight(kUsUnits, 29.91f, 59, 26.4f, 7.9f);
  for (std::int16_t r = 1; r <= 2; ++r) {
    SCOPED_TRACE("leg " + std::to_string(r));
    // Then airspeeds, headings, ground speed and time are the same
    for (std::int16_t c : {kTas, kWca, kTh, kMh, kHdg, kEstGs, kEte})
      EXPECT_EQ(metric.Cell(c, r), us.Cell(c, r)) << kColumnNames[c - 1];
    // And the altitudes differ by what the typed setting's hundredths of an inch hold: 1013 hPa
    // is 29.914 inHg, and 29.91 is 0.004 inches lower, which puts the pressure altitude 4 ft
    // higher
    EXPECT_EQ(metric.Cell(kPresAlt, r), 3006);
    EXPECT_EQ(us.Cell(kPresAlt, r), 3010);
    EXPECT_NEAR(metric.Cell(kDensAlt, r), us.Cell(kDensAlt, r), 6);
    // And the fuel differs by the tenth of a gallon the hand conversion of 30 L/h drops
    // (7.925 GPH typed as 7.9), and each side's rounding to tenths of its own unit
    const double metricUsed = metric.Cell(kFuel, r) * kLitresPerUsGallon;
    const double usUsed = us.Cell(kFuel, r) * kLitresPerUsGallon;
    EXPECT_NEAR(metricUsed, usUsed * 30 / (7.9 * kLitresPerUsGallon), 0.2);
  }
  EXPECT_EQ(metric.Cell(kEte, 0), us.Cell(kEte, 0));
  EXPECT_NEAR(metric.Cell(kFuelRem, 2), us.Cell(kFuelRem, 2), 0.1);
}

TEST(Units, ConvertedColumnsShowTheNearestFigureOfAFileValue) {
  // Given values as a worksheet saved in the files' units holds them
  struct Case {
    std::int16_t c, r;
    float fileValue;
    float stored;  // as the metric worksheet keeps it
    const char* text;
  };
  const Case cases[] = {
      {kAltSet, 1, 29.92f, 29.91387f, "1013"},
      {kAltSet, 1, 29.91f, 29.91387f, "1013"},
      {kAltSet, 1, 0, 0, "0"},
      {kTemp, 1, 59, 59,
       "15\xF8"
       "C"},
      {kTemp, 1, 0, -0.4f,
       "-18\xF8"
       "C"},
      {kTemp, 1, 60, 60.8f,
       "16\xF8"
       "C"},
      {kFuel, 1, 2.4f, 2.403966f, "9.1"},
      {kFuel, 1, -2.4f, 2.403966f, "9.1"},  // the leg fuel has no sign, as in gallons
      {kFuelRem, 1, -2.4f, -2.403966f, "-9.1 **"},
      {kFuelRem, 0, 26.4f, 26.39079f, "99.9"},
      {kFuel, 0, 7.9f, 7.898745f, "29.9"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.c) + " " + std::to_string(k.fileValue));
    EXPECT_FLOAT_EQ(StoredForm(k.c, k.r, k.fileValue, kMetricUnits), k.stored);
    EXPECT_EQ(Shown(k.c, k.r, k.fileValue, kMetricUnits), k.text);
  }
}

TEST(Units, TheFilesOwnUnitsKeepEveryStoredFormAndText) {
  // Given a value in each converted column, shown in the US units
  for (const std::int16_t c : {kAltSet, kTemp, kFuel, kFuelRem}) {
    for (const float v : {29.914f, -3.3f, 1013.0f, 8.25f, ClearMark}) {
      // Then it is stored and shown exactly as without a unit choice
      EXPECT_EQ(StoredForm(c, 2, v, kUsUnits), StoredForm(c, 2, v));
      EXPECT_EQ(presentation::ComputeCellForm(c, 2, v, kUsUnits).text,
                presentation::ComputeCellForm(c, 2, v).text);
    }
  }
}

TEST(Units, AClearedCellHoldsZeroInTheShownUnit) {
  EXPECT_EQ(StoredForm(kTemp, 1, ClearMark, kMetricUnits), 32.0f);
  EXPECT_EQ(Shown(kTemp, 1, ClearMark, kMetricUnits),
            "0\xF8"
            "C");
  EXPECT_EQ(StoredForm(kAltSet, 1, ClearMark, kMetricUnits), 0.0f);
  EXPECT_EQ(Shown(kFuelRem, 0, ClearMark, kMetricUnits), "0.0");
}

TEST(Units, AValueWithoutAFigureInTheUnitIsKeptAndShownAsHavingNone) {
  // Given file values that no figure of the shown unit stands for
  struct Case {
    std::int16_t c;
    float fileValue;
    const char* text;
  };
  const Case cases[] = {
      {kTemp, -500,
       "---\xF8"
       "C"},  // below absolute zero
      {kTemp, 2e7f,
       "---\xF8"
       "C"},                 // no whole number of degrees has a 7-digit text
      {kAltSet, -5, "---"},  // below no pressure at all
      {kFuel, 300, "---"},   // 1135.6 L is wider than the five-character field
      {kFuelRem, -300, "---"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.c) + " " + std::to_string(k.fileValue));
    // Then the value is neither wrapped nor clipped, and the cell shows no number
    EXPECT_EQ(StoredForm(k.c, 1, k.fileValue, kMetricUnits), k.fileValue);
    EXPECT_EQ(Shown(k.c, 1, k.fileValue, kMetricUnits), k.text);
  }
}

TEST(Units, EachConvertedColumnFollowsItsOwnChoice) {
  const Units hpaOnly{PressureUnit::kHpa, TemperatureUnit::kFahrenheit, FuelUnit::kUsGallons};
  EXPECT_EQ(Shown(kAltSet, 1, 29.92f, hpaOnly), "1013");
  EXPECT_EQ(Shown(kTemp, 1, 59, hpaOnly),
            "59\xF8"
            "F");
  EXPECT_EQ(Shown(kFuel, 0, 7.9f, hpaOnly), "7.9");
  EXPECT_EQ(Switched(hpaOnly, UnitChoice::kTemperature).temperature, TemperatureUnit::kCelsius);
  EXPECT_EQ(Switched(Switched(kMetricUnits, UnitChoice::kFuel), UnitChoice::kFuel), kMetricUnits);
  EXPECT_EQ(Switched(kUsUnits, UnitChoice::kNone), kUsUnits);
  EXPECT_EQ(UnitSymbol(kFuel, 0, kMetricUnits), "L/h");
  EXPECT_EQ(UnitSymbol(kFuel, 0, kUsUnits), "gal/h");
  EXPECT_EQ(UnitSymbol(kFuelRem, 0, kMetricUnits), "L");
  EXPECT_EQ(UnitSymbol(kWindVel, 1, kMetricUnits), "");
}

TEST(Units, TheEditorTakesOnlyWhatTheConvertedColumnCanHold) {
  const EntryRule qnh = EntryRuleFor(kAltSet, 1, kMetricUnits);
  const EntryRule celsius = EntryRuleFor(kTemp, 1, kMetricUnits);
  const EntryRule litres = EntryRuleFor(kFuel, 0, kMetricUnits);
  struct Case {
    const EntryRule& rule;
    const char* text;
    bool canBecome, mayEnd;
  };
  const Case cases[] = {
      // "0" may still become 0850
      {qnh, "", true, true},           {qnh, "1", true, false},
      {qnh, "9", true, false},         {qnh, "5", false, false},
      {qnh, "0", true, false},         {qnh, "850", true, true},
      {qnh, "849", false, false},      {qnh, "110", true, false},
      {qnh, "1100", true, true},       {qnh, "1101", false, false},
      {qnh, "10134", false, false},    {qnh, "-", false, false},
      {qnh, "1013.", false, false},    {celsius, "-", true, true},
      {celsius, "-273", true, true},   {celsius, "-274", false, false},
      {celsius, "-30", true, true},    {celsius, "-300", false, false},
      {celsius, "999", true, true},    {celsius, "1000", false, false},
      {celsius, "1.", false, false},   {litres, "999.9", true, true},
      {litres, "40.05", false, false}, {litres, "1000", false, false},
      {litres, ".", true, true},       {litres, "-", false, false},
      {litres, "0.5", true, true},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(EntryCanBecome(k.rule, k.text), k.canBecome) << k.text;
    EXPECT_EQ(EntryMayEnd(k.rule, k.text), k.mayEnd) << k.text;
  }
  // The files' units keep the editor's own rules: no range, any text it builds
  EXPECT_EQ(EntryRuleFor(kAltSet, 1, kUsUnits), EntryRule{});
  EXPECT_EQ(EntryRuleFor(kFuelRem, 3, kMetricUnits), EntryRule{});  // computed, never typed
  EXPECT_TRUE(EntryCanBecome(EntryRule{}, "1E+07"));
  EXPECT_TRUE(EntryMayEnd(EntryRule{}, "-99999"));
}

TEST(Units, PresetsAndSingleChoicesHaveNames) {
  EXPECT_EQ(UnitsPreset("metric"), kMetricUnits);
  EXPECT_EQ(UnitsPreset("US"), kUsUnits);
  EXPECT_EQ(UnitsPreset("imperial"), std::nullopt);
  EXPECT_EQ(PressureUnitNamed("hPa"), PressureUnit::kHpa);
  EXPECT_EQ(TemperatureUnitNamed("C"), TemperatureUnit::kCelsius);
  EXPECT_EQ(FuelUnitNamed("l"), FuelUnit::kLitres);
  EXPECT_EQ(FuelUnitNamed("litres"), std::nullopt);
  for (PressureUnit u : {PressureUnit::kInHg, PressureUnit::kHpa})
    EXPECT_EQ(PressureUnitNamed(NameOf(u)), u);
}

}  // namespace
}  // namespace korvel::worksheet
