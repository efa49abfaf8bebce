#pragma once

#include "base/log.h"
#include "base/progress.h"
#include "jobs/link_record.h"
#include "jobs/mockup_groups.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace km::jobs {

/// What a generate run replaces: every earlier mockup of its history, whatever its name
/// (another track count, another date), and whatever mockup has the name the run writes.
struct EarlierMockups {
    QList<MockupGroup> mockups;
    QList<RecordedLink> links;  ///< all of their links, each once
    QList<RecordLine> damaged;  ///< their records' lines that are no link of the tool's
};

/// Finds what a run of the history at `nml_path`, writing `mockup_path`, replaces. Throws
/// km::Error in words when the record of the mockup of that very name cannot be read, since
/// its links would otherwise be lost track of. Any thread; the caller holds the folder's lock.
EarlierMockups earlier_mockups(const QString& nml_path, const QString& mockup_path);

/// The earlier mockups' links that a run did not take over (not among `recorded`), which its
/// record lists until they are removed. Pure.
QList<RecordedLink> not_taken_over(const QList<RecordedLink>& replaced,
                                   const QList<RecordedLink>& recorded);

/// The files of the mockup a run has just put in place.
struct WrittenMockup {
    QString history;  ///< the history's file name
    QString mockup, record, sidecar, journal;
};

/// Finishes a run once its mockup and record are in place: deletes the replaced mockups'
/// files, removes the links it did not take over (`pending`, each only while it leads where
/// its record says) and the tool's folders of links they leave empty, writes the record
/// again with what could not be removed or reached, and writes the ledger whole. Says in
/// `log` what it could not do, and in `progress`, when given, how far the removal has come.
/// Never fails.
void finish_replacing(const EarlierMockups& earlier, const WrittenMockup& written,
                      const QList<RecordedLink>& recorded, const QList<RecordedLink>& pending,
                      const LogFn& log, Progress* progress = nullptr);

/// Deletes the files of the replaced mockups, except any that is one of `own` (the files the
/// run has just written, also when the disk spells them in another letter case). Gives the
/// files that could not be deleted. Never fails.
QStringList delete_replaced_files(const EarlierMockups& earlier, const QStringList& own);

}  // namespace km::jobs
