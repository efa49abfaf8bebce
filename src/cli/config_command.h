#pragma once

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/terminal.h"

namespace km::cli {

/// Shows the settings file's path and each setting (a key only as set or not, and where it
/// comes from), or stores or removes one. A key's value is read from standard input, one line,
/// and never shown. Fails, saying why with the file's line and column, when the settings file
/// cannot be read whole; it is then never replaced. Main thread.
Ending run_config(const ConfigCommand& command, const Terminal& terminal);

}  // namespace km::cli
