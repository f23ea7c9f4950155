// The kneeboard log: its content taken from the worksheet's own values and texts (nothing
// is worked out again), and its layout on a landscape page sized so that the columns hold
// their widest possible figures at 9 pt on A5 and proportionally larger on A4 and Letter.
#include "files/kneeboard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "files/file_prompt.h"
#include "files/worksheet_files.h"
#include "platform/calendar.h"
#include "platform/cp437.h"
#include "platform/mouse.h"
#include "presentation/cell_display.h"
#include "presentation/plan_check.h"
#include "worksheet/aircraft.h"
#include "worksheet/number_format.h"
#include "worksheet/units.h"

namespace korvel::files {
namespace {

using platform::PageFace;
using platform::VectorPage;
namespace ws_ = worksheet;

constexpr double kMmPt = 72.0 / 25.4;
// The remembered reserve in korvel.cfg, whole minutes.
constexpr std::string_view kReserveKey = "kneeboard.reserve";

// The worksheet's text of cell (c, r) in the pilot's units, without the blanks that place it
// in its box.
std::string Shown(const ws_::Worksheet& ws, std::int16_t c, std::int16_t r) {
  return platform::Utf8FromCp437Text(presentation::CellText(ws, c, r));
}

// The value cell (c, r) holds once shown, in the files' units: the arithmetic of the page
// (sums, the reserve) is done in them, and only its results are shown in the pilot's.
float StoredValue(const ws_::Worksheet& ws, std::int16_t c, std::int16_t r) {
  return presentation::ComputeCellForm(c, r, ws.Cell(c, r), ws.units).stored;
}

bool HasDigit(std::string_view text) {
  return text.find_first_of("0123456789") != std::string_view::npos;
}

// A quantity of fuel worked out on the page from gallons, in the pilot's unit.
std::string FuelAmount(const ws_::Units& units, float gallons) {
  const double shown = units.fuel == ws_::FuelUnit::kLitres ? ws_::LitresFromUsGallons(gallons)
                                                            : static_cast<double>(gallons);
  return ws_::FormatNumber(static_cast<float>(shown), 1);
}

// The fuel remaining after leg `row` (row 0: the fuel on board) as the worksheet shows it in
// the pilot's unit, but with its sign, and with the worksheet's "**" when it is below zero and
// `mark` asks for it. A figure without a form in that unit keeps the worksheet's text.
std::string RemainingText(const ws_::Worksheet& ws, std::int16_t row, bool mark) {
  const std::string shown = Shown(ws, ws_::kFuelRem, row);
  if (!HasDigit(shown)) return shown;
  const float stored = StoredValue(ws, ws_::kFuelRem, row);
  float v = stored;
  if (ws_::ShownConverted(ws_::kFuelRem, ws.units)) {
    v = static_cast<float>(ws_::ConvertedFigure(ws_::kFuelRem, stored, ws.units).value_or(0));
  }
  return ws_::FormatNumber(v, 1) + (mark && stored < 0 ? " **" : "");
}

std::string NameText(const ws_::Worksheet& ws, int k) {
  return platform::Utf8FromCp437Text(ws_::TrimBlanks(ws.Name(k)));
}

// A leg is flown when the pilot typed anything into it (the altimeter setting, which every
// fresh leg holds, does not count) or it has a distance.
bool LegUsed(const ws_::Worksheet& ws, std::int16_t r) {
  for (std::int16_t c : {ws_::kIndAlt, ws_::kWindDir, ws_::kWindVel, ws_::kTemp, ws_::kTas,
                         ws_::kTc, ws_::kMagVar, ws_::kMagDev, ws_::kLegDist, ws_::kCas}) {
    if (ws.Cell(c, r) != 0) return true;
  }
  return false;
}

// The leg a plan check line is about: "Leg N: ..." or "Leg N (A to B): ..." gives N; 0 for
// any other line.
int WarningLeg(std::string_view line) {
  if (line.substr(0, 4) != "Leg ") return 0;
  int leg = 0;
  std::size_t i = 4;
  while (i < line.size() && i < 6 && line[i] >= '0' && line[i] <= '9') {
    leg = leg * 10 + (line[i] - '0');
    ++i;
  }
  // "Leg N: ", or "Leg N (" before the leg's check points.
  return i < line.size() && (line[i] == ':' || line.substr(i, 2) == " (") ? leg : 0;
}

}  // namespace

std::optional<Paper> PaperByName(std::string_view name) {
  if (name == "a5") return Paper::kA5;
  if (name == "a4") return Paper::kA4;
  if (name == "letter") return Paper::kLetter;
  return std::nullopt;
}

double PaperWidthPt(Paper paper) {
  switch (paper) {
    case Paper::kA4:
      return 297 * kMmPt;
    case Paper::kLetter:
      return 11 * 72.0;
    case Paper::kA5:
      break;
  }
  return 210 * kMmPt;
}

double PaperHeightPt(Paper paper) {
  switch (paper) {
    case Paper::kA4:
      return 210 * kMmPt;
    case Paper::kLetter:
      return 8.5 * 72.0;
    case Paper::kA5:
      break;
  }
  return 148 * kMmPt;
}

std::string FigureText(const ws_::Worksheet& ws, Figure figure, std::int16_t row) {
  switch (figure) {
    case Figure::kAltitude:
      return Shown(ws, ws_::kIndAlt, row);
    case Figure::kWind:
      return Shown(ws, ws_::kWindDir, row) + "/" + Shown(ws, ws_::kWindVel, row);
    case Figure::kTc:
      return Shown(ws, ws_::kTc, row);
    case Figure::kTh:
      return Shown(ws, ws_::kTh, row);
    case Figure::kMh:
      return Shown(ws, ws_::kMh, row);
    case Figure::kCompass:
      return Shown(ws, ws_::kHdg, row);
    case Figure::kTas:
      return Shown(ws, ws_::kTas, row);
    case Figure::kGs:
      return Shown(ws, ws_::kEstGs, row);
    case Figure::kLegDistance:
      return Shown(ws, ws_::kLegDist, row);
    case Figure::kDistanceRemaining:
      return Shown(ws, ws_::kDistRem, row);
    case Figure::kEte:
      return Shown(ws, ws_::kEte, row);
    case Figure::kLegFuel:
      return Shown(ws, ws_::kFuel, row);
    case Figure::kFuelRemaining: {
      // The screen's five characters drop the sign of -140.0; on paper the figure keeps it,
      // beside the worksheet's mark of fuel that has run out.
      return RemainingText(ws, row, true);
    }
  }
  return {};
}

KneeboardContent ComposeKneeboard(const ws_::Worksheet& ws,
                                  const std::vector<std::string>& warnings, int reserveMinutes,
                                  std::string date) {
  KneeboardContent k;
  k.name = ws_::TrimBlanks(ws.CurrentFileName);
  k.aircraft = std::string(ws_::AircraftName(ws.AircraftType));
  k.date = std::move(date);
  for (int n = 1; n <= ws_::kNames; ++n) {
    const std::string name = NameText(ws, n);
    if (name.empty()) continue;
    if (k.departure.empty()) k.departure = name;
    k.destination = name;
  }
  k.totalDistance = Shown(ws, ws_::kLegDist, 0);
  k.totalTime = Shown(ws, ws_::kEte, 0);
  k.fuelOnBoard = RemainingText(ws, 0, false);
  k.fuelFlow = Shown(ws, ws_::kFuel, 0);
  k.fuelUnit = platform::Utf8FromCp437Text(ws_::UnitSymbol(ws_::kFuelRem, 1, ws.units));
  k.flowUnit = platform::Utf8FromCp437Text(ws_::UnitSymbol(ws_::kFuel, 0, ws.units));

  for (std::size_t i = 0; i < warnings.size(); ++i) k.notes.push_back(warnings[i]);

  float fuelUsed = 0;
  float atDestination = StoredValue(ws, ws_::kFuelRem, 0);
  std::int16_t lastRow = 0;
  int runsOutOn = 0;
  const bool climbMarked = ws.Name(1).front() == '/';
  for (std::int16_t r = 1; r <= ws_::kLegs; ++r) {
    if (!LegUsed(ws, r)) continue;
    KneeboardLeg leg;
    leg.leg = r;
    leg.to = NameText(ws, r + 1);
    leg.climb = r == 1 && climbMarked;
    leg.cannotBeFlown = ws.CannotBeFlown(r);
    for (std::size_t f = 0; f < kFigures; ++f) {
      leg.figures[f] = FigureText(ws, static_cast<Figure>(f), r);
    }
    for (std::size_t i = 0; i < warnings.size(); ++i) {
      if (WarningLeg(warnings[i]) == r) leg.notes.push_back(static_cast<int>(i + 1));
    }
    fuelUsed = static_cast<float>(static_cast<double>(fuelUsed) + StoredValue(ws, ws_::kFuel, r));
    atDestination = StoredValue(ws, ws_::kFuelRem, r);
    lastRow = r;
    if (atDestination < 0 && runsOutOn == 0) runsOutOn = r;
    k.legs.push_back(std::move(leg));
  }
  k.totalFuel = FuelAmount(ws.units, fuelUsed);
  k.fuelAtDestination = RemainingText(ws, lastRow, false);

  const float flow = StoredValue(ws, ws_::kFuel, 0);
  const float reserve = static_cast<float>(static_cast<double>(reserveMinutes) * flow / 60.0);
  std::string line = "Reserve " + std::to_string(reserveMinutes) + " min";
  if (flow <= 0) {
    line += ": no fuel flow given, the reserve cannot be worked out";
  } else {
    line += " = " + FuelAmount(ws.units, reserve) + " " + k.fuelUnit + " at " + k.fuelFlow + " " +
            k.flowUnit;
  }
  if (runsOutOn != 0) {
    k.shortOfDestination = true;
    line += "  \u00B7  fuel runs out on leg " + std::to_string(runsOutOn) +
            ": SHORT OF THE DESTINATION";
  } else {
    line += "  \u00B7  at the destination " + k.fuelAtDestination + " " + k.fuelUnit;
    if (flow > 0) {
      if (atDestination < reserve) {
        k.shortOfReserve = true;
        line +=
            "  \u00B7  SHORT OF THE RESERVE by " +
            FuelAmount(ws.units, static_cast<float>(static_cast<double>(reserve) - atDestination)) +
            " " + k.fuelUnit;
      } else {
        line += "  \u00B7  reserve kept";
      }
    }
  }
  k.reserveLine = line;
  return k;
}

namespace {

// What the page looks like at A5; the larger papers scale it.
constexpr double kBodyPt = 9;
constexpr double kTitlePt = 13;
constexpr double kMarginPt = 11 * kMmPt;  // a clipboard's clip covers less than 10 mm
constexpr double kPadPt = 2.5;            // between a column's rule and its text
constexpr double kLineFactor = 1.12;      // line height over text size
constexpr double kCapFactor = 0.36;       // half the capital height over text size
constexpr double kShade = 0.86;           // alternate rows: light enough for a laser's dither
constexpr double kRuleGrey = 0.45;

enum class Kind { kLeg, kTo, kFigure, kEtaAta, kActual, kNotes };

struct Column {
  Kind kind;
  std::string_view head;
  std::string_view unit;
  std::string_view widest;  // the widest text the column can ever hold, in either face
  double left = 0;
  double width = 0;
};

// The figures' widest texts follow from their cells' forms: three digits for the headings,
// speeds and leg distance, four for the distance remaining, five for the altitude, "hh:mm"
// for a time (the hours are cut to two digits), fuel to 999.9 and, remaining, to -999.9.
// The totals row adds up to eleven legs' fuel.
std::vector<Column> Columns(const KneeboardContent& k) {
  return {
      {Kind::kLeg, "Leg", "", "00"},
      {Kind::kTo, "To", "check point", ""},
      {Kind::kFigure, "Alt", "ft", "00000"},
      {Kind::kFigure, "Wind", "\u00B0/kt", "000/000"},
      {Kind::kFigure, "TC", "\u00B0", "000"},
      {Kind::kFigure, "TH", "\u00B0", "000"},
      {Kind::kFigure, "MH", "\u00B0", "000"},
      {Kind::kFigure, "CH", "\u00B0", "000"},
      {Kind::kFigure, "TAS", "kt", "000"},
      {Kind::kFigure, "GS", "kt", "-000"},
      {Kind::kFigure, "Dist", "nm", "0000"},
      {Kind::kFigure, "Rem", "nm", "0000"},
      {Kind::kFigure, "ETE", "h:mm", "00:00"},
      {Kind::kFigure, "Fuel", k.fuelUnit, "00000.0"},
      {Kind::kFigure, "Rem", k.fuelUnit, "-000.0 **"},
      {Kind::kEtaAta, "ETA", "ATA", "00:00"},
      {Kind::kActual, "Actual", k.fuelUnit, "000.0"},
      {Kind::kNotes, "Notes", "freq.", ""},
  };
}

class Layout {
 public:
  Layout(VectorPage& page, Paper paper) : page_(page) {
    const double width = PaperWidthPt(paper), height = PaperHeightPt(paper);
    const double a5w = PaperWidthPt(Paper::kA5) - 2 * kMarginPt;
    const double a5h = PaperHeightPt(Paper::kA5) - 2 * kMarginPt;
    scale_ = std::min((width - 2 * kMarginPt) / a5w, (height - 2 * kMarginPt) / a5h);
    left_ = kMarginPt;
    right_ = width - kMarginPt;
    top_ = kMarginPt;
    bottom_ = height - kMarginPt;
    result_.bodySizePt = Body();
    result_.tableLeft = left_;
    result_.tableRight = right_;
  }

  double Body() const { return kBodyPt * scale_; }
  double Line() const { return Body() * kLineFactor; }
  double Pad() const { return kPadPt * scale_; }

  double Width(PageFace face, std::string_view text, double size) {
    return page_.TextWidth(face, size, text);
  }

  // Text placed in the box [left, right]: at its left edge, or right-aligned.
  void Put(std::string_view text, PageFace face, double size, double left, double right,
           double baseline, bool alignRight = false) {
    const double x = alignRight ? right - Width(face, text, size) : left;
    page_.Text(x, baseline, face, size, text);
    result_.cells.push_back({std::string(text), face, size, x, left, right});
    result_.bottom = std::max(result_.bottom, baseline + 0.25 * size);
  }

  // `text` broken into at most `maxLines` lines no wider than `width`; a word wider than a
  // line is broken inside, and what does not fit ends the last line with an ellipsis.
  std::vector<std::string> Wrap(std::string_view text, PageFace face, double size, double width,
                                std::size_t maxLines) {
    std::vector<std::string> lines;
    std::string current;
    std::size_t i = 0;
    const auto fits = [&](const std::string& s) { return Width(face, s, size) <= width; };
    while (i < text.size()) {
      std::size_t end = text.find(' ', i);
      if (end == std::string_view::npos) end = text.size();
      std::string word(text.substr(i, end - i));
      i = end + 1;
      if (word.empty()) continue;
      std::string candidate = current.empty() ? word : current + " " + word;
      if (fits(candidate)) {
        current = candidate;
        continue;
      }
      if (!current.empty()) {
        lines.push_back(current);
        current.clear();
      }
      // A word on its own line, broken by characters (UTF-8 sequences kept whole).
      while (!fits(word)) {
        std::size_t cut = word.size();
        while (cut > 1 && !fits(word.substr(0, cut))) {
          do --cut;
          while (cut > 1 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80);
        }
        lines.push_back(word.substr(0, cut));
        word.erase(0, cut);
      }
      current = word;
    }
    if (!current.empty()) lines.push_back(current);
    if (lines.size() > maxLines) {
      lines.resize(maxLines);
      std::string& last = lines.back();
      while (!last.empty() && !fits(last + "\u2026")) {
        std::size_t cut = last.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(last[cut]) & 0xC0) == 0x80) --cut;
        last.erase(cut);
      }
      last += "\u2026";
    }
    return lines;
  }

  KneeboardLayout Draw(const KneeboardContent& k) {
    double y = top_;
    // Title: the worksheet and the aircraft at the left, the date at the right.
    const double title = kTitlePt * scale_;
    y += title;
    std::string heading = "Kneeboard log";
    if (!k.name.empty()) heading += "  " + k.name;
    if (!k.aircraft.empty()) heading += "  \u00B7  " + k.aircraft;
    const double dateWidth = Width(PageFace::kRegular, k.date, Body());
    Put(Wrap(heading, PageFace::kBold, title, right_ - left_ - dateWidth - 4 * Pad(), 1)[0],
        PageFace::kBold, title, left_, right_ - dateWidth - 4 * Pad(), y);
    Put(k.date, PageFace::kRegular, Body(), right_ - dateWidth, right_, y, true);
    y += 0.4 * Line();

    std::string route = "From " + (k.departure.empty() ? std::string("?") : k.departure) + " to " +
                        (k.destination.empty() ? std::string("?") : k.destination);
    route += "  \u00B7  " + k.totalDistance + " nm  \u00B7  " + k.totalTime +
             " h:mm  \u00B7  fuel on board " + k.fuelOnBoard + " " + k.fuelUnit +
             "  \u00B7  fuel flow " + k.fuelFlow + " " + k.flowUnit;
    for (const std::string& line : Wrap(route, PageFace::kRegular, Body(), right_ - left_, 2)) {
      y += Line();
      Put(line, PageFace::kRegular, Body(), left_, right_, y);
    }
    const PageFace reserveFace =
        k.shortOfDestination || k.shortOfReserve ? PageFace::kBold : PageFace::kRegular;
    for (const std::string& line : Wrap(k.reserveLine, reserveFace, Body(), right_ - left_, 2)) {
      y += Line();
      Put(line, reserveFace, Body(), left_, right_, y);
    }
    y += 0.6 * Line();

    std::vector<Column> columns = Columns(k);
    SizeColumns(columns);

    // Notes at the foot take what they need, up to what the rows leave them.
    std::vector<std::vector<std::string>> notes;
    const double noteIndent = Width(PageFace::kBold, "00 ", Body());
    for (std::size_t i = 0; i < k.notes.size(); ++i) {
      notes.push_back(Wrap(k.notes[i], PageFace::kRegular, Body(), right_ - left_ - noteIndent, 3));
    }
    const double headHeight = 2 * Line() + Pad();
    const double totalsHeight = Line() + Pad();
    // Two lines of a name, and room to write the times by hand; eleven such rows fit below
    // the longest heading the page can have.
    const double minRow = 2.15 * Line();
    const double maxRow = 4 * Line();
    const double legs = static_cast<double>(std::max<std::size_t>(k.legs.size(), 1));
    std::size_t noteLines = 0;
    for (const auto& n : notes) noteLines += n.size();
    const double notesRoom =
        notes.empty() ? 0 : 0.5 * Line() + static_cast<double>(noteLines) * Line();
    const double tableRoom = bottom_ - y - headHeight - totalsHeight;
    const double row = std::clamp((tableRoom - notesRoom) / legs, minRow, maxRow);

    y = DrawTable(k, columns, y, headHeight, row, totalsHeight);
    DrawNotes(notes, noteIndent, y + 0.5 * Line());
    return result_;
  }

 private:
  void SizeColumns(std::vector<Column>& columns) {
    double fixed = 0;
    Column* to = nullptr;
    Column* notes = nullptr;
    for (Column& c : columns) {
      c.width = std::max({Width(PageFace::kBold, c.head, Body()),
                          Width(PageFace::kRegular, c.unit, Body()),
                          Width(PageFace::kRegular, c.widest, Body()),
                          Width(PageFace::kBold, c.widest, Body())}) +
                2 * Pad();
      // Room to write a time or a fuel figure by hand.
      if (c.kind == Kind::kEtaAta || c.kind == Kind::kActual) {
        c.width = std::max(c.width, 30 * scale_);
      }
      if (c.kind == Kind::kTo) to = &c;
      if (c.kind == Kind::kNotes) notes = &c;
      if (c.kind != Kind::kTo && c.kind != Kind::kNotes) fixed += c.width;
    }
    // The check points and the notes share the rest of the width, the names the larger part.
    const double rest = std::max(0.0, right_ - left_ - fixed);
    notes->width = std::max(notes->width, rest * 0.4);
    to->width = std::max(to->width, rest - notes->width);
    double x = left_;
    for (Column& c : columns) {
      c.left = x;
      x += c.width;
    }
    result_.tableRight = x;
  }

  double Baseline(double top, double height, double lines, double index) const {
    const double mid = top + height / 2;
    return mid - (lines - 1) * Line() / 2 + index * Line() + kCapFactor * Body();
  }

  double DrawTable(const KneeboardContent& k, const std::vector<Column>& columns, double y,
                   double headHeight, double row, double totalsHeight) {
    const double tableLeft = columns.front().left;
    const double tableRight = columns.back().left + columns.back().width;
    const double thin = 0.4 * scale_, bold = 0.9 * scale_;
    // Shading first, so the rules and text lie on it.
    const double bodyTop = y + headHeight;
    for (std::size_t i = 0; i < k.legs.size(); ++i) {
      if (i % 2 == 1) {
        page_.FillRect(tableLeft, bodyTop + static_cast<double>(i) * row, tableRight - tableLeft,
                       row, kShade);
      }
    }
    // Head: the name above, its unit below.
    for (const Column& c : columns) {
      const double l = c.left + Pad(), r = c.left + c.width - Pad();
      const bool right = c.kind == Kind::kFigure;
      Put(c.head, PageFace::kBold, Body(), l, r, Baseline(y, headHeight, 2, 0), right);
      if (!c.unit.empty()) {
        Put(c.unit, PageFace::kRegular, Body(), l, r, Baseline(y, headHeight, 2, 1), right);
      }
    }
    double top = bodyTop;
    for (const KneeboardLeg& leg : k.legs) {
      for (std::size_t ci = 0; ci < columns.size(); ++ci) {
        const Column& c = columns[ci];
        const double l = c.left + Pad(), r = c.left + c.width - Pad();
        switch (c.kind) {
          case Kind::kLeg:
            Put(std::to_string(leg.leg), PageFace::kBold, Body(), l, r, Baseline(top, row, 1, 0),
                true);
            break;
          case Kind::kTo: {
            // A climb or a leg that cannot be flown (the wind at or above the TAS) says so on the
            // name's second line, in bold for the leg that cannot be flown.
            const bool marked = leg.climb || leg.cannotBeFlown;
            std::vector<std::string> lines =
                Wrap(leg.to.empty() ? std::string("(no name)") : leg.to, PageFace::kRegular, Body(),
                     r - l, marked ? 1 : 2);
            if (leg.cannotBeFlown) {
              const std::string mark = Wrap("wind > TAS", PageFace::kBold, Body(), r - l, 1)[0];
              Put(mark, PageFace::kBold, Body(), l, r, Baseline(top, row, 2, 1));
              lines.resize(1);
              Put(lines[0], PageFace::kRegular, Body(), l, r, Baseline(top, row, 2, 0));
              break;
            }
            if (leg.climb) lines.push_back("(climb)");
            for (std::size_t li = 0; li < lines.size(); ++li) {
              Put(lines[li], PageFace::kRegular, Body(), l, r,
                  Baseline(top, row, static_cast<double>(lines.size()), static_cast<double>(li)));
            }
            break;
          }
          case Kind::kFigure: {
            const std::size_t f = ci - 2;
            Put(leg.figures[f], PageFace::kRegular, Body(), l, r, Baseline(top, row, 1, 0), true);
            break;
          }
          case Kind::kEtaAta:
            // ETA above, ATA below a faint rule.
            page_.Line(c.left + Pad(), top + row / 2, c.left + c.width - Pad(), top + row / 2, thin,
                       0.7);
            break;
          case Kind::kActual:
            break;
          case Kind::kNotes:
            if (!leg.notes.empty()) {
              std::string refs = leg.notes.size() == 1 ? "Note " : "Notes ";
              for (std::size_t i = 0; i < leg.notes.size(); ++i) {
                refs += (i > 0 ? ", " : "") + std::to_string(leg.notes[i]);
              }
              Put(Wrap(refs, PageFace::kRegular, Body(), r - l, 1)[0], PageFace::kRegular, Body(),
                  l, r, top + Line() * 0.9);
            }
            break;
        }
      }
      top += row;
    }
    // Totals.
    const double totalsTop = top;
    for (std::size_t ci = 0; ci < columns.size(); ++ci) {
      const Column& c = columns[ci];
      const double l = c.left + Pad(), r = c.left + c.width - Pad();
      const double base = Baseline(totalsTop, totalsHeight, 1, 0);
      std::string text;
      if (c.kind == Kind::kTo) {
        Put("Total", PageFace::kBold, Body(), l, r, base);
        continue;
      }
      if (c.kind != Kind::kFigure) continue;
      switch (static_cast<Figure>(ci - 2)) {
        case Figure::kLegDistance:
          text = k.totalDistance;
          break;
        case Figure::kEte:
          text = k.totalTime;
          break;
        case Figure::kLegFuel:
          text = k.totalFuel;
          break;
        case Figure::kFuelRemaining:
          text = k.fuelAtDestination + (k.shortOfDestination ? " **" : "");
          break;
        default:
          continue;
      }
      Put(text, PageFace::kBold, Body(), l, r, base, true);
    }
    const double end = totalsTop + totalsHeight;
    // Rules: between the rows, between the columns, and a frame.
    page_.Line(tableLeft, bodyTop, tableRight, bodyTop, bold, 0);
    for (double t = bodyTop + row; t < totalsTop - 0.5 * row; t += row) {
      page_.Line(tableLeft, t, tableRight, t, thin, kRuleGrey);
    }
    page_.Line(tableLeft, totalsTop, tableRight, totalsTop, bold, 0);
    for (std::size_t ci = 1; ci < columns.size(); ++ci) {
      const double x = columns[ci].left;
      page_.Line(x, y, x, end, thin, kRuleGrey);
    }
    page_.Line(tableLeft, y, tableRight, y, bold, 0);
    page_.Line(tableLeft, end, tableRight, end, bold, 0);
    page_.Line(tableLeft, y, tableLeft, end, bold, 0);
    page_.Line(tableRight, y, tableRight, end, bold, 0);
    result_.bottom = std::max(result_.bottom, end);
    return end;
  }

  void DrawNotes(const std::vector<std::vector<std::string>>& notes, double indent, double y) {
    // A page holds what it holds: when the notes do not all fit, the last line says how many
    // more there are and where to read them.
    std::size_t shown = 0;
    double need = 0;
    for (std::size_t i = 0; i < notes.size(); ++i) {
      const double lines = static_cast<double>(notes[i].size()) * Line();
      const double more = i + 1 < notes.size() ? Line() : 0;
      if (y + need + lines + more > bottom_ + 0.2 * Line()) break;
      need += lines;
      ++shown;
    }
    for (std::size_t i = 0; i < shown; ++i) {
      const double base = y + Line() - 0.2 * Body();
      Put(std::to_string(i + 1), PageFace::kBold, Body(), left_, left_ + indent - Pad(), base);
      for (std::size_t li = 0; li < notes[i].size(); ++li) {
        Put(notes[i][li], PageFace::kRegular, Body(), left_ + indent, right_,
            base + static_cast<double>(li) * Line());
      }
      y += static_cast<double>(notes[i].size()) * Line();
    }
    if (shown < notes.size()) {
      Put("and " + std::to_string(notes.size() - shown) +
              " more notes: korvel --check gives them all",
          PageFace::kBold, Body(), left_ + indent, right_, y + Line() - 0.2 * Body());
    }
  }

  VectorPage& page_;
  double scale_ = 1;
  double left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;
  KneeboardLayout result_;
};

}  // namespace

KneeboardLayout DrawKneeboard(VectorPage& page, const KneeboardContent& content, Paper paper) {
  Layout layout(page, paper);
  return layout.Draw(content);
}

std::vector<std::uint8_t> MakeKneeboardPdf(platform::PrinterChannel& printer,
                                           const KneeboardContent& content, Paper paper,
                                           std::string& error) {
  platform::PageInfo info;
  info.widthPt = PaperWidthPt(paper);
  info.heightPt = PaperHeightPt(paper);
  info.title = "Kneeboard log" + (content.name.empty() ? std::string() : " " + content.name);
  std::unique_ptr<VectorPage> page = printer.NewVectorPage(info, error);
  if (!page) return {};
  DrawKneeboard(*page, content, paper);
  return page->Finish(error);
}

std::string KneeboardFileName(const ws_::Worksheet& ws) {
  const std::string name = ws_::TrimBlanks(ws.CurrentFileName);
  return name.empty() ? "kneeboard.pdf" : name + "-kneeboard.pdf";
}

int RememberedReserveMinutes(const Settings& settings) {
  return static_cast<int>(
      settings.GetInt(kReserveKey, 0, kMaxReserveMinutes).value_or(kDefaultReserveMinutes));
}

void PrintKneeboard(presentation::Display& p, platform::FileStore& files,
                    platform::PrinterChannel& printer, const ws_::Worksheet& ws,
                    Settings& settings) {
  const int remembered = RememberedReserveMinutes(settings);
  const std::optional<int> reserve =
      PromptMinutes(p, "Reserve min", remembered, kMaxReserveMinutes);
  if (!reserve) return;
  platform::MouseHide(p.mouse, p.machine.host);
  bool kept = true;
  if (*reserve != remembered) {
    // The choice is kept for the next run as the aircraft type is; a file that cannot be
    // written leaves the choice for this run and says so, as a failed Save does.
    if (settings.Set(kReserveKey, std::to_string(*reserve))) {
      kept = WriteSettingsFile(files, settings);
    }
  }
  const KneeboardContent content =
      ComposeKneeboard(ws, presentation::PlanWarnings(ws), *reserve, platform::LocalDateText());
  std::string error;
  const std::vector<std::uint8_t> pdf = MakeKneeboardPdf(printer, content, Paper::kA5, error);
  const std::string file = KneeboardFileName(ws);
  bool written = false;
  if (pdf.empty()) {
    files.Report(file + ": " + error);
  } else {
    written = files.WriteReplace(file, pdf);
  }
  if (!kept) ShowFileMessage(p, "Not saved");
  ShowFileMessage(p, written ? "Printed" : "Not printed");
  platform::MouseShow(p.mouse, p.machine.host);
}

}  // namespace korvel::files
