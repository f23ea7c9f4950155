// The file name prompt.
#include "files/file_prompt.h"

#include "app/program.h"

namespace korvel::files {

std::string PromptFileName(Program&) { return ""; }

}  // namespace korvel::files
