#include "jobs/host_probes.h"

#include "base/code_points.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {

namespace {

// A probe stopped at its limit ends at once; this only bounds the wait for its end.
constexpr int REAP_MS = 2000;

#ifdef Q_OS_MACOS
// Starts a program found on PATH with its output thrown away, without waiting for it.
bool start_detached_quietly(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}
#endif

}  // namespace

std::optional<QString> find_traktor_history_folder()
{
    const QDir base(QDir::homePath() + u"/Documents/Native Instruments"_s);
    // Every kind of entry, so that a link to a Traktor folder is seen too; whether its
    // History is a folder is asked below, following links.
    const QStringList names = base.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    QStringList folders;
    for (const QString& name : names) {
        if (!name.startsWith(u"Traktor "_s)) {
            continue;
        }
        const QString history = base.filePath(name) + u"/History"_s;
        if (QFileInfo(history).isDir()) {
            folders.append(history);
        }
    }
    if (folders.isEmpty()) {
        return std::nullopt;
    }
    // Text order, not version order: "Traktor 3.9.1" comes after "Traktor 3.10.0".
    return *std::max_element(
        folders.begin(), folders.end(),
        [](const QString& a, const QString& b) { return code_point_less(a, b); });
}

bool is_lexicon_running_within(int limit_ms)
{
    QProcess probe;
    probe.setStandardInputFile(QProcess::nullDevice());
    probe.setStandardOutputFile(QProcess::nullDevice());
    probe.setStandardErrorFile(QProcess::nullDevice());
    const QDeadlineTimer deadline(limit_ms);
    probe.start(u"pgrep"_s, {u"-x"_s, u"Lexicon"_s});
    if (!probe.waitForStarted(int(deadline.remainingTime()))) {
        return false;
    }
    if (!probe.waitForFinished(int(deadline.remainingTime()))) {
        probe.kill();
        probe.waitForFinished(REAP_MS);
        return false;
    }
    return probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

bool is_lexicon_running()
{
    return is_lexicon_running_within(LEXICON_PROBE_MS);
}

std::optional<QString> find_kestrine(const QStringList& app_folders)
{
    for (const QString& folder : app_folders) {
        const QString bundle = folder + u"/Kestrine.app"_s;
        if (QFileInfo(bundle).isDir()) {
            return bundle;
        }
    }
    return std::nullopt;
}

std::optional<QString> open_in_kestrine(const QString& nml_path)
{
#ifdef Q_OS_MACOS
    if (!find_kestrine({u"/Applications"_s, QDir::homePath() + u"/Applications"_s})) {
        return QCoreApplication::translate(
            "km::jobs",
            "Kestrine is not installed on this Mac (looked in /Applications and "
            "~/Applications): open the mockup in the player you use.");
    }
    if (!start_detached_quietly(u"open"_s, {u"-a"_s, u"Kestrine"_s, nml_path})) {
        return QCoreApplication::translate(
            "km::jobs", "Kestrine could not be started: the launcher “open” did not start.");
    }
    return std::nullopt;
#else
    Q_UNUSED(nml_path);
    return QCoreApplication::translate(
        "km::jobs",
        "Kestrine runs on macOS only: on this computer, open the mockup in the player you "
        "use.");
#endif
}

}  // namespace km::jobs
