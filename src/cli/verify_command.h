#pragma once

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/terminal.h"

namespace km::cli {

/// Checks a mockup made earlier against its history beside it and prints one line: "✓ safe
/// to share: …" (tag ok), or that it is not, with what is wrong line by line (tag warn, also
/// on standard error). Succeeds only when it is safe to share. Main thread.
Ending run_verify(const VerifyCommand& command, const Terminal& terminal);

}  // namespace km::cli
