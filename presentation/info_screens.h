// The introduction at start and the information page of the Info box.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "presentation/text.h"
#include "worksheet/model.h"

namespace korvel::presentation {

// Joins a text list ending with "XXX": items by one blank, "~" as carriage returns.
std::string JoinText(std::span<const std::string_view> items);
std::span<const std::string_view> IntroductionText();
std::span<const std::string_view> InfoText();

void ShowIntroduction(Display& p);
void ShowInfo(Display& p, worksheet::Worksheet& ws);

}  // namespace korvel::presentation
