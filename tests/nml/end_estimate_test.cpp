/*
 * Checks the two halves of the estimated end time: reading start times, durations and counts from
 * playlist text, and turning them with nudges and a track count into the two labels. Most expected
 * labels can be recomputed by hand from seconds since midnight, where 86400 s make a day. Tracks
 * beyond the playlist's own count each add the mean duration in whole seconds.
 */
#include "nml/end_estimate.h"
#include "nml/playlist_stats.h"

#include "support/qt_printers.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace km::nml {
namespace {

// A playlist's text: one collection entry with a start time outside the playlists section,
// then entries with the given starts and durations inside it.
QString playlist(const QList<int>& starts, const QStringList& durations,
                 const QString& collection_start = u"12"_s)
{
    // This start time comes before the playlists section, so it is what a search of the whole text
    // finds first.
    QString text =
        u"<COLLECTION><ENTRY><INFO STARTTIME=\"%1\"/></ENTRY></COLLECTION>\n"
        u"<PLAYLISTS><PLAYLIST>\n"_s.arg(collection_start);
    for (qsizetype i = 0; i < starts.size(); ++i) {
        // A missing duration falls back to 300. Each arg() fills the lowest marker left, so the
        // calls must keep the order number, duration, start.
        text +=
            u"<ENTRY><PRIMARYKEY TYPE=\"TRACK\" KEY=\"v/:a%1.mp3\"></PRIMARYKEY>"
            u"<EXTENDEDDATA DURATION=\"%2\" STARTTIME=\"%3\"></EXTENDEDDATA></ENTRY>\n"_s.arg(i)
                .arg(durations.value(i, u"300"_s))
                .arg(starts[i]);
    }
    return text + u"</PLAYLIST></PLAYLISTS>\n"_s;
}

// The worked example: 20 entries from 22:00:00, the last at 23:40:00 lasting 301.7 s, and a
// mean length of 305.4 s.
PlaylistStats worked_example()
{
    // 79200 is 22 × 3600 and 85200 is 23:40:00; the whole-second mean is 305.4 without its
    // fraction.
    return {._nml_start_secs = 79200,
            ._last_starttime = 85200,
            ._last_duration = 301.7,
            ._avg_duration = 305.4,
            ._avg_dur_int = 305,
            ._actual_count = 20};
}

TEST(PlaylistStats, a_playlist_gives_its_first_start_last_entry_mean_and_count)
{
    const PlaylistReading reading = read_playlist_stats(
        playlist({79200, 80000, 85200}, {u"300"_s, u"310.5"_s, u"301.7"_s}), {});
    EXPECT_EQ(reading.first_start, 12);  // the first anywhere, also outside the section
    EXPECT_EQ(reading.stats._nml_start_secs, 12);
    EXPECT_EQ(reading.stats._last_starttime, 85200);
    EXPECT_DOUBLE_EQ(reading.stats._last_duration, 301.7);
    EXPECT_DOUBLE_EQ(reading.stats._avg_duration, (300 + 310.5 + 301.7) / 3);
    // 912.2 s over three entries is 304.07, kept as 304.
    EXPECT_EQ(reading.stats._avg_dur_int, 304);
    EXPECT_EQ(reading.entry_count, 3);
    EXPECT_EQ(reading.stats._actual_count, 3);
}

TEST(PlaylistStats, what_a_file_lacks_keeps_the_earlier_values)
{
    const PlaylistStats earlier = worked_example();
    const PlaylistReading bare = read_playlist_stats(u"<NML></NML>"_s, earlier);
    EXPECT_EQ(bare.first_start, std::nullopt);
    // The exception to the test's name: a missing start becomes 0 and does not keep the earlier
    // 79200.
    EXPECT_EQ(bare.stats._nml_start_secs, 0);
    EXPECT_EQ(bare.entry_count, std::nullopt);
    EXPECT_EQ(bare.stats._actual_count, 20);
    EXPECT_EQ(bare.stats._last_starttime, 85200);
    EXPECT_DOUBLE_EQ(bare.stats._avg_duration, 305.4);

    // An unreadable duration sets the mean to 0 and not back to the earlier 305.4, while the count
    // is still taken from the new text.
    const PlaylistReading broken = read_playlist_stats(playlist({100}, {u"1.2.3"_s}), earlier);
    EXPECT_EQ(broken.stats._avg_duration, 0);  // the estimate is off
    EXPECT_EQ(broken.stats._actual_count, 1);
}

TEST(EndEstimate, worked_examples)
{
    // As played, 85200 + 301.7 is 23:45:01, which is 1h45m after 22:00. Fifteen more tracks add 15
    // × 305 = 4575 s and reach 01:01 the next day. The start nudge moves the end too: -10 and +5
    // minutes make it 5 minutes earlier, yet the length grows by 5. In the midnight row, 300 s
    // less 10 minutes falls on the day before, so the end at 00:43 counts as +1d.
    const struct {
        const char* what;
        PlaylistStats stats;
        QString start_nudge, end_nudge;
        int tracks;
        QString end, start;
    } cases[] = {
        {"as played", worked_example(), u"0"_s, u"0"_s, 20, u"↘23:45  1h45m"_s, u"↗22:00"_s},
        {"15 tracks more", worked_example(), u"0"_s, u"0"_s, 35, u"↘01:01 +1d  3h01m"_s,
         u"↗22:00"_s},
        {"nudged", worked_example(), u"-10"_s, u"5"_s, 20, u"↘23:40  1h50m"_s, u"↗21:50"_s},
        {"empty nudges count as 0", worked_example(), u""_s, u""_s, 20, u"↘23:45  1h45m"_s,
         u"↗22:00"_s},
        {"start before midnight",
         {._nml_start_secs = 300,
          ._last_starttime = 3000,
          ._last_duration = 200,
          ._avg_duration = 200,
          ._avg_dur_int = 200},
         u"-10"_s,
         u"0"_s,
         35,
         u"↘00:43 +1d  0h48m"_s,
         u"↗23:55"_s},
        {"no entry count: no extra tracks",
         {._nml_start_secs = 79200,
          ._last_starttime = 85200,
          ._last_duration = 301.7,
          ._avg_duration = 305.4,
          ._avg_dur_int = 305},
         u"0"_s,
         u"0"_s,
         99,
         u"↘23:45  1h45m"_s,
         u"↗22:00"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<EndEstimate> estimate =
            end_estimate(c.stats, c.start_nudge, c.end_nudge, c.tracks);
        ASSERT_TRUE(estimate);
        EXPECT_EQ(estimate->end_label, c.end);
        EXPECT_EQ(estimate->start_label, c.start);
    }
}

// The mockup as it will be made: cut short, it ends with the last track it keeps; its length
// and the midnights it passes are counted, never wrapped at a day.
TEST(EndEstimate, follows_the_mockup_cut_or_extended_across_midnights)
{
    const PlaylistStats stats =
        read_playlist_stats(playlist({79200, 80000, 85200, 300},
                                     {u"300"_s, u"310"_s, u"301.7"_s, u"288"_s}, u"79200"_s),
                            {})
            .stats;
    // Two tracks end at 80000 + 310 = 22:18:30. The fourth start, 300, is smaller than the third
    // and so belongs to the next day: 86400 + 300 + 288 is 00:09:48. The mean of 299.925 is cut to
    // 299, so 200 tracks add 196 × 299 = 58604 s and end at 16:26; rounding it to 300 would give
    // 16:29.
    const struct {
        int tracks;
        QString end_nudge;
        QString end;
    } cases[] = {
        {2, u"0"_s, u"↘22:18  0h18m"_s},        {2, u"10"_s, u"↘22:28  0h28m"_s},
        {4, u"0"_s, u"↘00:09 +1d  2h09m"_s},    {200, u"0"_s, u"↘16:26 +1d  18h26m"_s},
        {400, u"0"_s, u"↘09:03 +2d  35h03m"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tracks);
        const std::optional<EndEstimate> estimate =
            end_estimate(stats, u"0"_s, c.end_nudge, c.tracks);
        ASSERT_TRUE(estimate);
        EXPECT_EQ(estimate->end_label, c.end);
        EXPECT_EQ(estimate->start_label, u"↗22:00"_s);
    }
}

TEST(EndEstimate, nothing_without_statistics_or_with_an_unreadable_nudge)
{
    // Statistics with no values give no estimate at all, not one that starts at midnight.
    EXPECT_EQ(end_estimate({}, u"0"_s, u"0"_s, 35), std::nullopt);
    EXPECT_EQ(end_estimate(worked_example(), u"abc"_s, u"0"_s, 35), std::nullopt);
    // A nudge must be a whole number; only an empty one counts as 0.
    EXPECT_EQ(end_estimate(worked_example(), u"0"_s, u"1.5"_s, 35), std::nullopt);
    // Beyond what the job takes as a nudge.
    EXPECT_EQ(end_estimate(worked_example(), u"-99999999999999999"_s, u"0"_s, 35), std::nullopt);
}

TEST(EndEstimate, huge_values_wrap_within_the_day)
{
    PlaylistStats stats = worked_example();
    // Multiplied by almost two billion extra tracks this is about 2 × 10^21 s, far past the range
    // of 64 bits. The start nudge is the largest whose seconds still fit an int.
    stats._avg_dur_int = 999'999'999'999;
    const std::optional<EndEstimate> estimate = end_estimate(
        stats, QString::number(-(std::numeric_limits<int>::max() / 60)), u"0"_s, 2'000'000'000);
    ASSERT_TRUE(estimate);
    // Only the arrow is checked: the point is that a label still comes out, not which time it
    // shows.
    EXPECT_TRUE(estimate->end_label.startsWith(u"↘"_s));
}

}  // namespace
}  // namespace km::nml
