#include "jobs/host_probes.h"

#include "base/code_points.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {

namespace {

constexpr int lexicon_probe_ms = 2000;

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

bool is_lexicon_running()
{
    QProcess probe;
    probe.setStandardInputFile(QProcess::nullDevice());
    probe.setStandardOutputFile(QProcess::nullDevice());
    probe.setStandardErrorFile(QProcess::nullDevice());
    const QDeadlineTimer deadline(lexicon_probe_ms);
    probe.start(u"pgrep"_s, {u"-x"_s, u"Lexicon"_s});
    if (!probe.waitForStarted(int(deadline.remainingTime()))) {
        return false;
    }
    if (!probe.waitForFinished(int(deadline.remainingTime()))) {
        probe.kill();
        probe.waitForFinished(lexicon_probe_ms);
        return false;
    }
    return probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

void open_in_kestrine(const QString& nml_path)
{
    if (start_detached_quietly(u"open"_s, {u"-a"_s, u"Kestrine"_s, nml_path})) {
        return;
    }
    // An unencoded "file://" address would read "#" and "?" as its fragment and query and
    // "%" as an escape, and so name another file; the encoded form names this one.
    const QUrl address = QUrl::fromLocalFile(QFileInfo(nml_path).absoluteFilePath());
    start_detached_quietly(u"xdg-open"_s, {QString::fromLatin1(address.toEncoded())});
}

}  // namespace km::jobs
