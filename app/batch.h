// The batch modes of the command line (--print, --csv, --check): the program without a
// window, on the headless host, loading a worksheet exactly as the Load box does.
#pragma once

#include "app/command_line.h"
#include "platform/text_out.h"

namespace korvel::platform {
class DirectoryFileStore;
}

namespace korvel::app {

// Runs the batch mode of `command` (already prepared: the name confirmed, the directory
// entered) over `files`; relative output paths are taken from files' directory. Results go
// to `out`, every message to `err` as one line. Returns the exit status.
int RunBatch(const CommandLine& command, platform::DirectoryFileStore& files,
             platform::TextOut& out, platform::TextOut& err);

}  // namespace korvel::app
