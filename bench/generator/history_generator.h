#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace km::bench {

/// What a generated history playlist looks like.
struct HistoryShape {
    int entries = 40;          ///< playlist entries
    int folders = 10;          ///< music folders the tracks are spread over
    double repeat_share = 0.05;  ///< share of entries that replay an earlier track
    QString volume = QStringLiteral("Music SSD");
    std::uint32_t seed = 1;    ///< the same seed gives the same file
};

struct GeneratedHistory {
    QString content;         ///< the whole file, as Traktor 3 writes it, with LF line ends
    QStringList audio_paths; ///< each distinct track's path below the volume root, decoded
};

/// A history playlist in Traktor's own layout: a COLLECTION with LOCATION, INFO and TEMPO per
/// distinct track and a PLAYLISTS section with one history PLAYLIST whose entries carry
/// EXTENDEDDATA. Names vary (track numbers, edition tags, "&amp;", accented letters), and
/// some tracks are played twice, so the file exercises what real ones hold.
GeneratedHistory generate_history(const HistoryShape& shape);

}  // namespace km::bench
