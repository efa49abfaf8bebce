#pragma once

#include "cli/terminal.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace km::cli {

/// How several runs ended: the worst exit status, the signal that stopped them (0 when none
/// did), and the paths not done: those that failed, and those never started once stopped.
struct BatchEnding {
    int status = 0;
    int signal = 0;
    qsizetype done = 0;
    QStringList failed;
    QStringList not_started;
};

/// Runs `run_one` on each of `paths` in turn (it gives the run's exit status), each under a
/// heading with the path's file name and its place in the list, and writes each run's JSON
/// object as it ends, `command` and `history` set; one that fails does not stop the others.
/// The first SIGINT, SIGTERM or SIGHUP lets the run under way end as it would and starts no
/// other, each of which still gets its JSON object (the signal is given back only when one
/// was left); a second ends the process at once (see SignalWatch), after the last words
/// `run_one` set. Then says which were not done, and leaves those signals ignored. Needs the
/// QCoreApplication; main thread.
BatchEnding run_each(const QStringList& paths, const QString& command,
                     const std::function<int(const QString& path)>& run_one,
                     const Terminal& terminal);

}  // namespace km::cli
