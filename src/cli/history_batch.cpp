/*
 * Calls one callback for the paths in order, goes on past failures and gathers the outcome in a
 * BatchEnding. A single SignalWatch spans the loop, and its callback writes to the same ending
 * that the loop checks between runs, so a first signal takes effect before the next path. Each
 * path yields one JSON result, started or not, and the closing summary is built from the counts
 * and lists gathered.
 */
#include "cli/history_batch.h"

#include "base/counts.h"
#include "cli/signal_watch.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace km::cli {

namespace {

QString file_names(const QStringList& paths)
{
    QStringList names;
    names.reserve(paths.size());
    for (const QString& path : paths) {
        names.append(QFileInfo(path).fileName());
    }
    return names.join(u", "_s);
}

}  // namespace

BatchEnding run_each(const QStringList& paths, const QString& command,
                     const std::function<int(const QString&)>& run_one, const Terminal& terminal)
{
    BatchEnding ending;
    // One watch for every run: a job's own would stop it half way, and would leave the
    // signals ignored for the runs after it.
    SignalWatch watch([&ending, &terminal](int signal) {
        if (ending.signal == 0) {
            ending.signal = signal;
            terminal.log({QCoreApplication::translate("km::cli",
                                                      "stopping after this one… (Ctrl+C again "
                                                      "quits at once)"),
                          LogTag::warn},
                         Stream::out);
        }
    });
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString& path = paths[i];
        // A signal that came while no event loop ran still sits in the watch's pipe; taking it
        // here lets the check below see it before another run starts.
        watch.take_signals();
        if (ending.signal != 0) {
            // Includes the path at i, which has not run: with 5 paths and a signal during the
            // third, i is 3 and the last two are kept.
            ending.not_started = paths.mid(i);
            break;
        }
        terminal.log(
            {QCoreApplication::translate("km::cli", "\n%1  (%2 of %3)")
                 .arg(QFileInfo(path).fileName(), count_text(i + 1), count_text(paths.size())),
             LogTag::section},
            Stream::out);
        const int status = run_one(path);
        // The words belonged to the run that has just ended; a second signal between runs would
        // otherwise still print them.
        SignalWatch::set_last_words({});
        terminal.set_result(u"command"_s, command);
        terminal.set_result(u"history"_s, path);
        terminal.next_json_result(status);
        // The largest status wins: 0, 2, 1 gives 2. Paths never started get status 1 in their JSON
        // but do not raise this one.
        ending.status = std::max(ending.status, status);
        if (status == 0) {
            ++ending.done;
        } else {
            ending.failed.append(path);
        }
    }
    // Has to come before the check below, since it can still hand over a late signal and so set
    // ending.signal.
    watch.settle();
    // A stop during the last one left nothing undone: as with one history, the call is done.
    if (ending.not_started.isEmpty()) {
        ending.signal = 0;
    }
    for (const QString& path : ending.not_started) {
        terminal.set_result(u"command"_s, command);
        terminal.set_result(u"history"_s, path);
        terminal.set_result(u"problems"_s, QJsonArray{u"stopped before it was started"_s});
        terminal.next_json_result(1);
    }

    const QString of_all = QCoreApplication::translate("km::cli", "%1 of %2")
                               .arg(count_text(ending.done), count_text(paths.size()));
    if (ending.failed.isEmpty() && ending.not_started.isEmpty()) {
        terminal.log({QCoreApplication::translate("km::cli", "\n✓ all %Ln history/histories done.",
                                                  nullptr, int(paths.size())),
                      LogTag::ok},
                     Stream::out);
        return ending;
    }
    // With 5 paths, one failed and one not started, the line reads "3 of 5 done", then the failed
    // names, then the others, parted by a semicolon.
    QStringList parts;
    if (!ending.failed.isEmpty()) {
        parts.append(
            QCoreApplication::translate("km::cli", "failed: %1").arg(file_names(ending.failed)));
    }
    if (!ending.not_started.isEmpty()) {
        parts.append(QCoreApplication::translate("km::cli", "not started: %1")
                         .arg(file_names(ending.not_started)));
    }
    const LogLine line{
        (ending.signal != 0 ? QCoreApplication::translate("km::cli", "⚠  stopped: %1 done; %2.")
                            : QCoreApplication::translate("km::cli", "⚠  %1 done; %2."))
            .arg(of_all, parts.join(u"; "_s)),
        LogTag::warn};
    if (terminal.quiet() || terminal.json()) {
        terminal.err(line);
    } else {
        terminal.out(line);
        terminal.also_err(line);
    }
    return ending;
}

}  // namespace km::cli
