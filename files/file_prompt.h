// The worksheet name prompt of Save and Load.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "presentation/text.h"
#include "worksheet/model.h"

namespace korvel::files {

// Asks for a worksheet name in the field at text row 10, column 71. Returns the confirmed
// name (0..8 characters of A..Z 0..9 ! # $ ' ( ) -, upper case), or "" when cancelled.
std::string PromptFileName(presentation::Display& p, worksheet::Worksheet& ws);
// Asks for a whole number of minutes (up to three digits, at most `maxMinutes`) in the same
// field, under `label`, starting from `initial`. nullopt when cancelled with Escape, left
// empty or too large.
std::optional<int> PromptMinutes(presentation::Display& p, std::string_view label, int initial,
                                 int maxMinutes);
// The name that typing `typed` and Enter would confirm: upper case, 1 to 8 name characters.
// nullopt when the prompt would refuse a character, the length, or an empty name (which it
// takes as no name). Used for names given on the command line.
std::optional<std::string> ConfirmableFileName(std::string_view typed);
// Leaves CurrentFileName as confirming `name` at the prompt does ("CLEAR" empties it).
void ConfirmFileName(worksheet::Worksheet& ws, const std::string& name);

}  // namespace korvel::files
