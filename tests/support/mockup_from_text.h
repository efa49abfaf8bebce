#pragma once

#include "base/log.h"
#include "jobs/mockup_writer.h"
#include "nml/history_tracks.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stop_token>

namespace km::jobs {

// The mockup writer on a history's text and its track records, as the tests state their cases.

/// write_mockup(MockupSource) on `content`: `tracks` are records read from it (repeats in
/// turn) or made up; tracks at or beyond `actual_count` become made-up entries. File and
/// track names are taken from the keys, as the track list gives them.
QString write_mockup(const QString& nml_path, const QString& content,
                     const QList<nml::TrackRecord>& tracks, const QStringList& fake_names,
                     int actual_count, const std::optional<QString>& fake_prefix, const LogFn& log,
                     const std::stop_token& stop);

/// As above, never asked to stop.
QString write_mockup(const QString& nml_path, const QString& content,
                     const QList<nml::TrackRecord>& tracks, const QStringList& fake_names,
                     int actual_count, const std::optional<QString>& fake_prefix, const LogFn& log);

}  // namespace km::jobs
