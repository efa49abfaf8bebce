/*
 * Checks the arithmetic on a history's times: the gap between the end of the last track and the
 * stamp in the file name, start times moved by nudges, the end time written into a new prefix, and
 * nudges typed in minutes. Cases that need a whole history build it through with_times, while
 * others pass bare STARTTIME attributes, since the functions work on plain text. LogRecorder
 * collects what a call logs, so that silence can be checked as well as messages. Clock times are
 * seconds since midnight and wrap at 86400.
 */
#include "nml/time_nudges.h"

#include "base/error.h"
#include "history_fixture.h"
#include "support/qt_printers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;
using km::test::Entry;
using km::test::history_text;

namespace km::nml {
namespace {

struct LogRecorder {
    QList<LogLine> lines;
    // The returned function holds a pointer to this recorder, so the recorder must outlive it and
    // stay where it is.
    LogFn fn()
    {
        return [this](const QString& text, LogTag tag) { lines.append({text, tag}); };
    }
};

// Each pair is a start and then a duration, while Entry takes the duration first. Values stay
// strings so that a case can pass one that is not a number, such as 1.2.3.
QString with_times(const QList<std::pair<QString, QString>>& starts_and_durations)
{
    QList<Entry> entries;
    for (const auto& [start, duration] : starts_and_durations) {
        // The number of entries so far gives each track its own key: t0, t1 and so on.
        entries.append({u"V/:t%1.mp3"_s.arg(entries.size()), u"0"_s, duration, start});
    }
    return history_text(entries);
}

TEST(ShutdownOffset, gap_from_the_last_end_to_the_stamp)
{
    // In the worked example only the last entry counts: 84750 + 250 = 85000, the half second
    // dropped, and 23:41:07 is 85267, which leaves 267. After midnight the stamp 00:10:00 is 600,
    // less than the end at 86000, so a day is added: 87000 - 86000 = 1000. Clock fields out of
    // range are not refused but taken modulo a day, 362439 giving 16839.
    const struct {
        const char* what;
        QString name;
        QString content;
        int offset;
    } cases[] = {
        {"worked example", u"history_2024y05m17d_23h41m07s.nml"_s,
         with_times({{u"84000"_s, u"200"_s}, {u"84750"_s, u"250.5"_s}}), 267},
        {"stamp after midnight", u"history_2024y05m18d_00h10m00s.nml"_s,
         with_times({{u"85700"_s, u"300.9"_s}}), 1000},
        {"stamp in capitals", u"HISTORY_2024Y05M18D_00H10M00S.NML"_s,
         with_times({{u"85700"_s, u"300"_s}}), 1000},
        {"no stamp", u"my set.nml"_s, with_times({{u"100"_s, u"100"_s}}), 0},
        {"no section", u"history_2024y05m17d_23h41m07s.nml"_s, u"<NML></NML>"_s, 0},
        {"no duration", u"history_2024y05m17d_23h41m07s.nml"_s,
         u"<PLAYLISTS>STARTTIME=\"5\"</PLAYLISTS>"_s, 0},
        {"no start time", u"history_2024y05m17d_23h41m07s.nml"_s,
         u"<PLAYLISTS>DURATION=\"5\"</PLAYLISTS>"_s, 0},
        {"unchecked clock fields", u"history_2024y05m17d_99h99m99s.nml"_s,
         with_times({{u"0"_s, u"0"_s}}), (99 * 3600 + 99 * 60 + 99) % 86400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(get_shutdown_offset(c.name, c.content), c.offset);
    }
}

TEST(ShutdownOffset, unreadable_duration_fails_only_for_a_stamped_name)
{
    const QString content = with_times({{u"100"_s, u"1.2.3"_s}});
    // Without a stamp there is no gap to measure, so the bad duration does no harm and the answer
    // is 0.
    EXPECT_EQ(get_shutdown_offset(u"my set.nml"_s, content), 0);
    EXPECT_THROW(get_shutdown_offset(u"history_2024y05m17d_23h41m07s.nml"_s, content), Error);
}

TEST(Nudges, every_start_moves_and_the_last_also_by_the_end_nudge)
{
    LogRecorder log;
    const QString input = with_times({{u"100"_s, u"1"_s}, {u"400"_s, u"1"_s}, {u"700"_s, u"1"_s}});
    const QString output = apply_nudges(input, 300, -120, log.fn());
    // The replacements run from the last time to the first. The other way round, the 100 turned
    // into 400 would be caught by the next replacement and moved again. The last start gets both
    // nudges: 700 + 300 - 120 = 880.
    EXPECT_EQ(output, QString(input)
                          .replace(u"STARTTIME=\"700\""_s, u"STARTTIME=\"880\""_s)
                          .replace(u"STARTTIME=\"400\""_s, u"STARTTIME=\"700\""_s)
                          .replace(u"STARTTIME=\"100\""_s, u"STARTTIME=\"400\""_s));
    EXPECT_EQ(log.lines, (QList<LogLine>{{u"Start nudge: +5min"_s, LogTag::ok},
                                         {u"End nudge: -2min"_s, LogTag::ok}}));
}

TEST(Nudges, times_wrap_around_midnight_both_ways)
{
    // 86300 + 300 is 86600, which wraps to 200; 100 - 600 is -500, which wraps to 85900. A nudge
    // of whole days, here three back, leaves the time as it was.
    const struct {
        QString start;
        int nudge;
        QString moved;
    } cases[] = {
        {u"86300"_s, 300, u"200"_s},
        {u"100"_s, -600, u"85900"_s},
        {u"0"_s, -86400 * 3, u"0"_s},
        {u"٣٦٠٠"_s, 60, u"3660"_s},  // digits of another script are read, written in ASCII
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start.toStdString());
        const QString output =
            apply_nudges(u"STARTTIME=\""_s + c.start + u"\""_s, c.nudge, 0, [](auto&&...) {});
        EXPECT_EQ(output, u"STARTTIME=\""_s + c.moved + u"\""_s);
    }
}

TEST(Nudges, a_start_moved_past_midnight_moves_its_date_with_it)
{
    // The date changes by the number of midnights crossed: one forward, one back, or three for a
    // nudge of three days that leaves the time at 100. With the date 0 the time still moves and
    // wraps, but the date is kept.
    const struct {
        int start, nudge;
        QString date, moved_date;
        int moved;
    } cases[] = {
        {86300, 300, u"132645137"_s, u"132645138"_s, 200},
        {100, -600, u"132645138"_s, u"132645137"_s, 85900},
        {100, 3 * 86400, u"132645137"_s, u"132645140"_s, 100},
        {100, 600, u"0"_s, u"0"_s, 700},  // a date that names no day stays
        {86300, 300, u"0"_s, u"0"_s, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        const QString entry =
            u"<EXTENDEDDATA DECK=\"0\" STARTDATE=\"%1\" STARTTIME=\"%2\"></EXTENDEDDATA>"_s;
        const QString output =
            apply_nudges(entry.arg(c.date).arg(c.start), c.nudge, 0, [](auto&&...) {});
        EXPECT_EQ(output, entry.arg(c.moved_date).arg(c.moved));
    }
}

// Found by fuzzing: two times in one tag moved its one date twice, edits that overlapped.
TEST(Nudges, a_tag_with_two_times_moves_its_date_once)
{
    // Both times cross midnight, 86300 to 200 and 86350 to 250, yet the date they share goes up by
    // one, not two.
    const QString output = apply_nudges(
        u"<EXTENDEDDATA STARTDATE=\"132645137\" STARTTIME=\"86300\" STARTTIME=\"86350\">"_s, 300, 0,
        [](auto&&...) {});
    EXPECT_EQ(output,
              u"<EXTENDEDDATA STARTDATE=\"132645138\" STARTTIME=\"200\" STARTTIME=\"250\">"_s);
}

TEST(Nudges, starts_outside_the_playlists_section_move_too)
{
    // The end nudge goes to the last start alone: 10 + 5 = 15, but 20 + 5 + 1 = 26.
    const QString output = apply_nudges(
        u"<X STARTTIME=\"10\"/><PLAYLISTS>STARTTIME=\"20\"</PLAYLISTS>"_s, 5, 1, [](auto&&...) {});
    EXPECT_EQ(output, u"<X STARTTIME=\"15\"/><PLAYLISTS>STARTTIME=\"26\"</PLAYLISTS>"_s);
}

// A mockup cut short ends with the track it keeps last: that is the one the end nudge moves.
TEST(Nudges, the_end_nudge_moves_the_last_track_kept)
{
    const QString three = u"STARTTIME=\"100\" STARTTIME=\"200\" STARTTIME=\"300\""_s;
    const auto quiet = [](auto&&...) {};
    // The last argument is the index, from 0, of the last track kept. Index 1 gives the second
    // start 200 + 10 + 60 = 270, and the third gets only the start nudge.
    EXPECT_EQ(apply_nudges(three, 10, 60, quiet, 1),
              u"STARTTIME=\"110\" STARTTIME=\"270\" STARTTIME=\"310\""_s);
    // An index that fits none of the three starts, below 0 or from 3 up, falls back to the last
    // one: 300 + 10 + 60 = 370.
    for (const qsizetype beyond : {qsizetype(-1), qsizetype(3), qsizetype(99)}) {
        EXPECT_EQ(apply_nudges(three, 10, 60, quiet, beyond),
                  u"STARTTIME=\"110\" STARTTIME=\"210\" STARTTIME=\"370\""_s);
    }
}

TEST(Nudges, log_shows_whole_minutes_rounded_down_and_only_for_nudges_given)
{
    // Rounding goes down, not towards zero: -90 s is -1.5 minutes and shows as -2, while 90 s
    // shows as +1. Integer division in C++ would give -1 for the first.
    const struct {
        int start;
        int end;
        QStringList lines;
    } cases[] = {
        {0, 0, {}},
        {60, 0, {u"Start nudge: +1min"_s}},
        {0, -300, {u"End nudge: -5min"_s}},
        {-90, 90, {u"Start nudge: -2min"_s, u"End nudge: +1min"_s}},
    };
    for (const auto& c : cases) {
        LogRecorder log;
        apply_nudges(u"STARTTIME=\"1\""_s, c.start, c.end, log.fn());
        QStringList texts;
        for (const LogLine& line : log.lines) {
            texts.append(line.text);
        }
        EXPECT_EQ(texts, c.lines);
    }
}

TEST(Nudges, text_without_start_times_is_left_alone_and_nothing_is_logged)
{
    LogRecorder log;
    // Both nudges are given, but with no time to move they must not be reported either.
    EXPECT_EQ(apply_nudges(u"<NML></NML>"_s, 300, 60, log.fn()), u"<NML></NML>"_s);
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST(EndTime, prefix_gets_the_end_of_the_mockup_set)
{
    // Ten entries averaging 200.4 s, the last starting at 84750 and lasting 250.5 s.
    QList<std::pair<QString, QString>> times;
    for (int i = 0; i < 9; ++i) {
        times.append({QString::number(80000 + i * 200), u"195.4"_s});
    }
    times.append({u"84750"_s, u"250.5"_s});
    const QString content = with_times(times);
    const QString prefix = u"history_2024y05m17d_23h41m07s"_s;

    // With tracks to make up, the last start is followed by one average length, 200 whole seconds,
    // for the last entry and each made-up one: 84750 + 3 × 200 + 267 = 85617, or 23:46:57. With
    // none to make up, the last entry keeps its own length: 84750 + 250 + 267 = 85267, the time
    // already in the prefix. For 30 tracks, 84750 + 21 × 200 + 267 = 89217 passes midnight by 2817
    // s, 00:46:57, and the date moves on.
    const struct {
        const char* what;
        int requested;
        int offset;
        QString result;
    } cases[] = {
        {"two extra tracks", 12, 267, u"history_2024y05m17d_23h46m57s"_s},
        {"as many as found", 10, 267, u"history_2024y05m17d_23h41m07s"_s},
        {"fewer than found", 5, 267, u"history_2024y05m17d_23h41m07s"_s},
        {"past midnight, on the next day", 30, 267, u"history_2024y05m18d_00h46m57s"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogRecorder log;
        EXPECT_EQ(stamp_end_time(prefix, content, c.requested, 10, c.offset, log.fn()), c.result);
        EXPECT_TRUE(log.lines.isEmpty());
    }
}

TEST(EndTime, prefixes_the_pattern_does_not_match_keep_their_time)
{
    const QString content = with_times({{u"100"_s, u"100"_s}});
    // Single-digit fields and capitals do not match, although get_shutdown_offset does read a
    // stamp in capitals. A match would show, because this content ends at 100 + 100 = 200 s,
    // 00:03:20.
    for (const QString& prefix :
         {u"history_2025y1m9d_23h41m07s"_s, u"history_2024y05m17d_23H41M07S"_s,
          u"HISTORY_2024y05m17d_23h41m07s"_s}) {
        EXPECT_EQ(stamp_end_time(prefix, content, 1, 1, 0, [](auto&&...) {}), prefix);
    }
    // The stamp may stand anywhere in the prefix; the text around it is kept.
    EXPECT_EQ(
        stamp_end_time(u"a history_2024y05m17d_23h41m07s b"_s, content, 1, 1, 0, [](auto&&...) {}),
        u"a history_2024y05m17d_00h03m20s b"_s);
}

TEST(EndTime, any_count_and_length_are_added_modulo_a_day)
{
    // (2^31 made-up and last entries) x 999,999,999,999 s is far beyond 64 bits; modulo a day
    // it is 58752 s, 16:19:12.
    const QString content = with_times({{u"0"_s, u"999999999999"_s}});
    LogRecorder log;
    // Reducing each factor first keeps the product small: 2^31 leaves 11648 and the length leaves
    // 6399, whose product 74,535,552 leaves 58752.
    EXPECT_EQ(stamp_end_time(u"history_2024y05m17d_23h41m07s"_s, content,
                             std::numeric_limits<int>::max(), 0, 0, log.fn()),
              u"history_2024y05m17d_16h19m12s"_s);
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST(EndTime, missing_values_keep_the_prefix_and_failures_are_logged)
{
    const QString prefix = u"history_2024y05m17d_23h41m07s"_s;
    LogRecorder quiet;
    // A history without times is no failure, so nothing is logged. An unreadable duration is one:
    // it gives a single warning and the old prefix, and no exception reaches the caller.
    EXPECT_EQ(stamp_end_time(prefix, u"<NML></NML>"_s, 5, 1, 0, quiet.fn()), prefix);
    EXPECT_TRUE(quiet.lines.isEmpty());

    LogRecorder log;
    EXPECT_EQ(stamp_end_time(prefix, with_times({{u"100"_s, u"1.2.3"_s}}), 5, 1, 0, log.fn()),
              prefix);
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].text.startsWith(u"end time calc error: "_s));
    EXPECT_EQ(log.lines[0].tag, LogTag::warn);
}

TEST(TimeNudges, nudges_are_whole_minutes_in_seconds)
{
    const struct {
        QString minutes;
        std::optional<int> seconds;
    } cases[] = {
        {u"-3"_s, -180},
        {u" +2 "_s, 120},
        {u"\u0665"_s, 300},  // an Arabic-Indic five, as a keyboard of that script types it
        {u""_s, std::nullopt},
        {u"x"_s, std::nullopt},
        {u"1.5"_s, std::nullopt},
        {QString::number(std::numeric_limits<int>::max() / 60),
         std::numeric_limits<int>::max() / 60 * 60},
        {u"99999999999"_s, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nudge_seconds(c.minutes), c.seconds) << c.minutes.toStdString();
    }
}

}  // namespace
}  // namespace km::nml
