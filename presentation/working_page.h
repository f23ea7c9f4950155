// How a computed cell was worked out: the text of its working, made from the worksheet's own
// arithmetic, and the page that shows it over the worksheet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "presentation/text.h"
#include "worksheet/model.h"

namespace korvel::presentation {

// Where the working page's running text starts, below its heading.
inline constexpr std::int16_t kWorkingTextY = 80;

struct Working {
  std::string title;               // "Ground speed (EST GS), leg 2"
  std::vector<std::string> lines;  // code page 437 text, one line each
  // The figure the working ends with, as the cell would hold it, and what the cell holds:
  // equal whenever the worksheet was worked out from its current inputs.
  float result = 0;
  float cell = 0;
  bool computed = false;  // false: the cell is typed, and there is no working to show
};

// The working of cell (c, r): the calculation is run again on a copy of `ws`, writing down
// its intermediates as it goes, so every figure is the program's own single-precision value.
// Any cell may be asked for; a typed cell says so.
Working WorkCell(const worksheet::Worksheet& ws, std::int16_t c, std::int16_t r);
// True for the cells that a calculation fills: the leg results, the remainders and totals.
bool IsComputedCell(const worksheet::Worksheet& ws, std::int16_t c, std::int16_t r);
// The column of a heading as the worksheet and the command line name it ("GS", "EST GS",
// "TH", "Fuel Rem", ...), case-insensitive; 0 when there is none.
std::int16_t ColumnByHeading(std::string_view heading);

// The page's running text: the lines as paragraphs, and the closing line.
std::string WorkingPageText(const Working& w);
// Draws the page of `w` over the text window, which it clears; the pointer is not touched.
void DrawWorkingPage(Display& p, const Working& w);
// The working page: drawn like the information page over the text window, it waits for a
// key or a click and then gives the worksheet back as it was.
void ShowWorking(Display& p, const worksheet::Worksheet& ws, std::int16_t c, std::int16_t r);

}  // namespace korvel::presentation
