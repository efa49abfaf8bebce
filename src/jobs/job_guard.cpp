/*
 * Holds what jobs share around their own work: the frame that turns an outcome into log lines and
 * one result, the checks on a history and a track count, and the setup of the AI services. The
 * checks throw, and when they are called inside the work of run_guarded, it turns their words into
 * a line for the front end. mockup_refusal gives its reason back instead.
 */
#include "jobs/job_guard.h"

#include "base/error.h"
#include "base/job_stop.h"
#include "base/utf8_file.h"
#include "nml/file_names.h"
#include "nml/history_check.h"
#include "nml/mockup_mark.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {

void run_guarded(LogQueue& log_q, DoneQueue& done_q,
                 const std::function<JobResult(const LogFn& log)>& work)
{
    const LogFn log = queue_log_fn(log_q);
    // Stays as constructed when the work throws, since the assignment below then never happens.
    JobResult result;
    try {
        result = work(log);
    } catch (const JobStopped&) {
        log(QCoreApplication::translate("km::jobs", "stopped."), LogTag::warn);
    } catch (const std::bad_alloc&) {
        // This handler has to stand before that of std::exception, its base, which would otherwise
        // take it.
        log(QCoreApplication::translate("km::jobs", "Error: not enough memory for this playlist."),
            LogTag::warn);
    } catch (const std::exception& error) {
        log(QCoreApplication::translate("km::jobs", "Error: ") + error_text(error), LogTag::warn);
    } catch (...) {
        log(QCoreApplication::translate("km::jobs", "Error: something unexpected went wrong."),
            LogTag::warn);
    }
    // Placed after the handlers, so that a failed run gets here too and the result follows the
    // last log line.
    done_q.put(std::move(result));
}

QString marked_mockup_as_history(const QString& path)
{
    return QCoreApplication::translate(
               "km::jobs",
               "%1 is a mockup made by kestrine-mockup, not a history: give the history it was "
               "made from.")
        .arg(quoted_file_name(path));
}

std::optional<QString> mockup_refusal(const QString& path)
{
    if (nml::is_mockup_name(path)) {
        return MOCKUP_AS_HISTORY;
    }
    if (nml::file_has_mockup_mark(path)) {
        return marked_mockup_as_history(path);
    }
    return std::nullopt;
}

QByteArray read_whole_history(const QString& nml_path, QList<nml::KeySpan>* keys)
{
    if (nml::is_mockup_name(nml_path)) {
        throw Error(MOCKUP_AS_HISTORY);
    }
    QByteArray content = nml::read_history_bytes(nml_path);
    // Tested before the general check, so that a renamed mockup is refused with words that say
    // what it is.
    if (nml::has_mockup_mark(content)) {
        throw Error(marked_mockup_as_history(nml_path));
    }
    QList<nml::KeySpan> found;
    if (const std::optional<QString> problem = nml::history_problem(content, found)) {
        throw Error(quoted_file_name(nml_path) + u' ' + *problem);
    }
    // Handed over only once the checks have passed: on a throw the caller's list is untouched.
    if (keys) {
        *keys = std::move(found);
    }
    return content;
}

void check_track_count(int n_tracks)
{
    if (n_tracks < 1 || n_tracks > nml::MAX_TRACKS) {
        throw Error(
            QCoreApplication::translate("km::jobs", "the number of tracks must be 1 to %1, not %2.")
                .arg(nml::MAX_TRACKS)
                .arg(n_tracks));
    }
}

names::AiServices ai_services_for(const std::stop_token& stop, const QString& model,
                                  const std::shared_ptr<names::ModelPicks>& picks, bool no_fallback)
{
    names::AiServices services;
    services.no_fallback = no_fallback;
    // Copies of a stop token share one stop state, so a single request reaches all three services;
    // the picks are shared likewise.
    for (names::AiService* service : {&services.claude, &services.gemini, &services.openai}) {
        service->stop = stop;
        service->model = model;
        service->picks = picks;
    }
    return services;
}

}  // namespace km::jobs

namespace km::jobs {

names::AiServices ai_services_for(const std::stop_token& stop, const QString& model,
                                  const std::shared_ptr<names::ModelPicks>& picks, bool no_fallback,
                                  const std::shared_ptr<JobReport>& report)
{
    names::AiServices services = ai_services_for(stop, model, picks, no_fallback);
    if (report) {
        // The callback holds its own share of the report, which therefore lives at least as long
        // as the callback. `source` can be captured by reference because update() runs the change
        // before it returns.
        services.on_source = [report](const names::NamesSource& source) {
            report->update([&source](RunFacts& facts) { facts.names = source; });
        };
    }
    return services;
}

}  // namespace km::jobs
