// The worksheet screen: the red grid, its headings and coloured boxes, every value and name,
// the totals strip and the column of command boxes.
#include "presentation/worksheet_layout.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/screen.h"
#include "presentation/cell_display.h"
#include "presentation/text.h"
#include "worksheet/aircraft.h"

namespace korvel::presentation {
namespace {

// Every grid line is red, and every fill stops at red: the fills below rely on the lines
// drawn before them to keep them in their boxes.
constexpr int kGridAttribute = 4;

void Line(Display& p, int x1, int y1, int x2, int y2) {
  platform::DrawLine(p.machine, x1, y1, x2, y2, kGridAttribute);
}

void Fill(Display& p, int x, int y, int attribute) {
  platform::FloodFill(p.machine, x, y, attribute, kGridAttribute);
}

void Text(Display& p, std::int16_t x, std::int16_t y, std::string_view text) {
  SetPen(p, x, y);
  DrawTextAtPen(p, text);
}

// The check point column: blue name bands under a white heading box.
void DrawCheckpointColumn(Display& p) {
  Fill(p, 12, 87, 1);
  for (int y = 90; y <= 442; y += 32) Line(p, 10, y, 151, y);
  Fill(p, 12, 87, 15);
  SelectFace(p, 1, 10);
  SetTextColor(p, 2);
  Text(p, 20, 64, "Check Points (Fixes)");
}

// The leg bands with their double lines, and the altitude and wind columns.
void DrawLegBandsAndWind(Display& p, const worksheet::Units& units) {
  Line(p, 151, 106, 550, 106);
  Line(p, 151, 458, 550, 458);
  Fill(p, 153, 103, 15);
  Fill(p, 153, 108, 11);
  for (int y = 106; y <= 458; y += 32) {
    Line(p, 151, y, 550, y);
    Line(p, 151, y - 1, 550, y - 1);
  }
  // The open strip below the last leg already holds the background; this fill only makes
  // sure of it and must not run out of the strip.
  Fill(p, 200, 462, 0);

  Line(p, 200, 57, 200, 458);
  Text(p, 157, 58, "Ind Alt");
  // Kept on purpose: the worksheet's own pens; the "t" of "Pres Alt" touches the line at x 200.
  Text(p, 153, 72, "Pres Alt");
  Text(p, 153, 86, "Den Alt");

  Line(p, 260, 57, 260, 458);
  Line(p, 200, 71, 260, 71);
  Line(p, 200, 88, 260, 88);
  Line(p, 230, 71, 230, 88);
  Fill(p, 214, 58, 2);
  SetTextColor(p, 15);
  Text(p, 212, 56, "WIND");
  SetTextColor(p, 2);
  Text(p, 204, 72, "Dir     Vel");
  DrawUnitHeading(p, units, worksheet::UnitChoice::kTemperature, 2);
}

// The columns that hold two values a leg, one above the other (the wind over the temperature,
// CAS over TAS, each course or heading over its correction, the distances, the ground speed
// over the altimeter setting, the fuel over the fuel remaining): a line across the middle of
// each leg band, and the divider between the wind's direction and speed. The computed values'
// boxes are filled later and stop at these lines.
void DrawHalfBandLines(Display& p) {
  for (int y = 106; y <= 426; y += 32) {
    Line(p, 230, y, 230, y + 16);
    Line(p, 200, y + 16, 380, y + 16);
    Line(p, 410, y + 16, 470, y + 16);
    Line(p, 500, y + 16, 550, y + 16);
  }
}

// The airspeed, course and heading columns up to the compass heading.
void DrawHeadingColumns(Display& p) {
  Line(p, 290, 57, 290, 458);
  Text(p, 262, 64, "CAS");
  Text(p, 262, 87, "TAS");
  for (int x = 320; x <= 500; x += 30) Line(p, x, 57, x, 458);
  Line(p, 550, 57, 550, 458);
  DrawHalfBandLines(p);
  Line(p, 260, 82, 380, 82);
  SelectFace(p, 1, 10);
  Text(p, 296, 64, "TC");
  Text(p, 326, 64, "TH");
  Text(p, 355, 64, "MH");
  SelectFace(p, 1, 8);
  Text(p, 293, 88, "WCA");
  Text(p, 326, 88, "Var");
  Text(p, 355, 88, "Dev");
  SetTextDirection(p, 1);
  Text(p, 382, 103, "Course");
  Text(p, 395, 103, "Heading");
  SetTextDirection(p, 0);
}

// Distance, ground speed, altimeter, time and fuel headings with the row-0 boxes.
void DrawDistanceAndFuel(Display& p, const worksheet::Units& units) {
  Line(p, 410, 69, 440, 69);
  Line(p, 410, 81, 470, 81);
  Line(p, 410, 93, 440, 93);
  Fill(p, 412, 95, 11);
  Fill(p, 417, 58, 2);
  SelectFace(p, 1, 8);
  SetTextColor(p, 15);
  Text(p, 416, 57, "Dist.");
  SetTextColor(p, 2);
  Text(p, 416, 68, "Leg");
  Text(p, 414, 81, "Rem.");
  Text(p, 447, 57, "Est");
  Text(p, 448, 68, "GS");
  DrawUnitHeading(p, units, worksheet::UnitChoice::kPressure, 2);
  SelectFace(p, 1, 10);
  Text(p, 472, 74, "ETE");
  SelectFace(p, 1, 8);

  Line(p, 500, 69, 550, 69);
  Line(p, 500, 83, 550, 83);
  Line(p, 500, 95, 550, 95);
  Fill(p, 502, 71, 11);
  DrawUnitHeading(p, units, worksheet::UnitChoice::kFuel, 2);
  Text(p, 514, 94, "Rem.");

  Line(p, 470, 458, 470, 474);
  Line(p, 500, 458, 500, 474);
  Line(p, 470, 474, 550, 474);
  Fill(p, 502, 460, 11);
}

// "Totals", the aircraft type, and the cyan boxes of every computed value.
void DrawTotalsAndComputedBoxes(Display& p, const worksheet::Worksheet& ws) {
  SelectFace(p, 1, 12);
  SetTextColor(p, 14);
  Text(p, 423, 457, "Totals");
  Text(p, 210, 457, "A/C Type: ");
  SetPen(p, 285, 457);
  SetTextColor(p, 15);
  ShowAircraftType(p, ws);
  Fill(p, 472, 460, 3);
  Fill(p, 414, 95, 3);
  // WCA, TH, MH, compass heading, distance remaining, ground speed, ETE, fuel remaining.
  static constexpr std::array<std::array<int, 2>, 8> kComputedBoxes = {
      {{297, 94}, {327, 76}, {357, 76}, {387, 85}, {414, 94}, {445, 76}, {473, 85}, {512, 94}}};
  for (int r = 1; r <= worksheet::kLegs; ++r) {
    for (const auto& box : kComputedBoxes) Fill(p, box[0], 32 * r + box[1], 3);
  }
  SelectFace(p, 1, 14);
  SetTextColor(p, 14);
  Text(p, 557, 55, "Edit:");
}

void DrawValuesAndNames(Display& p, const worksheet::Worksheet& ws) {
  for (std::int16_t c = worksheet::kIndAlt; c <= worksheet::kAltSet; ++c) {
    for (std::int16_t r = 1; r <= worksheet::kLegs; ++r) ShowCell(p, ws, c, r, Ink::kDraw);
  }
  SetTextColor(p, 15);
  SelectFace(p, 1, 10);
  for (std::int16_t k = 1; k <= worksheet::kNames; ++k) DrawCheckpointName(p, ws, k);
  for (std::int16_t c : worksheet::kShownTotals) ShowCell(p, ws, c, 0, Ink::kDraw);
}

// Kept on purpose: "Calc" is drawn yellow whatever CalcMode says; a click on Calc puts it right.
void DrawCommandBoxes(Display& p) {
  static constexpr std::array<std::string_view, 7> kCaptions = {"Save", "Load", "Print", "Info",
                                                                "Calc", "Type", "Quit"};
  SetTextColor(p, 14);
  SelectFace(p, 1, 10);
  for (int k = 0; k < static_cast<int>(kCaptions.size()); ++k) {
    const int y = 200 + 40 * k;
    platform::FillBox(p.machine, 569, y + 6, 609, y + 26, 2);
    platform::FillBox(p.machine, 575, y, 615, y + 20, 7);
    Text(p, 579, static_cast<std::int16_t>(y + 2), kCaptions[static_cast<std::size_t>(k)]);
  }
}

}  // namespace

void DrawWorksheet(Display& p, const worksheet::Worksheet& ws) {
  platform::DrawPath(p.machine, "C4 S4 BM10,57 M550,57 M550,474 BM10,474 M10,57");
  platform::DrawPath(p.machine, "BM151,57 M151,474 BM10,474 M151,474");
  DrawCheckpointColumn(p);
  DrawLegBandsAndWind(p, ws.units);
  DrawHeadingColumns(p);
  DrawDistanceAndFuel(p, ws.units);
  DrawTotalsAndComputedBoxes(p, ws);
  DrawValuesAndNames(p, ws);
  DrawCommandBoxes(p);
}

void DrawCalcCaption(Display& p, std::int16_t attribute) {
  SetTextColor(p, attribute);
  SelectFace(p, 1, 10);
  SetPen(p, 579, 362);
  DrawTextAtPen(p, "Calc");
}

void DrawUnitHeading(Display& p, const worksheet::Units& units, worksheet::UnitChoice choice,
                     std::int16_t colour) {
  using worksheet::UnitChoice;
  const bool converted = choice == UnitChoice::kPressure
                             ? units.pressure == worksheet::PressureUnit::kHpa
                         : choice == UnitChoice::kTemperature
                             ? units.temperature == worksheet::TemperatureUnit::kCelsius
                             : units.fuel == worksheet::FuelUnit::kLitres;
  SetTextColor(p, colour);
  switch (choice) {
    case UnitChoice::kTemperature:
      SelectFace(p, 1, 10);
      // Character 248 is the code page 437 degree sign.
      Text(p, 204, 88,
           converted ? "Temp \xF8"
                       "C"
                     : "Temp \xF8"
                       "F");
      break;
    case UnitChoice::kPressure:
      SelectFace(p, 1, 8);
      if (converted) {
        Text(p, 444, 81, "QNH");
        Text(p, 446, 92, "hPa");
      } else {
        Text(p, 448, 81, "Alt");
        Text(p, 445, 92, "Set");
      }
      break;
    case UnitChoice::kFuel:
      SelectFace(p, 1, 8);
      Text(p, 514, 57, converted ? "L/h" : "GPH");
      Text(p, 514, 83, converted ? "Fuel L" : "Fuel");
      break;
    case UnitChoice::kNone:
      break;
  }
}

void ShowAircraftType(Display& p, const worksheet::Worksheet& ws) {
  if (const worksheet::AircraftTypeEntry* type = worksheet::FindAircraftType(ws.AircraftType)) {
    DrawTextAtPen(p, type->name);
  }
}

}  // namespace korvel::presentation
