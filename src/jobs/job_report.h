#pragma once

#include "base/progress.h"
#include "names/name_dispatch.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

namespace km::jobs {

/// One link as a generate run makes it, or would make it on a dry run.
struct PlannedLink {
    enum class State {
        made,        ///< a new link, under the fake name
        renumbered,  ///< a new link, under a numbered name since the name was taken
        taken_over,  ///< the replaced mockup's link, kept as it stands
        missing,     ///< no link: the audio file is not there, or the track has no safe place
    };
    QString name;    ///< the fake name
    QString link;    ///< the link's path ("" when the track has no safe place)
    QString target;  ///< the real audio file it leads to
    State state = State::made;
};

/// What a run did, for a front end that reports it whole (the terminal's --json, a summary).
struct RunFacts {
    QString mockup_path;       ///< the mockup written, or that a dry run would write
    names::NamesSource names;  ///< method "names" for the DJ's own names
    qsizetype links_made = 0;
    qsizetype links_taken_over = 0;
    qsizetype links_missing = 0;
    QList<PlannedLink> links;  ///< each track's link, in playlist order
};

/// Shared between a job and the front end that started it: how far the job has come, and
/// what it did. The job writes, the front end reads; both guard themselves, so any thread
/// may call any of it. A front end reads the facts once the job's result has come.
class JobReport {
public:
    Progress progress;

    /// Changes the facts under the report's lock.
    void update(const std::function<void(RunFacts&)>& change)
    {
        const std::lock_guard lock(m_mutex);
        change(m_facts);
    }

    /// A copy of the facts as they are now.
    RunFacts facts() const
    {
        const std::lock_guard lock(m_mutex);
        return m_facts;
    }

private:
    mutable std::mutex m_mutex;
    RunFacts m_facts;
};

}  // namespace km::jobs
