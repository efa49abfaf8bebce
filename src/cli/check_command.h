#pragma once

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/terminal.h"

namespace km::cli {

/// Asks each named AI service for its model list and prints one line for each on standard
/// output: its method id, then "✓ works: …" (tag ok) or "✗ " and what went wrong (tag warn,
/// also on standard error). Succeeds when every service asked works. Main thread.
Ending run_check(const CheckCommand& command, const Terminal& terminal);

}  // namespace km::cli
