// The track list: any history text gives records read from its entries' keys, at most the
// limit of them and always the first ones, each key giving a path that stays where it must;
// a history that is not refused as damaged has one record for every entry.

#include "nml/history_check.h"
#include "nml/history_tracks.h"
#include "nml/xml_escape.h"
#include "support/fuzz_check.h"
#include "support/fuzz_text.h"
#include "support/key_checks.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

qsizetype entry_starts(const QString& text)
{
    return text.count(u"<ENTRY><PRIMARYKEY"_s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace km;
    FuzzedDataProvider input(data, size);
    const int limit = input.ConsumeIntegralInRange<int>(-2, 100);
    const std::optional<QString> content =
        fuzz::history_text(input.ConsumeRemainingBytesAsString());
    if (!content) {
        return 0;
    }

    const QList<nml::TrackRecord> all =
        nml::get_history_tracks(*content, std::numeric_limits<int>::max());
    const QList<nml::TrackRecord> first = nml::get_history_tracks(*content, limit);
    FUZZ_CHECK(first == all.first(std::clamp<qsizetype>(limit, 0, all.size())));
    FUZZ_CHECK(all.size() <= entry_starts(*content));

    for (const nml::TrackRecord& track : all) {
        FUZZ_CHECK(!track.key.isEmpty() && !track.key.contains(u'"'));
        FUZZ_CHECK_SAYING(track.key.endsWith(track.file_name), fuzz::shown(track.key));
        FUZZ_CHECK_SAYING(nml::xml_unescape(track.file_name).startsWith(track.track_name),
                          fuzz::shown(track.key));
        fuzz::check_key_path(track.key);
    }

    if (!nml::history_problem(*content)) {
        FUZZ_CHECK(all.size() == entry_starts(*content));
    }
    return 0;
}
