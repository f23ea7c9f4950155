// The introduction and the information page.
#include "app/info_screens.h"

#include "app/program.h"

namespace korvel::app {

std::string JoinText(std::span<const std::string_view>) { return ""; }
std::span<const std::string_view> IntroductionText() { return {}; }
std::span<const std::string_view> InfoText() { return {}; }
void ShowIntroduction(Program&) {}
void ShowInfo(Program&) {}

}  // namespace korvel::app
