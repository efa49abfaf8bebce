#pragma once

// The program without its window: commands that run the jobs from a terminal or a script.

#include "cli/check_command.h"
#include "cli/command_line.h"
#include "cli/command_main.h"
#include "cli/command_syntax.h"
#include "cli/commands.h"
#include "cli/help_text.h"
#include "cli/job_runner.h"
#include "cli/progress_meter.h"
#include "cli/signal_watch.h"
#include "cli/terminal.h"
