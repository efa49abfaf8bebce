#pragma once

#include "base/log.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace km::test {

/// A volume of audio files under the test's volume root and a History folder beside it, both
/// new for each test, with helpers to write history playlists that point into the volume.
class VolumeFixture : public ::testing::Test {
protected:
    VolumeFixture();
    ~VolumeFixture() override;

    /// The volume's name as a Traktor key writes it.
    QString volume() const { return m_volume; }
    /// The volume's folder on disk.
    QString volume_path() const;
    /// The History folder that holds the playlists.
    QString history_path() const { return m_history.path(); }

    /// Creates an audio file at a path below the volume ("Crate/a.mp3") and returns its key.
    QString add_audio(const QString& relative_path);
    /// The key of a path below the volume, whether or not the file exists.
    QString key_of(const QString& relative_path) const;
    /// The full path of a path below the volume.
    QString path_of(const QString& relative_path) const;

    /// Every symbolic link below the volume, hidden ones included, by path.
    QSet<QString> links_on_volume() const;

    /// Writes a history playlist with one entry per key into the History folder.
    QString write_history(const QString& file_name, const QStringList& keys);
    /// A history of `count` tracks "Nobody N - Nothing" in Crate, all present on the volume.
    QString history_of(
        int count, const QString& file_name = QStringLiteral("history_2024y05m17d_23h41m07s.nml"));

    /// Log lines received through log().
    QList<LogLine> logged;
    LogFn log();
    QStringList logged_texts() const;

private:
    QString m_volume;
    QTemporaryDir m_history;
};

/// The text of a small history playlist in Traktor's layout with one entry per key, decks
/// alternating, 200-second tracks from 22:00.
QString history_with_keys(const QStringList& keys);

/// The same text cut off `chars_short` characters before its playlist's closing tag, as a
/// file copied while Traktor was still writing it.
QString cut_short_history(const QStringList& keys, qsizetype chars_short = 0);

/// A collection-like text whose playlists section holds two playlists of the given keys.
QString two_playlist_history(const QStringList& first, const QStringList& second);

}  // namespace km::test
