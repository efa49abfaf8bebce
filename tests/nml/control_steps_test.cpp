/*
 * Checks nudge and track count steps at their limits: a nudge that would overflow gives no value,
 * while a track count is held between 1 and MAX_TRACKS.
 */
#include "nml/control_steps.h"

#include "nml/history_tracks.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace km::nml {
namespace {

TEST(ControlSteps, steps_at_the_ends_of_the_range_do_nothing_harmful)
{
    const QString largest = QString::number(std::numeric_limits<qint64>::max());
    EXPECT_EQ(stepped_nudge(largest, +1), std::nullopt);
    EXPECT_EQ(stepped_nudge(largest, -1), QString::number(std::numeric_limits<qint64>::max() - 1));
    EXPECT_EQ(stepped_track_count(nml::MAX_TRACKS, +1), nml::MAX_TRACKS);
    EXPECT_EQ(stepped_track_count(1, -1), 1);
    EXPECT_EQ(committed_track_count(u"10000"_s, 35), nml::MAX_TRACKS);
    // Too large for a 32-bit int, so the second argument comes back instead of the maximum; an
    // equally large negative number still becomes 1.
    EXPECT_EQ(committed_track_count(u"3000000000"_s, 35), 35);
    EXPECT_EQ(committed_track_count(u"-3000000000"_s, 35), 1);
}

}  // namespace
}  // namespace km::nml
