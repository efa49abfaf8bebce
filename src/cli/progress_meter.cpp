/*
 * Turns a job's step and counts into a short line and puts it on the terminal, at a limited rate,
 * each time the runner polls; the meter keeps only a clock and two references.
 */
#include "cli/progress_meter.h"

#include "base/counts.h"

#include <QCoreApplication>
#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace km::cli {

namespace {

constexpr qint64 EVERY_MS = 1000;

// Once a second, unless KESTRINE_MOCKUP_TEST_PROGRESS_MS, which only the tests set, says
// otherwise: a test cannot wait for a second of work.
qint64 every_ms()
{
    bool set = false;
    const int ms = qEnvironmentVariableIntValue("KESTRINE_MOCKUP_TEST_PROGRESS_MS", &set);
    // A value that is unset, negative or not a whole number falls back to EVERY_MS; 0 lets every
    // poll show a line.
    return set && ms >= 0 ? ms : EVERY_MS;
}

}  // namespace

QString progress_text(const Progress::Seen& seen)
{
    switch (seen.step) {
        case ProgressStep::none:
            break;
        case ProgressStep::making_links:
            return QCoreApplication::translate("km::cli", "made %1 of %2 links")
                .arg(count_text(seen.done), count_text(seen.total));
        case ProgressStep::removing_links:
            return QCoreApplication::translate("km::cli", "removed %1 of %2 links")
                .arg(count_text(seen.done), count_text(seen.total));
    }
    return {};
}

ProgressMeter::ProgressMeter(const Progress& progress, const Terminal& terminal)
    : m_progress(progress), m_terminal(terminal)
{
    m_since.start();
}

void ProgressMeter::poll()
{
    static const qint64 every = every_ms();
    if (!m_terminal.shows_progress() || m_since.elapsed() < every) {
        return;
    }
    const QString text = progress_text(m_progress.seen());
    // Without a step the clock runs on, so once a step begins after the interval has passed, the
    // next poll shows it at once.
    if (!text.isEmpty()) {
        m_terminal.progress(text);
        m_since.restart();
    }
}

}  // namespace km::cli
