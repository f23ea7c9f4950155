// The introduction at start and the information page of the Info box.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "presentation/text.h"

namespace korvel::presentation {

// Joins a text list ending with "XXX": items by one blank, "~" as carriage returns.
std::string JoinText(std::span<const std::string_view> items);
std::span<const std::string_view> IntroductionText();
std::span<const std::string_view> InfoText();

void ShowIntroduction(Display& p);
// The information page, until a key or a click, and that click let go. The worksheet is drawn
// again by the caller, which recalculates it (interaction::ShowInfo).
void ShowInfoPage(Display& p);

}  // namespace korvel::presentation
