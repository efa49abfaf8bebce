#include "cli/commands.h"

#include "base/error.h"
#include "base/utf8_file.h"
#include "cli/job_runner.h"
#include "jobs/cleanup.h"
#include "jobs/job_guard.h"
#include "nml/file_names.h"
#include "ui/command_values.h"

#include <QFile>
#include <QFileInfo>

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

// The window starts nothing without a playlist; neither does the command line.
bool has_history(const QString& nml_path, const Terminal& terminal)
{
    if (!QFileInfo(nml_path).isFile()) {
        terminal.err({PROGRAM_PREFIX + u"no such history playlist: "_s + nml_path, LogTag::warn});
        return false;
    }
    if (nml::is_mockup_name(nml_path)) {
        terminal.err({PROGRAM_PREFIX + quoted_file_name(nml_path) + u": "_s +
                          jobs::MOCKUP_AS_HISTORY,
                      LogTag::warn});
        return false;
    }
    return true;
}

QString read_standard_input(qint64 max_bytes)
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        throw Error(u"standard input cannot be read."_s);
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
        throw Error(u"standard input holds more than %1 MB."_s.arg(max_bytes / (1024 * 1024)));
    }
    return decode_utf8_strict(bytes, u"standard input"_s);
}

std::optional<QStringList> read_names(const QString& names_file)
{
    return ui::editor_names_from(names_file == u"-"_s
                                     ? read_standard_input(MAX_NAMES_BYTES)
                                     : read_utf8_file(names_file, MAX_NAMES_BYTES));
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

// Runs `job` on `args` with the runner's stop token in them.
template <class Args>
JobOutcome run_job_on(Args args, void (*job)(const Args&, LogQueue&, DoneQueue&),
                      const std::function<void(const LogLine&)>& show,
                      const QString& last_words = {})
{
    return run_job(
        [args = std::move(args), job](std::stop_token stop, LogQueue& log_q,
                                      DoneQueue& done_q) mutable {
            args.stop = std::move(stop);
            job(args, log_q, done_q);
        },
        show, last_words);
}

// A path as a shell takes it back: in single quotes, a quote of its own spelled out.
QString shell_quoted(const QString& path)
{
    return u'\'' + QString(path).replace(u"'"_s, u"'\\''"_s) + u'\'';
}

}  // namespace

Ending run_generate(GenerateCommand command, const Terminal& terminal)
{
    if (!prepare(command.args, terminal)) {
        return {failure};
    }
    if (command.names_file) {
        try {
            command.args.editor_names = read_names(*command.names_file);
        } catch (const std::exception& error) {
            terminal.err({PROGRAM_PREFIX + u"--names: "_s + error_text(error), LogTag::warn});
            return {failure};
        }
    }
    std::optional<LogLine> last_line;
    // A second Ctrl+C leaves the links made so far; the run listed each before making it.
    const QString last_words =
        u"⚠  the links made so far were left: kestrine-mockup cleanup %1 --yes removes them."_s.arg(
            shell_quoted(command.args.nml_path));
    const JobOutcome outcome = run_job_on(
        command.args, &jobs::do_generate,
        [&last_line, &terminal](const LogLine& line) {
            last_line = line;
            terminal.out(line);
        },
        last_words);
    const auto* mockup = std::get_if<QString>(&outcome.result);
    if (!mockup) {
        // The job has logged why, last; a script that reads standard output only still sees
        // it on standard error.
        if (last_line) {
            terminal.also_err(*last_line);
        }
        return {failure, outcome.signal};
    }
    if (outcome.signal != 0) {
        // Once the mockup is in place a stop undoes nothing: the run has succeeded.
        terminal.out({jobs::STOP_TOO_LATE, LogTag::warn});
    }
    terminal.out({*mockup});
    return {success};
}

Ending run_preview(PreviewCommand command, const Terminal& terminal)
{
    if (!prepare(command.args, terminal)) {
        return {failure};
    }
    const JobOutcome outcome = run_job_on(command.args, &jobs::do_preview,
                                          [&terminal](const LogLine& line) { terminal.err(line); });
    const auto* names = std::get_if<QStringList>(&outcome.result);
    if (!names) {
        return {failure, outcome.signal};
    }
    for (const QString& name : *names) {
        terminal.out({name});
    }
    return {success, outcome.signal};
}

Ending run_cleanup(const CleanupCommand& command, const Terminal& terminal)
{
    const QString nml_path = absolute(command.nml_path);
    if (!has_history(nml_path, terminal)) {
        return {failure};
    }
    const jobs::CleanupTargets targets = jobs::find_cleanup_targets(nml_path);
    int status = success;
    const auto warn = [&terminal, &status](const QString& text) {
        const LogLine line{u"⚠  "_s + text, LogTag::warn};
        terminal.out(line);
        terminal.also_err(line);
        status = failure;
    };
    for (const QString& problem : targets.problems) {
        warn(problem);
    }
    const std::optional<QString> question =
        ui::cleanup_question(targets.links.size(), targets.mockup_files.size());
    if (!question) {
        terminal.out({u"nothing to clean up."_s, LogTag::ok});
        return {status};
    }
    terminal.out({question->section(u'\n', 0, 0)});  // "found: …", without "remove all?"
    if (!command.yes) {
        for (const QString& path : targets.links + targets.mockup_files) {
            terminal.out({u"  "_s + path, LogTag::path});
        }
        terminal.out({u"nothing removed: add --yes to remove them."_s});
        return {status};
    }

    const jobs::CleanupOutcome outcome = jobs::remove_cleanup_targets(targets);
    if (!targets.links.isEmpty()) {
        terminal.out({u"✓ removed %1 symlink(s)."_s.arg(outcome.links_removed), LogTag::ok});
    }
    for (const QString& path : outcome.deleted) {
        terminal.out({u"✓ deleted "_s + QFileInfo(path).fileName(), LogTag::ok});
    }
    for (const QString& path : outcome.failed) {
        warn(u"could not delete "_s + QFileInfo(path).fileName());
    }
    for (const QString& problem : outcome.problems) {
        warn(problem);
    }
    return {status};
}

}  // namespace km::cli
