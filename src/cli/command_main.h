#pragma once

namespace km::cli {

/// The program without its window: makes a core application (no display needed), reads the
/// command line and runs its command. Returns the exit status; a command whose job a signal
/// interrupted ends the process by that signal once the job has cleaned up, so that a shell
/// (and a shell loop over many playlists) sees the interrupt. Call from main only.
int run_command_line(int argc, char* argv[]);

}  // namespace km::cli
