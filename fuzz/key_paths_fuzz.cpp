// Key paths: any text that a playlist's KEY attribute can hold becomes a path under the volume
// root, one that key_stays_on_volume passes stays inside its volume, and the track list reads
// the key back as it was written.

#include "nml/history_tracks.h"
#include "nml/xml_escape.h"
#include "support/fuzz_check.h"
#include "support/fuzz_text.h"
#include "support/key_checks.h"

#include <cstddef>
#include <cstdint>

using namespace Qt::Literals::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace km;
    const std::optional<QString> key =
        fuzz::history_text(std::string(reinterpret_cast<const char*>(data), size));
    if (!key) {
        return 0;
    }
    fuzz::check_key_path(*key);

    // An attribute value holds no double quote; an empty one is no entry.
    if (key->isEmpty() || key->contains(u'"')) {
        return 0;
    }
    const QString entry =
        uR"~(<ENTRY><PRIMARYKEY TYPE="TRACK" KEY=")~"_s + *key + uR"~("></PRIMARYKEY></ENTRY>)~"_s;
    const QList<nml::TrackRecord> tracks = nml::get_history_tracks(entry, 10);
    FUZZ_CHECK_SAYING(tracks.size() == 1, fuzz::shown(*key));
    const nml::TrackRecord& track = tracks.first();
    FUZZ_CHECK_SAYING(track.key == *key, fuzz::shown(*key));
    const qsizetype separator = key->lastIndexOf(u"/:"_s);
    const QString file_name =
        separator >= 0 ? key->sliced(separator + 2) : key->sliced(key->lastIndexOf(u'/') + 1);
    FUZZ_CHECK_SAYING(track.file_name == file_name, fuzz::shown(*key));
    FUZZ_CHECK_SAYING(nml::xml_unescape(file_name).startsWith(track.track_name), fuzz::shown(*key));
    return 0;
}
