#pragma once

#include "jobs/link_record.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

namespace km::jobs {

// Beside each mockup's record, the user keeps one ledger of every link the tool has made and
// not yet removed, with the mockup each belongs to, so that the links of a mockup thrown away
// by hand (record and all) can still be found. Runs of several History folders share it: each
// change is made under the ledger's own lock.

/// The ledger's file: "links.tsv" in $XDG_STATE_HOME/kestrine-mockup, else in
/// ~/.local/state/kestrine-mockup (on macOS ~/Library/Application Support/kestrine-mockup).
/// Any thread.
QString ledger_path();

/// One link the ledger lists, and the mockup that made it.
struct LedgerEntry {
    QString mockup_path;
    RecordedLink link;

    friend bool operator==(const LedgerEntry&, const LedgerEntry&) = default;
};

/// The ledger's text: one line per entry, the mockup's path, a tab and the link's line as a
/// record writes it. Pure.
QByteArray ledger_text(const QList<LedgerEntry>& entries);

/// The entries of a ledger's text; a line that is not one the tool writes is passed over (the
/// records hold the same links). Pure; never fails.
QList<LedgerEntry> read_ledger_text(const QByteArray& text);

/// Lists links in the ledger while a run makes them, one line on its way to the disk before
/// each link is made. One thread.
class LedgerAppender {
public:
    /// Opens the ledger, making its folder when needed. Throws km::Error in words when it
    /// cannot be, or when a link stands where the ledger would be.
    explicit LedgerAppender(const QString& mockup_path);
    ~LedgerAppender();
    LedgerAppender(const LedgerAppender&) = delete;
    LedgerAppender& operator=(const LedgerAppender&) = delete;

    /// Adds one line. Throws km::Error when it cannot be written.
    void add(const RecordedLink& link);

    /// The same, for a link whose line of a record (record_text) is at hand.
    void add_record_line(QByteArrayView record_line);

private:
    QByteArray m_line_start;  ///< the mockup's field of every line
    int m_lock_fd = -1;
    int m_ledger_fd = -1;
};

/// Writes the ledger whole once a run has succeeded: `listed` is all that belongs to
/// `mockup_path` now, and neither `done_with` (what the run replaced or removed) nor anything
/// of the `replaced` mockups belongs to any mockup any more. Throws km::Error in words when
/// the ledger cannot be written. Any thread.
void settle_in_ledger(const QString& mockup_path, const QList<RecordedLink>& listed,
                      const QList<RecordedLink>& done_with, const QStringList& replaced);

/// Takes removed links out of the ledger; quietly does nothing when there is no ledger.
/// Throws km::Error in words when it cannot be written. Any thread.
void forget_in_ledger(const QList<RecordedLink>& removed);

/// The ledger's links whose mockup no longer exists: neither the mockup, nor its record,
/// nor a journal is there, in a History folder that can be looked at (a folder on a drive that
/// is away says nothing). Links found gone already are taken out of the ledger on the way.
/// Throws km::Error in words when the ledger cannot be read. Any thread.
QList<LedgerEntry> find_lost_links();

/// What removing lost links did.
struct LostOutcome {
    int removed = 0;
    QStringList problems;  ///< in words: links left alone, and why
};

/// Removes the lost links, each only by the rules a record's links are removed by (a link
/// under the volume root, in the folder of the file it leads to, leading exactly where the
/// ledger says), and takes them out of the ledger; a link already gone counts as removed.
/// The tool's folders of links that this leaves empty are removed. Never fails; any thread.
LostOutcome remove_lost_links(const QList<LedgerEntry>& lost);

}  // namespace km::jobs
