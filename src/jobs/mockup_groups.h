#pragma once

#include "jobs/link_record.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace km::jobs {

/// One mockup in a History folder with what of it is on disk: the mockup, its sidecar, its
/// record and the journal of a run cut short, each only when there. The files belong
/// together by name ("mockup_x.nml", "mockup_x.fakenames.txt", "mockup_x.links.tsv",
/// "mockup_x.links.tsv.unfinished"), all of them named "mockup_…".
struct MockupGroup {
    QString mockup_path;  ///< the mockup as on disk, or the name it had
    QStringList files;    ///< those on disk, the record and the journal last
    /// The history's file name, by its record (or journal); for a record of an earlier
    /// version, the name its mockup was given by default ("mockup_" + the history's).
    QString history;
    /// What the record and the journal list together (for a mockup of an earlier version
    /// without either, the links it can be shown to have made), each link once.
    RecordContent content;
    QByteArray fingerprint;  ///< the record's and the journal's bytes, to tell a change
};

/// The mockups of a folder, and what could not be read, in words.
struct FolderMockups {
    QList<MockupGroup> mockups;
    struct Unreadable {
        QString mockup_path;
        QString why;
    };
    QList<Unreadable> unreadable;
};

/// Finds every mockup of `folder`, its ".nml" in any letter case. Never fails; any thread.
FolderMockups mockups_in(const QString& folder);

/// The mockups of `folder` that mockups_in finds and that were made from the history of the
/// file name `history` (by the first line of their records, read alone), and the one named
/// as `mockup_path`, whatever it was made from. Never fails; any thread.
FolderMockups mockups_of_history(const QString& folder, const QString& history,
                                 const QString& mockup_path);

/// The file names of the mockups made from the history playlist at `nml_path` that are in
/// its folder, found by the first line of their records alone, so that asking costs little.
/// Never fails; any thread.
QStringList mockup_names_of_history(const QString& nml_path);

/// The newest, by the time it was last written, of the mockups made from the history at
/// `nml_path` in its folder: those its records name, and the one named after it
/// ("mockup_" and its name); nothing when there is none. Never fails; any thread.
std::optional<QString> newest_mockup_of_history(const QString& nml_path);

/// The same mockup read again, or its reason when it cannot be read; nothing when it is gone
/// entirely. Any thread.
std::optional<MockupGroup> read_mockup_again(const QString& mockup_path);

/// The mockups whose files are named as `mockup_path`'s (its ".nml" in any letter case).
bool same_mockup(const QString& a, const QString& b);

}  // namespace km::jobs
