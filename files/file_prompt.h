// The worksheet name prompt of Save and Load.
#pragma once

#include <string>

namespace korvel {
struct Program;
}

namespace korvel::files {

// Asks for a worksheet name in the field at text row 10, column 71. Returns the confirmed
// name (0..8 characters of A..Z 0..9 ! # $ ' ( ) -, upper case), or "" when cancelled.
std::string PromptFileName(Program& p);

}  // namespace korvel::files
