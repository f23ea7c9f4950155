// The introduction at start and the information page of the Info box.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "presentation/text.h"

namespace korvel::worksheet {
struct Worksheet;
}

namespace korvel::presentation {

// Where the plan check page's running text starts, below its heading.
inline constexpr std::int16_t kPlanCheckTextY = 80;

// Joins a text list ending with "XXX": items by one blank, "~" as carriage returns.
std::string JoinText(std::span<const std::string_view> items);
std::span<const std::string_view> IntroductionText();
std::span<const std::string_view> InfoText();

void ShowIntroduction(Display& p);
// The plan check's warnings in code page 437, one paragraph each, or a line saying there are
// none.
std::vector<std::string> PlanCheckPageLines(const std::vector<std::string>& warnings);
// Draws the plan check page of `warnings` over the text window, which it clears: as many as
// fit, how many are left out, and the closing line. The pointer is not touched.
void DrawPlanCheckPage(Display& p, const std::vector<std::string>& warnings);
// The information page, until a key or a click, and that click let go; W on it leads to the
// plan check page of `ws` (the --check warnings), which waits the same way. The worksheet is
// drawn again by the caller, which recalculates it (interaction::ShowInfo).
void ShowInfoPage(Display& p, const worksheet::Worksheet& ws);

}  // namespace korvel::presentation
