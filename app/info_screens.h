// The introduction at start and the information page of the Info box.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace korvel {
struct Program;
}

namespace korvel::app {

// Joins a text list ending with "XXX": items by one blank, "~" as carriage returns.
std::string JoinText(std::span<const std::string_view> items);
std::span<const std::string_view> IntroductionText();
std::span<const std::string_view> InfoText();

void ShowIntroduction(Program& p);
void ShowInfo(Program& p);

}  // namespace korvel::app
