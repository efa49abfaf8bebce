/*
 * Checks how the playlists section is brought to a wanted number of entries. Asking for fewer cuts
 * from the end; asking for more appends the extras, whose deck, time, date and duration are worked
 * out from the entries already there. The count attributes are set in either case, and text
 * outside the section must come back as it was. Inputs come from the shared history builder or,
 * where the layout matters, from short literals, and the results are read back with patterns.
 */
#include "nml/playlist_entries.h"

#include "base/error.h"
#include "history_fixture.h"
#include "support/qt_printers.h"

#include <QRegularExpression>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using km::test::Entry;
using km::test::history_text;
using km::test::playlists_section_of;

namespace km::nml {
namespace {

// The durations add up to 611.5, an average of 203.83, and the last entry has deck 0 and time
// 3600. The values expected for extras below rest on these numbers.
QList<Entry> three_entries()
{
    return {{u"V/:a.mp3"_s, u"0"_s, u"200.5"_s, u"3000"_s},
            {u"V/:b.mp3"_s, u"1"_s, u"201.0"_s, u"3200"_s},
            {u"V/:c.mp3"_s, u"0"_s, u"210.0"_s, u"3600"_s}};
}

QStringList captures(const QString& text, const QString& pattern)
{
    // Returns the first group of each match in text order, so a pattern needs one pair of
    // capturing brackets.
    QStringList values;
    for (auto it = QRegularExpression(pattern).globalMatch(text); it.hasNext();) {
        values.append(it.next().captured(1));
    }
    return values;
}

QStringList keys_in(const QString& text)
{
    // The search stays inside the section because the collection has KEY attributes too, such as
    // KEY="8m".
    return captures(playlists_section_of(text), uR"~(KEY="([^"]+)")~"_s);
}

QStringList entry_counts(const QString& text)
{
    // The blank after "<PLAYLIST" keeps the "<PLAYLISTS>" tag from matching.
    return captures(playlists_section_of(text), uR"~(<PLAYLIST [^>]*ENTRIES="(\d+)")~"_s);
}

QString text_outside_playlists(const QString& text)
{
    // Works on a copy. Comparing what is left before and after shows that the collection and its
    // own count were not touched.
    return QString(text).remove(playlists_section_of(text));
}

TEST(SetPlaylistEntries, cutting_keeps_the_first_entries_and_sets_the_count)
{
    const QString input = history_text(three_entries());
    const struct {
        int n;
        QStringList keys;
    } cases[] = {
        {3, {u"V/:a.mp3"_s, u"V/:b.mp3"_s, u"V/:c.mp3"_s}},
        {2, {u"V/:a.mp3"_s, u"V/:b.mp3"_s}},
        {0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        const QString output = _set_playlist_entries(input, c.n, {});
        EXPECT_EQ(keys_in(output), c.keys);
        EXPECT_EQ(entry_counts(output), QStringList{QString::number(c.n)});
        EXPECT_EQ(text_outside_playlists(output), text_outside_playlists(input));
    }
}

TEST(SetPlaylistEntries, equal_count_changes_only_the_count_attributes)
{
    // The count is made wrong on purpose. " TYPE" after it picks out the playlist, since the
    // collection writes its count without one.
    const QString input =
        history_text(three_entries()).replace(u"ENTRIES=\"3\" TYPE"_s, u"ENTRIES=\"9\" TYPE"_s);
    EXPECT_EQ(_set_playlist_entries(input, 3, {}),
              QString(input).replace(u"ENTRIES=\"9\" TYPE"_s, u"ENTRIES=\"3\" TYPE"_s));
}

TEST(SetPlaylistEntries, cut_leaves_an_empty_line_before_the_playlist_end)
{
    // The line feed after the last kept entry and the one after the last removed entry both stay,
    // and together they make the empty line.
    const QString output = _set_playlist_entries(history_text(three_entries()), 1, {});
    EXPECT_TRUE(playlists_section_of(output).contains(
        u"STARTTIME=\"3000\"></EXTENDEDDATA>\n</ENTRY>\n\n</PLAYLIST>"_s));
}

TEST(SetPlaylistEntries, more_than_found_without_extras_appends_nothing)
{
    const QString input = history_text(three_entries());
    const QString output = _set_playlist_entries(input, 7, {});
    EXPECT_EQ(keys_in(output), keys_in(input));
    // The count follows the entries really present, 3, not the 7 asked for.
    EXPECT_EQ(entry_counts(output), QStringList{u"3"_s});
}

TEST(SetPlaylistEntries, extras_follow_the_last_entry_at_the_average_duration)
{
    // Durations 200.5, 201.0 and 210.0 average 203.83, written as "203.0".
    const QString output = _set_playlist_entries(
        history_text(three_entries()), 5, {{u"V/:a.mp3"_s, {}}, {u"V/:b &amp; c.mp3"_s, {}}});
    // The average is cut to whole seconds before it is added, so the times are 3600 + 203 = 3803
    // and 3803 + 203 = 4006. Decks go on from the last deck 0 as 1, then 0. The key is written as
    // given, with its "&amp;" not escaped a second time.
    const QString expected =
        u"STARTTIME=\"3600\"></EXTENDEDDATA>\n</ENTRY>\n"
        u"<ENTRY><PRIMARYKEY TYPE=\"TRACK\" KEY=\"V/:a.mp3\"></PRIMARYKEY>\n"
        u"<EXTENDEDDATA DECK=\"1\" DURATION=\"203.0\" EXTENDEDTYPE=\"HistoryData\" "
        u"PLAYEDPUBLIC=\"1\" STARTDATE=\"132645137\" STARTTIME=\"3803\"></EXTENDEDDATA>\n"
        u"</ENTRY>\n"
        u"<ENTRY><PRIMARYKEY TYPE=\"TRACK\" KEY=\"V/:b &amp; c.mp3\"></PRIMARYKEY>\n"
        u"<EXTENDEDDATA DECK=\"0\" DURATION=\"203.0\" EXTENDEDTYPE=\"HistoryData\" "
        u"PLAYEDPUBLIC=\"1\" STARTDATE=\"132645137\" STARTTIME=\"4006\"></EXTENDEDDATA>\n"
        u"</ENTRY>\n</PLAYLIST>"_s;
    EXPECT_TRUE(output.contains(expected)) << output.toStdString();
    EXPECT_EQ(entry_counts(output), QStringList{u"5"_s});
}

TEST(SetPlaylistEntries, worked_example_of_two_extras)
{
    // The average 213.4 becomes 213, so the new times are 3600 + 213 = 3813 and 3813 + 213 = 4026.
    const QList<Entry> entries = {{u"V/:a.mp3"_s, u"1"_s, u"213.4"_s, u"3387"_s},
                                  {u"V/:b.mp3"_s, u"0"_s, u"213.4"_s, u"3600"_s}};
    const QString output =
        _set_playlist_entries(history_text(entries), 4, {{u"V/:x.mp3"_s, {}}, {u"V/:y.mp3"_s, {}}});
    EXPECT_EQ(captures(output, uR"~(DECK="(-?\d+)")~"_s),
              (QStringList{u"1"_s, u"0"_s, u"1"_s, u"0"_s}));
    EXPECT_EQ(captures(output, uR"~(STARTTIME="(\d+)")~"_s),
              (QStringList{u"3387"_s, u"3600"_s, u"3813"_s, u"4026"_s}));
    // mid(2) skips the durations of the two entries that were there before, which keep their
    // "213.4".
    EXPECT_EQ(captures(output, uR"~(DURATION="([\d.]+)")~"_s).mid(2),
              (QStringList{u"213.0"_s, u"213.0"_s}));
    EXPECT_EQ(entry_counts(output), QStringList{u"4"_s});
}

TEST(SetPlaylistEntries, made_up_decks_and_times_follow_their_rules)
{
    // The next deck is 1 minus the last one: after 2 comes -1, then 2 again, and after a given 3
    // comes -2. Times wrap at 86400, so 86300 + 200 gives 100. A date packs year, month and day as
    // year << 16, month << 8 and day: 132645137 is 17 January 2024, and one day later is
    // 132645138. Moving on a day has to respect the calendar, as the case at the end of December
    // 2023 shows.
    const struct {
        const char* what;
        QList<Entry> entries;
        QList<ExtraEntry> extras;
        QStringList decks;
        QStringList times;
        QStringList durations;
        QStringList dates;
    } cases[] = {
        {"deck 2 alternates arithmetically",
         {{u"V/:a.mp3"_s, u"2"_s, u"100"_s, u"10"_s}},
         {{u"V/:x"_s, {}}, {u"V/:y"_s, {}}, {u"V/:z"_s, {}}},
         {u"-1"_s, u"2"_s, u"-1"_s},
         {u"110"_s, u"210"_s, u"310"_s},
         {u"100.0"_s, u"100.0"_s, u"100.0"_s},
         {u"132645137"_s, u"132645137"_s, u"132645137"_s}},
        {"a given deck is taken and the alternation goes on from it",
         {{u"V/:a.mp3"_s, u"0"_s, u"100"_s, u"10"_s}},
         {{u"V/:x"_s, 3}, {u"V/:y"_s, {}}},
         {u"3"_s, u"-2"_s},
         {u"110"_s, u"210"_s},
         {u"100.0"_s, u"100.0"_s},
         {u"132645137"_s, u"132645137"_s}},
        {"past midnight the time wraps and the date moves on a day",
         {{u"V/:a.mp3"_s, u"1"_s, u"200"_s, u"86300"_s}},
         {{u"V/:x"_s, {}}, {u"V/:y"_s, {}}},
         {u"0"_s, u"1"_s},
         {u"100"_s, u"300"_s},
         {u"200.0"_s, u"200.0"_s},
         {u"132645138"_s, u"132645138"_s}},
        {"the last entry's date is taken, not the first's",
         {{u"V/:a.mp3"_s, u"0"_s, u"100"_s, u"86000"_s},
          {u"V/:b.mp3"_s, u"1"_s, u"100"_s, u"10"_s, u"132645138"_s}},
         {{u"V/:x"_s, {}}},
         {u"0"_s},
         {u"110"_s},
         {u"100.0"_s},
         {u"132645138"_s}},
        {"the last day of a year moves on to the first of the next",
         {{u"V/:a.mp3"_s, u"0"_s, u"300"_s, u"86300"_s,
           QString::number((2023 << 16) | (12 << 8) | 31)}},
         {{u"V/:x"_s, {}}},
         {u"1"_s},
         {u"200"_s},
         {u"300.0"_s},
         {QString::number((2024 << 16) | (1 << 8) | 1)}},
        {"durations 200.5 and 201.0 give 200",
         {{u"V/:a.mp3"_s, u"0"_s, u"200.5"_s, u"0"_s}, {u"V/:b.mp3"_s, u"1"_s, u"201.0"_s, u"0"_s}},
         {{u"V/:x"_s, {}}},
         {u"0"_s},
         {u"200"_s},
         {u"200.0"_s},
         {u"132645137"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The wanted number is the old entries plus the extras, so each extra is appended.
        const QString output = _set_playlist_entries(
            history_text(c.entries), int(c.entries.size() + c.extras.size()), c.extras);
        // The old entries come first in the text, so skipping that many captures leaves the values
        // of the new ones.
        const qsizetype first_new = c.entries.size();
        EXPECT_EQ(captures(output, uR"~(DECK="(-?\d+)")~"_s).mid(first_new), c.decks);
        EXPECT_EQ(captures(output, uR"~(STARTTIME="(\d+)")~"_s).mid(first_new), c.times);
        EXPECT_EQ(captures(output, uR"~(DURATION="([\d.]+)")~"_s).mid(first_new), c.durations);
        EXPECT_EQ(captures(output, uR"~(STARTDATE="(\d+)")~"_s).mid(first_new), c.dates);
    }
}

TEST(SetPlaylistEntries, missing_values_take_their_defaults)
{
    // No DURATION, STARTTIME or STARTDATE anywhere: 210-second steps from 0, date "0".
    const QString input =
        u"<PLAYLISTS><PLAYLIST ENTRIES=\"1\">"
        u"<ENTRY><PRIMARYKEY TYPE=\"TRACK\" KEY=\"V/:a.mp3\"></PRIMARYKEY>"
        u"<EXTENDEDDATA DECK=\"1\"></EXTENDEDDATA></ENTRY>\n</PLAYLIST></PLAYLISTS>"_s;
    const QString output = _set_playlist_entries(input, 3, {{u"V/:x"_s, {}}, {u"V/:y"_s, {}}});
    // The old entry has no duration, so both captures belong to the extras.
    EXPECT_EQ(captures(output, uR"~(DURATION="([\d.]+)")~"_s),
              (QStringList{u"210.0"_s, u"210.0"_s}));
    EXPECT_EQ(captures(output, uR"~(STARTTIME="(\d+)")~"_s), (QStringList{u"210"_s, u"420"_s}));
    EXPECT_EQ(captures(output, uR"~(STARTDATE="(\d+)")~"_s), (QStringList{u"0"_s, u"0"_s}));
    EXPECT_EQ(captures(output, uR"~(DECK="(-?\d+)")~"_s), (QStringList{u"1"_s, u"0"_s, u"1"_s}));

    // With no entry to go on from, the first extra gets deck 1.
    const QString empty = u"<PLAYLISTS><PLAYLIST ENTRIES=\"0\"></PLAYLIST></PLAYLISTS>"_s;
    EXPECT_EQ(
        captures(_set_playlist_entries(empty, 1, {{u"V/:x"_s, {}}}), uR"~(DECK="(-?\d+)")~"_s),
        QStringList{u"1"_s});
}

TEST(SetPlaylistEntries, every_playlist_count_of_the_section_is_set)
{
    // The second playlist has its count after another attribute, and it must be set all the same.
    // The collection count stands before the section and stays at 2.
    const QString input =
        u"<COLLECTION ENTRIES=\"2\"></COLLECTION><PLAYLISTS><PLAYLIST ENTRIES=\"2\" TYPE=\"A\">"
        u"<ENTRY><PRIMARYKEY TYPE=\"TRACK\" KEY=\"V/:a\"></PRIMARYKEY></ENTRY>"
        u"<ENTRY><PRIMARYKEY TYPE=\"TRACK\" KEY=\"V/:b\"></PRIMARYKEY></ENTRY></PLAYLIST>"
        u"<PLAYLIST TYPE=\"B\" ENTRIES=\"7\"></PLAYLIST></PLAYLISTS>"_s;
    const QString output = _set_playlist_entries(input, 1, {});
    // There are no line feeds between these entries, so the cut leaves no empty line.
    EXPECT_EQ(
        output,
        u"<COLLECTION ENTRIES=\"2\"></COLLECTION><PLAYLISTS><PLAYLIST ENTRIES=\"1\" TYPE=\"A\">"
        u"<ENTRY><PRIMARYKEY TYPE=\"TRACK\" KEY=\"V/:a\"></PRIMARYKEY></ENTRY></PLAYLIST>"
        u"<PLAYLIST TYPE=\"B\" ENTRIES=\"1\"></PLAYLIST></PLAYLISTS>"_s);
}

TEST(SetPlaylistEntries, cutting_wins_over_extras)
{
    // Three entries are there and one is wanted, so the extra is ignored.
    const QString output =
        _set_playlist_entries(history_text(three_entries()), 1, {{u"V/:x"_s, {}}});
    EXPECT_EQ(keys_in(output), QStringList{u"V/:a.mp3"_s});
    EXPECT_EQ(entry_counts(output), QStringList{u"1"_s});
}

TEST(SetPlaylistEntries, stems_count_as_entries_here)
{
    // The stem comes first, so keeping one entry has to keep it. If stems were passed over, the
    // track would be left instead.
    const QString input =
        u"<PLAYLISTS><PLAYLIST ENTRIES=\"2\"><ENTRY><PRIMARYKEY TYPE=\"STEM\" KEY=\"V/:s\">"
        u"</PRIMARYKEY></ENTRY><ENTRY><PRIMARYKEY TYPE=\"TRACK\" KEY=\"V/:t\"></PRIMARYKEY>"
        u"</ENTRY></PLAYLIST></PLAYLISTS>"_s;
    EXPECT_EQ(keys_in(_set_playlist_entries(input, 1, {})), QStringList{u"V/:s"_s});
}

TEST(SetPlaylistEntries, text_without_playlists_section_comes_back_unchanged)
{
    const QString input =
        u"<NML><COLLECTION ENTRIES=\"3\"></COLLECTION><PLAYLIST ENTRIES=\"3\">"
        u"</PLAYLIST></NML>"_s;
    // The playlist here stands outside any section, so neither its count nor its entries change,
    // even with an extra given.
    EXPECT_EQ(_set_playlist_entries(input, 1, {{u"V/:x"_s, {}}}), input);
    // Both tags are there, but the closing one comes first, which counts as no section.
    const QString backwards = u"</PLAYLISTS><PLAYLISTS><PLAYLIST ENTRIES=\"3\">"_s;
    EXPECT_EQ(_set_playlist_entries(backwards, 1, {}), backwards);
}

TEST(SetPlaylistEntries, a_section_without_a_playlist_end_gets_only_the_count)
{
    const QString input =
        u"<PLAYLISTS><PLAYLIST ENTRIES=\"1\"><ENTRY><PRIMARYKEY TYPE=\"TRACK\" KEY=\"V/:a\">"
        u"</PRIMARYKEY><EXTENDEDDATA DECK=\"0\"></EXTENDEDDATA></ENTRY></PLAYLISTS>"_s;
    // Extras go in before "</PLAYLIST>". Without that tag there is no place for them, so the text
    // changes in the count alone, from 1 to 2.
    EXPECT_EQ(_set_playlist_entries(input, 2, {{u"V/:x"_s, {}}}),
              QString(input).replace(u"ENTRIES=\"1\""_s, u"ENTRIES=\"2\""_s));
}

TEST(SetPlaylistEntries, unreadable_values_fail_only_when_entries_are_added)
{
    // Asking for the one entry that exists adds nothing, so the duration is not evaluated and its
    // bad value does no harm. With an extra it is needed for the average, and the error quotes the
    // attribute as it stands in the text.
    const QList<Entry> bad_duration = {{u"V/:a.mp3"_s, u"0"_s, u"1.2.3"_s, u"10"_s}};
    EXPECT_NO_THROW(_set_playlist_entries(history_text(bad_duration), 1, {}));
    EXPECT_THAT(
        [&] {
            _set_playlist_entries(history_text(bad_duration), 2, {{u"V/:x"_s, {}}});
        },
        testing::ThrowsMessage<Error>(testing::HasSubstr("DURATION=\"1.2.3\"")));

    // The deck "x" is no number, so there is nothing to alternate from. This fails only when an
    // entry is to be added.
    const QList<Entry> no_deck = {{u"V/:a.mp3"_s, u"x"_s, u"100"_s, u"10"_s}};
    EXPECT_NO_THROW(_set_playlist_entries(history_text(no_deck), 1, {}));
    EXPECT_THAT(
        [&] {
            _set_playlist_entries(history_text(no_deck), 2, {{u"V/:x"_s, {}}});
        },
        testing::ThrowsMessage<Error>(testing::HasSubstr("no deck")));
}

}  // namespace
}  // namespace km::nml
