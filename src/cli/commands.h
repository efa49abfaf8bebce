#pragma once

#include "cli/command_line.h"
#include "cli/terminal.h"

namespace km::cli {

/// How a command ended: its exit status, and the signal that interrupted its job (0 when
/// none did), by which the process should then end.
struct Ending {
    int status = success;
    int signal = 0;
};

/// Runs the generate job: the log on standard output, then the mockup's path alone as the last
/// line. Fails (status failure, the reason also on standard error) when a file named on the
/// command line is missing or unreadable, or when the job ends without a mockup. Main thread.
Ending run_generate(GenerateCommand command, const Terminal& terminal);

/// Runs the preview job: the names on standard output, one per line, the log on standard
/// error. Fails when the playlist is missing or the job ends without names. Main thread.
Ending run_preview(PreviewCommand command, const Terminal& terminal);

/// Shows what a cleanup after the playlist would remove, counted, then each path; with `yes`
/// removes it instead, line by line. Fails when the playlist is missing or something could not be
/// removed. Main thread.
Ending run_cleanup(const CleanupCommand& command, const Terminal& terminal);

}  // namespace km::cli
