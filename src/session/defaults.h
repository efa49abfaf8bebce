#pragma once

#include "names/name_methods.h"
#include "nml/history_tracks.h"

#include <QString>

#include <optional>

namespace km::session {

// What a run takes when the DJ chooses nothing, the same in every front end: the number of
// tracks (nml::DEFAULT_TRACKS), the list file's method (names::CUSTOM_LIST_METHOD), the date
// in the playlist's name and the method below.

/// The name method when the DJ has chosen none: the first AI service, in the order the
/// methods are listed (Claude, Gemini, the OpenAI-compatible one), whose API key is set, in
/// the environment or the settings file; else "auto", the swap rules, which need nothing.
/// Reads the settings afresh. Any thread.
QString default_method();

/// Whether default_method() fell back to auto for want of any key.
bool is_keyless_default(const QString& method);

/// A date as the DJ types it in three fields: year, month and day, as written.
struct DateFields {
    QString year;
    QString month;
    QString day;
};

/// The date in a history playlist's name ("history_2024y05m17d_…" gives 2024, 05, 17), which
/// a mockup's name carries unless the DJ types another; nothing when the name has none. Pure.
std::optional<DateFields> date_in_name(const QString& nml_path);

}  // namespace km::session
