#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace km::jobs {

// A mockup is given to people who must not read the real set from it. Before the tool says
// it is done, it reads what it wrote with a real XML parser, as any reader of the file will,
// and checks its promises; so can a DJ later, with `verify`.

/// What a check of a mockup found.
struct MockupCheck {
    QStringList problems;         ///< what is wrong, in words; empty when the mockup is sound
    qsizetype entries = 0;        ///< the playlist's entries
    qsizetype linked = 0;         ///< entries whose link leads to their own audio
    qsizetype without_audio = 0;  ///< entries whose audio file is not there to link to

    bool ok() const { return problems.isEmpty(); }
    /// What a sound mockup was found to be: "35 entries, each whole, no real name, times in
    /// order, 35 of 35 linked to their audio".
    QString details() const;
    /// The line a run ends with: "✓ safe to share: " and the details.
    QString summary() const;
};

/// Checks a mockup's text against the history it was made from: it is well-formed XML 1.0;
/// each playlist entry's key has exactly one collection entry; the ENTRIES counts are true;
/// no real title, artist, album title or file name of the history stands in any value but
/// the folders of a path; no entry starts before the one above it; and, under `root`, each
/// entry whose audio is there (the history's entry at its place, its entries in turn when the
/// mockup repeats them) leads through a link to that audio. Pure but for looking at the links;
/// any thread.
MockupCheck check_mockup(QByteArrayView mockup, QByteArrayView history, const QString& root);

/// The history a mockup on disk was made from, beside it: the one its record names, else the
/// file its name was made from, else the one history of its folder whose entries' durations
/// its entries show. Nothing
/// when none is found. Any thread.
QString history_of_mockup(const QString& mockup_path);

/// Checks a mockup file on disk against its history beside it, under volume_root(). Throws
/// km::Error, in words, when either cannot be read or no history is found. Any thread.
MockupCheck verify_mockup_file(const QString& mockup_path);

}  // namespace km::jobs
