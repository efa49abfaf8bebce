#pragma once

#include <QList>
#include <QString>

namespace km::test {

/// One playlist entry of a hand-made history playlist.
struct Entry {
    QString key;
    QString deck = QStringLiteral("0");
    QString duration = QStringLiteral("200.0");
    QString start_time = QStringLiteral("3600");
    QString start_date = QStringLiteral("132645137");
};

/// A small history playlist in Traktor's layout: header, a COLLECTION entry per key, and the
/// PLAYLISTS section with one PROTOCOL playlist holding the entries, each over three lines.
QString history_text(const QList<Entry>& entries);

/// The text between the first "<PLAYLISTS>" and the last "</PLAYLISTS>", tags included.
QString playlists_section_of(const QString& text);

}  // namespace km::test
