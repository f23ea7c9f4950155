// The worksheet name prompt of Save and Load.
#pragma once

#include <string>

namespace korvel {
struct Program;
}

namespace korvel::files {

// The confirmed name (0..8 characters), or "" when cancelled.
std::string PromptFileName(Program& p);

}  // namespace korvel::files
