// Program state for screen tests as start-up leaves it before the worksheet is first drawn,
// and a filled sample worksheet.
#pragma once

#include <cstdint>

#include "app/program.h"
#include "interaction/main_loop.h"
#include "platform/font_service.h"
#include "platform/mouse.h"
#include "platform/screen.h"
#include "presentation/cell_display.h"
#include "presentation/text.h"
#include "worksheet/calculations.h"
#include "worksheet/model.h"
#include "worksheet/stored_form.h"
#include "worksheet/units.h"

namespace korvel::testing {

inline void SetColour(Program& p, std::int16_t attribute, int r, int g, int b) {
  platform::SetPalette(p.machine, attribute, r + 256 * g + 65536 * b);
}

// The mouse reset, the display open, the fonts registered from the build directory and
// loaded, text rows 4..30 as the cleared text window, the palette as start-up and the
// introduction leave it (the grey background, yellow 14), and the worksheet's initial
// cells. The title band is left at attribute 0.
// False when the fonts could not be registered.
inline bool PrepareWorksheetScreen(Program& p) {
  platform::MouseReset(p.mouse, p.machine.host);
  if (!platform::SetGraphicsMode(p.machine)) return false;
  platform::FontInit(p.fonts, 12, 12);
  const int helve = platform::FontRegister(p.fonts, p.files, "HELVE.FON");
  const int tmsre = platform::FontRegister(p.fonts, p.files, "TMSRE.FON");
  platform::SetTextWindow(p.machine, 4, 30);
  platform::ClearTextWindow(p.machine);
  platform::FontLoadList(p.fonts, "N1/N2/N3/N4/N5/N6/N7/N8/N9/N10/N11/N12");
  platform::FontSetCharset(p.fonts, 0);
  presentation::SetTextDirection(p.display, 0);
  presentation::SetPen(p.display, 0, 0);
  SetColour(p, 2, 0, 0, 0);
  SetColour(p, 7, 0, 35, 25);
  SetColour(p, 8, 0, 0, 0);
  SetColour(p, 4, 50, 0, 0);
  SetColour(p, 0, 20, 20, 20);
  SetColour(p, 14, 63, 63, 0);
  worksheet::SetInitialCells(p.ws);
  return helve == 6 && tmsre == 6;
}

// The sample flight's check points and aircraft: a climb from 1200 ft in a C172, the TAS
// typed.
inline void NameSampleFlight(worksheet::Worksheet& ws) {
  ws.AircraftType = 2;
  ws.TasEntered = 1;
  ws.SetName(1, "/1200");
  ws.SetName(2, "Lake Ridge");
  ws.SetName(3, "Highway 40 bridge");
  ws.SetName(4, "Millbrook VOR");
  ws.SetName(5, "Cedar Falls (CDF)");
}

// The sample flight's four legs: altitude, wind, course, TAS, variation, deviation and
// distance, the figures that have no unit choice.
inline void PutSampleLegs(worksheet::Worksheet& ws) {
  using namespace worksheet;
  struct Leg {
    float indAlt, windDir, windVel, tc, tas, var, dev, dist;
  };
  constexpr Leg kLegs[] = {
      {5500, 270, 15, 85, 110, 3, -2, 24},
      {5500, 270, 15, 110, 112, 3, 1, 31},
      {5500, 280, 20, 60, 112, 3, 0, 42},
      {4500, 290, 12, 15, 110, 4, -1, 38},
  };
  std::int16_t r = 1;
  for (const Leg& leg : kLegs) {
    ws.Cell(kIndAlt, r) = leg.indAlt;
    ws.Cell(kWindDir, r) = leg.windDir;
    ws.Cell(kWindVel, r) = leg.windVel;
    ws.Cell(kTc, r) = leg.tc;
    ws.Cell(kTas, r) = leg.tas;
    ws.Cell(kMagVar, r) = leg.var;
    ws.Cell(kMagDev, r) = leg.dev;
    ws.Cell(kLegDist, r) = leg.dist;
    ++r;
  }
}

// A planned flight: a climb from a field at 1200 ft in a C172, four legs with wind, course,
// airspeed, variation, deviation and distance, and too little fuel on board, so that the
// fuel remaining runs negative. The computed cells are filled by RecalcAll, which also
// draws them; callers clear the text window before they draw the worksheet.
inline void FillSampleWorksheet(Program& p) {
  using namespace worksheet;
  Worksheet& ws = p.ws;
  NameSampleFlight(ws);
  PutSampleLegs(ws);
  constexpr float kTemperaturesF[] = {50, 48, 46, 52};
  for (std::int16_t r = 1; r <= 4; ++r) ws.Cell(kTemp, r) = kTemperaturesF[r - 1];
  ws.Cell(kFuel, 0) = 8.5f;
  ws.Cell(kFuelRem, 0) = 10.0f;
  interaction::RecalcAllShown(p.display, p.ws);
}

// The same flight as a pilot reads it from a European briefing, shown in hectopascals,
// degrees Celsius and litres: each figure typed in its unit and held in the files' unit as
// the editor stores it, then RecalcAll, which draws the computed cells.
inline void FillSampleMetricWorksheet(Program& p) {
  using namespace worksheet;
  Worksheet& ws = p.ws;
  ws.units = kMetricUnits;
  SetInitialCells(ws);
  NameSampleFlight(ws);
  PutSampleLegs(ws);
  auto typed = [&](ColumnId c, std::int16_t r, float figure) {
    ws.Cell(c, r) = StoredForm(c, r, FileValueTyped(c, figure, ws.units), ws.units);
  };
  constexpr float kTemperaturesC[] = {10, 9, 8, 11};
  constexpr float kQnh[] = {1013, 1013, 1009, 1009};
  for (std::int16_t r = 1; r <= 4; ++r) {
    typed(kTemp, r, kTemperaturesC[r - 1]);
    typed(kAltSet, r, kQnh[r - 1]);
  }
  typed(kFuel, 0, 32.0f);
  typed(kFuelRem, 0, 38.0f);
  interaction::RecalcAllShown(p.display, p.ws);
}

}  // namespace korvel::testing
