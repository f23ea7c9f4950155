// The kneeboard log: the plan as a pilot flies it, one landscape page of A5, A4 or Letter
// with a row for each flown leg, blank columns to fill in during the flight, the fuel
// reserve and the plan check's warnings. Laid out from the worksheet's own values, drawn on a
// vector page (platform/vector_page.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/settings.h"
#include "platform/printer.h"
#include "platform/vector_page.h"
#include "presentation/text.h"
#include "worksheet/model.h"

namespace korvel::files {

enum class Paper { kA5, kA4, kLetter };

// "a5", "a4", "letter" (the command line's words); nullopt for any other.
std::optional<Paper> PaperByName(std::string_view name);
// Landscape page size in points.
double PaperWidthPt(Paper paper);
double PaperHeightPt(Paper paper);

// The day VFR reserve; 45 minutes is the night one. Any whole number of minutes from 0 to
// kMaxReserveMinutes may be chosen.
inline constexpr int kDefaultReserveMinutes = 30;
inline constexpr int kMaxReserveMinutes = 600;
// The reserve remembered between runs, kDefaultReserveMinutes until one is chosen.
int RememberedReserveMinutes(const Settings& settings);

// The figure columns of a leg, in the order of the page.
enum class Figure {
  kAltitude,
  kWind,
  kTc,
  kTh,
  kMh,
  kCompass,
  kTas,
  kGs,
  kLegDistance,
  kDistanceRemaining,
  kEte,
  kLegFuel,
  kFuelRemaining,
};
inline constexpr std::size_t kFigures = 13;

struct KneeboardLeg {
  std::int16_t leg = 0;  // 1..11
  std::string to;        // the check point the leg ends at, UTF-8, without padding blanks
  bool climb = false;
  bool cannotBeFlown = false;  // a distance and an airspeed, but no ground speed
  std::array<std::string, kFigures> figures;
  std::vector<int> notes;  // numbers of the notes about this leg
};

// Everything the page shows, as text: what the layout places and what the tests read back.
struct KneeboardContent {
  std::string name;      // the worksheet's name; empty for an unsaved worksheet
  std::string aircraft;  // "C172"; empty for a type that names no aircraft
  std::string date;
  std::string departure;    // the first named check point
  std::string destination;  // the last named check point
  std::string totalDistance;
  std::string totalTime;
  std::string fuelOnBoard;
  std::string fuelFlow;
  std::string fuelUnit = "gal";  // the pilot's: "gal" or "L"
  std::string flowUnit = "gal/h";
  std::vector<KneeboardLeg> legs;
  std::string totalFuel;  // the fuel of the flown legs together
  std::string fuelAtDestination;
  std::string reserveLine;  // reserve minutes and fuel, and whether the plan keeps it
  bool shortOfDestination = false;
  bool shortOfReserve = false;
  std::vector<std::string> notes;  // the plan check's warnings, numbered from 1 in order
};

// One figure of leg `row` as the page shows it: the worksheet's own text of the cell in the
// pilot's units, except the fuel remaining, which keeps its sign beside the worksheet's "**"
// mark.
std::string FigureText(const worksheet::Worksheet& ws, Figure figure, std::int16_t row);

// The page's content for `ws`. `warnings` are the plan check's lines ("Leg N: ..."), in
// order; `date` is printed as given.
KneeboardContent ComposeKneeboard(const worksheet::Worksheet& ws,
                                  const std::vector<std::string>& warnings, int reserveMinutes,
                                  std::string date);

// A text the layout put into a box of the table, for the tests that check nothing
// overflows: the text's start x and the box's edges, in points.
struct PlacedText {
  std::string text;
  platform::PageFace face = platform::PageFace::kRegular;
  double sizePt = 0;
  double x = 0;
  double left = 0;
  double right = 0;
};

struct KneeboardLayout {
  double bodySizePt = 0;  // the size of the table's text
  double tableLeft = 0;
  double tableRight = 0;
  double bottom = 0;  // the lowest point drawn
  std::vector<PlacedText> cells;
};

// Lays the content out on `page` (already of the paper's size) and draws it.
KneeboardLayout DrawKneeboard(platform::VectorPage& page, const KneeboardContent& content,
                              Paper paper);

// The whole PDF; empty with `error` when the printer's vector page could not make it.
std::vector<std::uint8_t> MakeKneeboardPdf(platform::PrinterChannel& printer,
                                           const KneeboardContent& content, Paper paper,
                                           std::string& error);

// "NAME-kneeboard.pdf" beside the worksheet, or "kneeboard.pdf" for one never saved or
// loaded.
std::string KneeboardFileName(const worksheet::Worksheet& ws);

// A right click on the Print box: asks for the fuel reserve (the remembered one offered;
// Escape makes nothing), remembers a changed one, then writes the kneeboard log of the
// worksheet on the screen, on A5, beside it; "Printed" at the message place, or "Not
// printed" with the reason on standard error.
void PrintKneeboard(presentation::Display& p, platform::FileStore& files,
                    platform::PrinterChannel& printer, const worksheet::Worksheet& ws,
                    Settings& settings);

}  // namespace korvel::files
