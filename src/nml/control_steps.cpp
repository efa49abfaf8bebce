/*
 * Steps and commits the values of the time row's controls. A nudge stays text and refuses a step
 * that would overflow, while a track count is worked out in 64 bits and clamped before it is
 * narrowed to int.
 */
#include "nml/control_steps.h"

#include "base/code_points.h"
#include "nml/history_tracks.h"

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace km::nml {

std::optional<QString> stepped_nudge(const QString& text, int delta)
{
    const std::optional<qint64> value = text.isEmpty() ? 0 : parse_whole_number(text);
    if (!value) {
        return std::nullopt;
    }
    qint64 stepped = 0;
    if (__builtin_add_overflow(*value, qint64{delta}, &stepped)) {
        return std::nullopt;
    }
    return QString::number(stepped);
}

int stepped_track_count(int value, int delta)
{
    // Widened first, as the largest int plus 1 would overflow.
    const qint64 stepped = qint64{value} + delta;
    return static_cast<int>(std::clamp<qint64>(stepped, 1, nml::MAX_TRACKS));
}

int committed_track_count(QStringView typed, int committed)
{
    const std::optional<qint64> value = parse_whole_number(typed);
    // Too large for int keeps the old count; 0 becomes 1.
    if (!value || *value > std::numeric_limits<int>::max()) {
        return committed;
    }
    return static_cast<int>(std::clamp<qint64>(*value, 1, nml::MAX_TRACKS));
}

}  // namespace km::nml
