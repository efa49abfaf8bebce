#include "cli/commands.h"

#include "base/counts.h"
#include "base/error.h"
#include "base/random.h"
#include "base/utf8_file.h"
#include "cli/history_batch.h"
#include "cli/job_runner.h"
#include "cli/progress_meter.h"
#include "cli/result_json.h"
#include "cli/signal_watch.h"
#include "jobs/cleanup.h"
#include "jobs/folder_lock.h"
#include "jobs/job_guard.h"
#include "jobs/link_ledger.h"
#include "names/editor_names.h"
#include "names/name_methods.h"
#include "nml/file_names.h"
#include "services/ai_settings.h"
#include "services/api_key_store.h"
#include "session/cleanup_flow.h"
#include "session/defaults.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace km::cli {

namespace {

const QString PROGRAM_PREFIX = u"kestrine-mockup: "_s;
// Names files are read whole; this is far more than the names of any set.
constexpr qint64 MAX_NAMES_BYTES = 16 * 1024 * 1024;

// A path made absolute, so that the log and the mockup's path do not depend on where the
// command ran.
QString absolute(const QString& path)
{
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

// A warning said where the terminal's lines go, and the exit status it sets.
auto warning_to(const Terminal& terminal, int& status)
{
    return [&terminal, &status](const QString& text) {
        const LogLine line{u"⚠  "_s + text, LogTag::warn};
        if (!terminal.quiet()) {
            terminal.out(line);
            terminal.also_err(line);
        } else {
            terminal.err(line);
        }
        status = failure;
    };
}

// Nothing starts without a playlist.
bool has_history(const QString& nml_path, const Terminal& terminal)
{
    if (!QFileInfo(nml_path).isFile()) {
        terminal.err({PROGRAM_PREFIX +
                          QCoreApplication::translate("km::cli", "no such history playlist: ") +
                          nml_path,
                      LogTag::warn});
        return false;
    }
    if (nml::is_mockup_name(nml_path)) {
        terminal.err(
            {PROGRAM_PREFIX + quoted_file_name(nml_path) + u": "_s + jobs::MOCKUP_AS_HISTORY,
             LogTag::warn});
        return false;
    }
    if (const std::optional<QString> refusal = jobs::mockup_refusal(nml_path)) {
        terminal.err({PROGRAM_PREFIX + *refusal, LogTag::warn});
        return false;
    }
    return true;
}

QString read_standard_input(qint64 max_bytes)
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        throw Error(QCoreApplication::translate("km::cli", "standard input cannot be read."));
    }
    // A pipe gives its bytes in pieces, as the writer sends them; an empty read is its end.
    QByteArray bytes;
    while (bytes.size() <= max_bytes) {
        const QByteArray piece = input.read(64 * 1024);
        if (piece.isEmpty()) {
            break;
        }
        bytes += piece;
    }
    if (bytes.size() > max_bytes) {
        throw Error(QCoreApplication::translate("km::cli", "standard input holds more than %1 MB.")
                        .arg(max_bytes / (1024 * 1024)));
    }
    return decode_utf8_strict(bytes, QCoreApplication::translate("km::cli", "standard input"));
}

std::optional<QStringList> read_names(const QString& names_file)
{
    return names::editor_names_from(names_file == u"-"_s
                                        ? read_standard_input(MAX_NAMES_BYTES)
                                        : read_utf8_file(names_file, MAX_NAMES_BYTES));
}

// A settings file that cannot be read is said where it is damaged, once, before the job: its
// keys and models are then not there, and a method would quietly fall back.
void warn_of_damaged_settings(const Terminal& terminal)
{
    if (const std::optional<QString> problem = names::settings_file_problem()) {
        terminal.err({u"⚠  "_s + *problem, LogTag::warn});
    }
}

// The job's values with their paths made absolute; false, after saying so, when the playlist
// is not there.
template <class Args>
bool prepare(Args& args, const Terminal& terminal)
{
    args.nml_path = absolute(args.nml_path);
    args.custom_txt = absolute(args.custom_txt);
    return has_history(args.nml_path, terminal);
}

// Runs `job` on `args` with the runner's stop token in them, and a report that the terminal's
// progress line reads while it runs; gives the report's facts once it has ended.
template <class Args>
JobOutcome run_job_on(Args args, void (*job)(const Args&, LogQueue&, DoneQueue&),
                      const std::function<void(const LogLine&)>& show, const Terminal& terminal,
                      jobs::RunFacts& facts, const QString& last_words = {})
{
    const auto report = std::make_shared<jobs::JobReport>();
    args.report = report;
    ProgressMeter meter(report->progress, terminal);
    const JobOutcome outcome = run_job(
        [args = std::move(args), job](const std::stop_token& stop, LogQueue& log_q,
                                      DoneQueue& done_q) mutable {
            args.stop = stop;
            job(args, log_q, done_q);
        },
        show, last_words, [&meter] { meter.poll(); });
    terminal.end_progress();
    facts = report->facts();
    return outcome;
}

// The links a dry run would make, one per line, each with the file it would lead to.
void show_plan(const jobs::RunFacts& facts, const Terminal& terminal)
{
    static const QHash<jobs::PlannedLink::State, QString> words = {
        {jobs::PlannedLink::State::made, QCoreApplication::translate("km::cli", "new       ")},
        {jobs::PlannedLink::State::renumbered,
         QCoreApplication::translate("km::cli", "renumbered")},
        {jobs::PlannedLink::State::taken_over,
         QCoreApplication::translate("km::cli", "taken over")},
        {jobs::PlannedLink::State::missing, QCoreApplication::translate("km::cli", "missing   ")},
    };
    terminal.log(
        {QCoreApplication::translate("km::cli", "\nWhat a run would make:"), LogTag::section},
        Stream::out);
    for (const jobs::PlannedLink& link : facts.links) {
        const bool missing = link.state == jobs::PlannedLink::State::missing;
        terminal.log({u"  %1  %2  ->  %3"_s.arg(words.value(link.state),
                                                missing ? link.name : link.link, link.target),
                      missing ? LogTag::warn : LogTag::normal},
                     Stream::out);
    }
}

// A path as a shell takes it back: in single quotes, a quote of its own spelled out.
QString shell_quoted(const QString& path)
{
    return u'\'' + QString(path).replace(u"'"_s, u"'\\''"_s) + u'\'';
}

// The method when none was chosen (session::default_method), auto said once in the log, so
// that a run without any key reads as intended rather than as a service that failed.
// Nothing, after saying why, when --model was given for auto.
template <class Args>
bool choose_method(Args& args, const Terminal& terminal, Stream log_stream)
{
    if (!args.method.isEmpty()) {
        return true;
    }
    const QString method = session::default_method();
    if (!session::is_keyless_default(method)) {
        args.method = method;
        return true;
    }
    if (!args.model.isEmpty()) {
        terminal.err({PROGRAM_PREFIX + QCoreApplication::translate(
                                           "km::cli",
                                           "--model goes with an AI method, and no API key is set: "
                                           "add --method %1")
                                           .arg(names::ai_method_ids().join(u", "_s)),
                      LogTag::warn});
        return false;
    }
    args.method = method;
    terminal.log({QCoreApplication::translate(
                     "km::cli",
                     "no AI service's API key is set: names come from auto (the swap "
                     "rules); --method chooses another.")},
                 log_stream);
    return true;
}

}  // namespace

namespace {

// One history's generate, the method or names chosen: its log, then its result line, the
// mockup's path. Of several, a failure's reason also ends in a line naming the history.
Ending generate_one(jobs::GenerateArgs args, const GenerateCommand& command,
                    const Terminal& terminal, bool several)
{
    if (!prepare(args, terminal)) {
        // Why is on standard error already; the log of several still gets its result line.
        if (several) {
            terminal.log({QCoreApplication::translate("km::cli", "✗ no mockup of %1.")
                              .arg(QFileInfo(args.nml_path).fileName()),
                          LogTag::warn},
                         Stream::out);
        }
        return {failure};
    }
    std::optional<LogLine> last_line;
    bool last_line_shown_on_err = false;
    // A second Ctrl+C leaves the links made so far; the run listed each before making it.
    const QString last_words =
        args.dry_run ? QString()
                     : QCoreApplication::translate("km::cli",
                                                   "⚠  the links made so far were left: "
                                                   "kestrine-mockup cleanup %1 --yes removes them.")
                           .arg(shell_quoted(args.nml_path));
    if (several) {
        SignalWatch::set_last_words((last_words + u'\n').toUtf8());
    }
    const QString chosen = command.names_file ? u"names"_s : args.method;
    jobs::RunFacts facts;
    const JobOutcome outcome = run_job_on(
        args, &jobs::do_generate,
        [&last_line, &last_line_shown_on_err, &terminal](const LogLine& line) {
            last_line = line;
            last_line_shown_on_err = terminal.log(line, Stream::out) && terminal.quiet();
        },
        terminal, facts, last_words);
    terminal.set_result(u"command"_s, u"generate"_s);
    terminal.set_result(u"history"_s, args.nml_path);
    terminal.set_result(u"dry_run"_s, args.dry_run);
    terminal.set_result(u"names"_s, names_json(facts.names, chosen));
    terminal.add_results(generate_json(facts, args.dry_run));
    const auto* mockup = std::get_if<QString>(&outcome.result);
    if (!mockup) {
        if (several) {
            const QString history = QFileInfo(args.nml_path).fileName();
            const LogLine line{
                last_line
                    ? QCoreApplication::translate("km::cli", "✗ no mockup of %1: %2")
                          .arg(history, last_line->text.trimmed())
                    : QCoreApplication::translate("km::cli", "✗ no mockup of %1").arg(history),
                LogTag::warn};
            terminal.log(line, Stream::out);
            if (!terminal.quiet()) {
                terminal.also_err(line);
            }
        } else if (last_line && terminal.quiet() && !last_line_shown_on_err) {
            // The job has logged why, last; a script that reads standard output only still
            // sees it on standard error.
            terminal.err(*last_line);
        } else if (last_line && !terminal.quiet()) {
            terminal.also_err(*last_line);
        }
        return {failure, outcome.signal};
    }
    if (const QString by = names_by_text(facts.names); !by.isEmpty()) {
        terminal.log({by}, Stream::out);
    }
    if (args.dry_run) {
        show_plan(facts, terminal);
        return {success, outcome.signal};
    }
    if (outcome.signal != 0) {
        // Once the mockup is in place a stop undoes nothing: the run has succeeded.
        terminal.log({jobs::STOP_TOO_LATE, LogTag::warn}, Stream::out);
    }
    terminal.out({*mockup});
    return {success};
}

}  // namespace

Ending run_generate(GenerateCommand command, const Terminal& terminal)
{
    terminal.set_result(u"command"_s, u"generate"_s);
    const bool several = command.histories.size() > 1;
    // One history missing is said before anything else is asked; of several, each in turn.
    if (!several && !prepare(command.args, terminal)) {
        return {failure};
    }
    // What every history shares is settled once: the settings, the chance, the method.
    warn_of_damaged_settings(terminal);
    if (command.seed) {
        rng().seed(*command.seed);
    }
    if (command.names_file) {
        try {
            command.args.editor_names = read_names(*command.names_file);
        } catch (const std::exception& error) {
            terminal.err({PROGRAM_PREFIX + u"--names: "_s + error_text(error), LogTag::warn});
            return {failure};
        }
        // Without names the method would be asked instead, and might send the real names to
        // a service the DJ did not choose (an upstream preview that failed, say).
        if (!command.args.editor_names) {
            terminal.err(
                {PROGRAM_PREFIX + QCoreApplication::translate("km::cli", "--names gave no names"),
                 LogTag::warn});
            return {failure};
        }
    } else if (!choose_method(command.args, terminal, Stream::out)) {
        return {usage_error};
    }
    if (!several) {
        return generate_one(command.args, command, terminal, false);
    }
    // The AI methods look up their models once for the whole month, not once per history.
    if (!command.args.model_picks) {
        command.args.model_picks = std::make_shared<names::ModelPicks>();
    }
    const BatchEnding ending = run_each(
        command.histories, u"generate"_s,
        [&command, &terminal](const QString& path) {
            jobs::GenerateArgs args = command.args;
            args.nml_path = path;
            args.fake_prefix = fake_prefix_from_name(path);
            return generate_one(std::move(args), command, terminal, true).status;
        },
        terminal);
    return {ending.status, ending.signal};
}

Ending run_preview(PreviewCommand command, const Terminal& terminal)
{
    terminal.set_result(u"command"_s, u"preview"_s);
    if (!prepare(command.args, terminal)) {
        return {failure};
    }
    warn_of_damaged_settings(terminal);
    if (command.seed) {
        rng().seed(*command.seed);
    }
    if (!choose_method(command.args, terminal, Stream::err)) {
        return {usage_error};
    }
    command.args.names_advice = QCoreApplication::translate(
        "km::cli", "edit them if you like, then give them to generate with --names");
    jobs::RunFacts facts;
    const JobOutcome outcome = run_job_on(
        command.args, &jobs::do_preview,
        [&terminal](const LogLine& line) { terminal.log(line, Stream::err); }, terminal, facts);
    terminal.set_result(u"command"_s, u"preview"_s);
    terminal.set_result(u"history"_s, command.args.nml_path);
    terminal.set_result(u"names"_s, names_json(facts.names, command.args.method));
    const auto* names = std::get_if<QStringList>(&outcome.result);
    if (!names) {
        return {failure, outcome.signal};
    }
    terminal.set_result(u"fake_names"_s, QJsonArray::fromStringList(*names));
    if (const QString by = names_by_text(facts.names); !by.isEmpty()) {
        terminal.log({by}, Stream::err);
    }
    for (const QString& name : *names) {
        terminal.out({name});
    }
    return {success, outcome.signal};
}

namespace {

// What a cleanup named on the command line is about; nothing, after saying why, when it names
// nothing that can be cleaned up after.
std::optional<jobs::CleanupScope> cleanup_scope(const CleanupCommand& command,
                                                const QString& target, const Terminal& terminal)
{
    const QString path = absolute(target);
    const QFileInfo info(path);
    if (info.isDir()) {
        return jobs::CleanupScope::of_folder(path);
    }
    // The history may be gone: its mockups are still found by its name.
    if (!path.endsWith(u".nml"_s, Qt::CaseInsensitive) || !QFileInfo(info.path()).isDir()) {
        terminal.err({PROGRAM_PREFIX +
                          QCoreApplication::translate(
                              "km::cli", "no such history playlist, mockup or folder: ") +
                          target,
                      LogTag::warn});
        return std::nullopt;
    }
    if (command.all) {
        return jobs::CleanupScope::of_folder_of(path);
    }
    if (nml::is_mockup_name(path)) {
        return jobs::CleanupScope::of_mockup(path);
    }
    return jobs::CleanupScope::of_history(path);
}

// The links of mockups deleted by hand, as the ledger lists them: shown, or removed with
// `yes`. False when the ledger cannot be read.
bool run_lost_cleanup(bool yes, const std::function<void(const LogLine&)>& say,
                      const std::function<void(const QString&)>& warn, const Terminal& terminal)
{
    QList<jobs::LedgerEntry> lost;
    try {
        lost = jobs::find_lost_links();
    } catch (const std::exception& error) {
        warn(error_text(error));
        return false;
    }
    if (lost.isEmpty()) {
        say({QCoreApplication::translate(
                 "km::cli",
                 "no lost links: every link the tool made belongs to a mockup that is there."),
             LogTag::ok});
        return true;
    }
    say({QCoreApplication::translate("km::cli",
                                     "found: %Ln link(s) of mockups that no longer exist.", nullptr,
                                     int(lost.size()))});
    QStringList paths;
    for (const jobs::LedgerEntry& entry : lost) {
        paths.append(entry.link.path());
    }
    terminal.set_result(u"links_found"_s, QJsonArray::fromStringList(paths));
    terminal.set_result(u"removed"_s, yes);
    if (!yes) {
        for (const jobs::LedgerEntry& entry : lost) {
            terminal.out(
                {(terminal.quiet() ? QString() : u"  "_s) + entry.link.path(), LogTag::path});
        }
        say({QCoreApplication::translate("km::cli", "nothing removed: add --yes to remove them.")});
        return true;
    }
    const jobs::LostOutcome outcome = jobs::remove_lost_links(lost);
    terminal.set_result(u"links_removed"_s, outcome.removed);
    say({session::removed_text(outcome.removed), LogTag::ok});
    for (const QString& problem : outcome.problems) {
        warn(problem);
    }
    return true;
}

// What several cleanups found and removed, added up.
struct CleanupTotals {
    qsizetype links = 0;
    qsizetype files = 0;
    qsizetype links_removed = 0;
    qsizetype files_deleted = 0;
};

// The cleanup after one playlist, mockup or folder; with `totals` (one of several), what it
// found and removed is added there, and what --yes would do is said once for all at the end.
Ending cleanup_one(const CleanupCommand& command, const QString& target, const Terminal& terminal,
                   CleanupTotals* totals)
{
    int status = success;
    const auto warn = warning_to(terminal, status);
    const auto say = [&terminal](const LogLine& line) { terminal.log(line, Stream::out); };
    const std::optional<jobs::CleanupScope> scope = cleanup_scope(command, target, terminal);
    if (!scope) {
        return {failure};
    }
    // Ctrl+C ends a wait here as it ends the program: nothing has been done yet.
    std::optional<jobs::FolderLock> lock;
    try {
        lock.emplace(scope->folder, std::stop_token(), [&say](const QString& text, LogTag tag) {
            say({text, tag});
        });
    } catch (const std::exception& error) {
        warn(error_text(error));
        return {failure};
    }
    const jobs::CleanupTargets targets = jobs::find_cleanup_targets(*scope);
    for (const QString& problem : targets.problems) {
        warn(problem);
    }
    terminal.add_results(cleanup_json(targets, nullptr));
    const std::optional<QString> found =
        session::found_text(targets.links.size(), targets.mockup_files.size());
    if (!found) {
        say({QCoreApplication::translate("km::cli", "nothing to clean up."), LogTag::ok});
        return {status};
    }
    say({*found + u'.'});
    if (!targets.set_names.isEmpty()) {
        say({QCoreApplication::translate("km::cli", "sets: ") + targets.set_names.join(u", "_s)});
    }
    if (totals) {
        totals->links += targets.links.size();
        totals->files += targets.mockup_files.size();
    }
    if (!command.yes) {
        // The paths are the listing's result; quiet, they stand alone for a script to read.
        for (const QString& path : targets.links + targets.mockup_files) {
            terminal.out({(terminal.quiet() ? QString() : u"  "_s) + path, LogTag::path});
        }
        if (!totals) {
            say({QCoreApplication::translate("km::cli",
                                             "nothing removed: add --yes to remove them.")});
        }
        return {status};
    }

    // On a thread of its own, so that Ctrl+C stops it between two links and the progress line
    // shows how far it has come; the lock stays with this thread.
    jobs::CleanupOutcome outcome;
    Progress progress;
    ProgressMeter meter(progress, terminal);
    const JobOutcome ran = run_job(
        [&targets, &outcome, &progress](std::stop_token stop, LogQueue&, DoneQueue& done_q) {
            outcome = jobs::remove_cleanup_targets(targets, {std::move(stop), &progress});
            done_q.put({});
        },
        say, {}, [&meter] { meter.poll(); });
    terminal.end_progress();
    terminal.add_results(cleanup_json(targets, &outcome));
    if (totals) {
        totals->links_removed += outcome.links_removed;
        totals->files_deleted += outcome.deleted.size();
    }
    if (!targets.links.isEmpty()) {
        say({session::removed_text(outcome.links_removed), LogTag::ok});
    }
    for (const QString& path : outcome.deleted) {
        say({session::deleted_text(path), LogTag::ok});
    }
    for (const QString& path : outcome.failed) {
        warn(session::not_deleted_text(path));
    }
    for (const QString& problem : outcome.problems) {
        warn(problem);
    }
    if (outcome.stopped) {
        warn(QCoreApplication::translate("km::cli",
                                         "stopped: %1; kestrine-mockup cleanup %2 --yes removes "
                                         "them.")
                 .arg(session::links_left_text(outcome), shell_quoted(absolute(target))));
    }
    return {status, ran.signal};
}

}  // namespace

Ending run_cleanup(const CleanupCommand& command, const Terminal& terminal)
{
    terminal.set_result(u"command"_s, u"cleanup"_s);
    if (command.lost) {
        int status = success;
        const bool read = run_lost_cleanup(
            command.yes, [&terminal](const LogLine& line) { terminal.log(line, Stream::out); },
            warning_to(terminal, status), terminal);
        return {read ? status : failure};
    }
    if (command.targets.size() < 2) {
        return cleanup_one(command, command.nml_path, terminal, nullptr);
    }
    CleanupTotals totals;
    const BatchEnding ending = run_each(
        command.targets, u"cleanup"_s,
        [&command, &terminal, &totals](const QString& target) {
            return cleanup_one(command, target, terminal, &totals).status;
        },
        terminal);
    // The totals, as the window's question puts them, once for the whole list.
    const QString found =
        QCoreApplication::translate("km::cli", "in all: %Ln symlink(s) in music folders, ", nullptr,
                                    int(totals.links)) +
        QCoreApplication::translate("km::cli", "%Ln mockup file(s) in the History folders", nullptr,
                                    int(totals.files));
    if (!command.yes) {
        terminal.log({found + QCoreApplication::translate(
                                  "km::cli", "; nothing removed: add --yes to remove them.")},
                     Stream::out);
    } else {
        terminal.log({QCoreApplication::translate("km::cli", "in all: removed %Ln symlink(s), ",
                                                  nullptr, int(totals.links_removed)) +
                          QCoreApplication::translate("km::cli", "deleted %Ln mockup file(s).",
                                                      nullptr, int(totals.files_deleted)),
                      LogTag::ok},
                     Stream::out);
    }
    return {ending.status, ending.signal};
}

}  // namespace km::cli
