#pragma once

#include "base/progress.h"
#include "cli/terminal.h"

#include <QElapsedTimer>
#include <QString>

namespace km::cli {

/// The words of a progress line: "made 512 of 9,999 links"; empty for no step. Pure.
QString progress_text(const Progress::Seen& seen);

/// Shows a job's progress on the terminal's progress line at most once a second, from the
/// runner's poll, so that the job's own loop never looks at a clock. Main thread.
class ProgressMeter {
public:
    /// Both must outlive the meter.
    ProgressMeter(const Progress& progress, const Terminal& terminal);

    /// Shows how far the step under way has come, when a second has passed since the last
    /// time (or since the meter began): short work shows nothing.
    void poll();

private:
    const Progress& m_progress;
    const Terminal& m_terminal;
    QElapsedTimer m_since;
};

}  // namespace km::cli
