#pragma once

#include "cli/command_syntax.h"

#include <QString>

namespace km::cli {

/// The program's help: what it does, its commands, the options every command takes, the
/// environment variables it reads and its exit statuses. Pure.
QString program_help();

/// A command's help: its usage line, what it does and its options. Pure.
QString command_help(const CommandSyntax& command);

/// The version line: "kestrine-mockup 0.1.0". Pure.
QString version_line();

}  // namespace km::cli
