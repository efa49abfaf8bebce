/*
 * Follows a playlist from a drop or a file picker into the window, checking the path, date, log
 * and time estimate it leaves there. The tests write playlists into a temporary folder, act
 * through the fixture's steps and read the widgets back. Many choose one playlist before another,
 * so that anything left over from the first would show.
 */
#include "app_fixture.h"
#include "support/qt_printers.h"
#include "support/test_environment.h"
#include "ui/drop_zone.h"
#include "ui/track_count_control.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km::test {
namespace {

// The worked example of the estimate: 20 entries from 22:00:00, the last at 23:40:00 lasting
// 301.7 s, the others 305.6 s each, for a mean of 305.405 s.
QString example_playlist()
{
    QString text = u"<NML><PLAYLISTS><PLAYLIST ENTRIES=\"20\">\n"_s;
    for (int i = 0; i < 20; ++i) {
        // The first nineteen start 300 s apart, from 79200 (22:00) to 84600 (23:30). The last
        // breaks the pattern at 85200 (23:40), so an estimate that just extended the spacing would
        // come out wrong.
        const int start = i == 19 ? 85200 : 79200 + 300 * i;
        const QString duration = i == 19 ? u"301.7"_s : u"305.6"_s;
        text +=
            u"<ENTRY><PRIMARYKEY TYPE=\"TRACK\" KEY=\"v/:t%1.mp3\"></PRIMARYKEY>"
            u"<EXTENDEDDATA DURATION=\"%2\" STARTTIME=\"%3\"></EXTENDEDDATA></ENTRY>\n"_s.arg(i)
                .arg(duration)
                .arg(start);
    }
    return text + u"</PLAYLIST></PLAYLISTS></NML>\n"_s;
}

// GoogleTest makes a new object for each test, so each has its own window and its own empty
// folder.
class FileSelection : public AppTest {
protected:
    QString write(const QString& name, const QString& content)
    {
        const QString path = dir.filePath(name);
        write_file(path, content.toUtf8());
        return path;
    }

    // Removed with its files when the test's object goes.
    QTemporaryDir dir;
};

// The expected end can be worked out by hand: the last entry ends at 85200 + 301.7 s, just after
// 23:45. Fifteen more at the mean of 305.405 s add about 4581 s, giving 01:01 the next day, 3h01m
// after 22:00.
TEST_F(FileSelection, taking_a_playlist_fills_the_window)
{
    const QString path = write(u"history_2024y05m17d_23h41m07s.nml"_s, example_playlist());
    // Nudged before the file is chosen, so the zeros expected below show that choosing resets
    // them.
    nudge(u"startNudge"_s, 4);
    nudge(u"endNudge"_s, -1);
    choose_playlist(path);
    EXPECT_EQ(chosen_playlist(), path);
    EXPECT_EQ(text_of(u"dropLabel"_s), u"📄  history_2024y05m17d_23h41m07s.nml"_s);
    EXPECT_TRUE(find(u"dropLabel"_s)->styleSheet().contains(u"#E0E0E0"_s));
    EXPECT_EQ(log_lines(), QStringList{u"loaded: history_2024y05m17d_23h41m07s.nml"_s});
    EXPECT_EQ(date_fields(), (QStringList{u"2024"_s, u"05"_s, u"17"_s}));
    EXPECT_EQ(text_of(u"startNudge"_s), u"0"_s);
    EXPECT_EQ(text_of(u"endNudge"_s), u"0"_s);
    EXPECT_EQ(find<ui::TrackCountControl>(u"trackCount"_s)->current_label()->text(), u"20"_s);
    // At once, with this file's count: 35 wanted, 15 more than the 20 entries.
    EXPECT_EQ(text_of(u"endEstimateLabel"_s), u"↘01:01 +1d  3h01m"_s);
    EXPECT_EQ(text_of(u"startTimeLabel"_s), u"↗22:00"_s);
}

TEST_F(FileSelection, estimate_follows_the_nudges_and_the_track_count)
{
    choose_playlist(write(u"history_2024y05m17d_23h41m07s.nml"_s, example_playlist()));
    // The tenth track starts at 79200 + 9 × 300 = 81900, which is 22:45, and lasts 305.6 s, so it
    // ends just after 22:50.
    type_track_count(10);  // cut short, the mockup ends with its tenth track
    EXPECT_EQ(text_of(u"endEstimateLabel"_s), u"↘22:50  0h50m"_s);
    type_track_count(20);
    EXPECT_EQ(text_of(u"endEstimateLabel"_s), u"↘23:45  1h45m"_s);
    // The start nudge moves the whole night: 22:00 becomes 21:50 and the end 23:35. The end nudge
    // then adds its 5 minutes to reach 23:40, and the length grows from 1h45m to 1h50m.
    nudge(u"startNudge"_s, -10);
    nudge(u"endNudge"_s, 5);
    EXPECT_EQ(text_of(u"endEstimateLabel"_s), u"↘23:40  1h50m"_s);
    EXPECT_EQ(text_of(u"startTimeLabel"_s), u"↗21:50"_s);
    type_into(u"yearEntry"_s, u"1999"_s);  // the date plays no part
    EXPECT_EQ(text_of(u"endEstimateLabel"_s), u"↘23:40  1h50m"_s);
}

// An exported playlist is not generated as the date of the history chosen before it.
TEST_F(FileSelection, a_name_without_a_stamp_shows_empty_date_fields_and_no_nudges)
{
    choose_playlist(write(u"history_2024y05m17d_23h41m07s.nml"_s, example_playlist()));
    nudge(u"startNudge"_s, 3);
    // The extension counts in capitals too; only the stamp is lacking, so the date fields are
    // emptied rather than kept.
    choose_playlist(write(u"HISTORY.NML"_s, example_playlist()));
    EXPECT_EQ(chosen_playlist(), dir.filePath(u"HISTORY.NML"_s));
    EXPECT_EQ(date_fields(), (QStringList{QString(), QString(), QString()}));
    EXPECT_EQ(text_of(u"startNudge"_s), u"0"_s);
}

TEST_F(FileSelection, a_path_that_is_not_a_playlist_is_refused)
{
    // The content is a good playlist and ".nml" stands inside the name, so only the final
    // extension can be the ground for refusing it.
    choose_playlist(write(u"history.nml.txt"_s, example_playlist()));
    EXPECT_EQ(log_lines(), QStringList{u"not an .nml file."_s});
    EXPECT_EQ(chosen_playlist(), QString());
    EXPECT_EQ(text_of(u"dropLabel"_s), u"drop .nml file here"_s);
}

TEST_F(FileSelection, a_playlist_without_times_shows_none_of_the_one_before)
{
    choose_playlist(write(u"history_2024y05m17d_23h41m07s.nml"_s, example_playlist()));
    // Makes sure there was a time to clear; without it the dashes below could pass on a window
    // that never showed one.
    ASSERT_EQ(text_of(u"startTimeLabel"_s), u"↗22:00"_s);
    choose_playlist(write(u"no times.nml"_s,
                          u"<NML><PLAYLISTS><PLAYLIST ENTRIES=\"1\"><ENTRY><PRIMARYKEY "
                          u"TYPE=\"TRACK\" KEY=\"v/:t.mp3\"></PRIMARYKEY></ENTRY></PLAYLIST>"
                          u"</PLAYLISTS></NML>\n"_s));
    EXPECT_EQ(text_of(u"startTimeLabel"_s), u"↗—"_s);
    EXPECT_EQ(text_of(u"endEstimateLabel"_s), u"↘—"_s);
    // Changing the count is what brought a new estimate in the tests above, so it must not bring
    // back the earlier playlist's figures.
    type_track_count(40);  // nothing to estimate from
    EXPECT_EQ(text_of(u"endEstimateLabel"_s), u"↘—"_s);
}

TEST_F(FileSelection, a_mockup_is_refused_as_the_playlist)
{
    // Apart from the "mockup_" prefix, name and content are those accepted in the other tests.
    choose_playlist(write(u"mockup_history_2024y05m17d_23h41m07s.nml"_s, example_playlist()));
    EXPECT_EQ(log_lines(), QStringList{u"this is a mockup; choose the history it was made from"_s});
    EXPECT_EQ(chosen_playlist(), QString());
}

TEST_F(FileSelection, an_unreadable_playlist_is_taken_without_an_estimate)
{
    choose_playlist(write(u"history_2024y05m17d_23h41m07s.nml"_s, example_playlist()));
    // The file is never written, so the date can come only from its name, and the times have
    // nothing to come from.
    const QString missing = dir.filePath(u"history_2025y02m03d_04h05m06s.nml"_s);
    choose_playlist(missing);
    EXPECT_EQ(chosen_playlist(), missing);
    EXPECT_EQ(text_of(u"yearEntry"_s), u"2025"_s);
    EXPECT_EQ(log_lines().last(), u"loaded: history_2025y02m03d_04h05m06s.nml"_s);
    EXPECT_EQ(text_of(u"startTimeLabel"_s), u"↗—"_s);
    EXPECT_EQ(text_of(u"endEstimateLabel"_s), u"↘—"_s);
    type_track_count(10);  // the estimate stays off
    EXPECT_EQ(text_of(u"endEstimateLabel"_s), u"↘—"_s);
}

TEST_F(FileSelection, dropped_text_and_files_are_taken_on_the_label_and_the_zone)
{
    // The blank in the folder name matters: braces, quotes and backslashes are the ways dropped
    // text keeps such a path in one piece.
    const QString path = write(u"my set/history_2024y05m17d_23h41m07s.nml"_s, example_playlist());
    const struct {
        const char* what;
        // Fills an object passed in, because QMimeData cannot be copied and each drop needs fresh
        // data.
        std::function<void(QMimeData&)> fill;
    } cases[] = {
        {"path in braces", [&](QMimeData& d) { d.setText(u"{"_s + path + u"}"_s); }},
        {"quoted path", [&](QMimeData& d) { d.setText(u"'"_s + path + u"'\n"_s); }},
        {"escaped blanks",
         [&](QMimeData& d) { d.setText(QString(path).replace(u" "_s, u"\\ "_s)); }},
        {"file", [&](QMimeData& d) { d.setUrls({QUrl::fromLocalFile(path)}); }},
        {"files, the playlist second",
         [&](QMimeData& d) {
             d.setUrls({QUrl::fromLocalFile(dir.filePath(u"a.txt"_s)), QUrl::fromLocalFile(path)});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& target : {u"dropLabel"_s, u"dropZone"_s}) {
            // Another choice in between, so that a drop which is ignored cannot pass on the path
            // left by the case before.
            choose_playlist(dir.filePath(u"before.nml"_s));
            QMimeData data;
            c.fill(data);
            drop(find(target), data);
            EXPECT_EQ(chosen_playlist(), path) << target.toStdString();
        }
    }
}

// The zone shows that it would take what is dragged over it; of several files dropped, the
// log says which one it took.
TEST_F(FileSelection, the_zone_lights_under_a_drag_and_says_which_of_several_files_it_took)
{
    const QString path = write(u"history_2024y05m17d_23h41m07s.nml"_s, example_playlist());
    auto* zone = find<ui::DropZone>(u"dropZone"_s);
    QMimeData data;
    // The playlist stands between a text file and a second .nml, so taking it means skipping what
    // is no playlist and then stopping at the first that is.
    data.setUrls({QUrl::fromLocalFile(dir.filePath(u"notes.txt"_s)), QUrl::fromLocalFile(path),
                  QUrl::fromLocalFile(dir.filePath(u"other.nml"_s))});
    const QPoint at = zone->rect().center();
    // Sent by hand instead of through drop(), which would let go before the light could be looked
    // at.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(zone, &enter);
    EXPECT_TRUE(zone->lit());
    QDragLeaveEvent leave;
    // A drag that leaves without dropping must put the light out as well; the drop further down
    // checks the other way.
    QCoreApplication::sendEvent(zone, &leave);
    EXPECT_FALSE(zone->lit());

    drop(zone, data);
    EXPECT_FALSE(zone->lit());
    EXPECT_EQ(chosen_playlist(), path);
    // The note on several files comes first in the log.
    EXPECT_EQ(
        log_lines().first(),
        u"3 files dropped: took history_2024y05m17d_23h41m07s.nml, one playlist at a time."_s);
}

TEST_F(FileSelection, browsing_starts_in_the_history_folder_or_home)
{
    traktor_history = dir.path();
    const QString path = write(u"history_2024y05m17d_23h41m07s.nml"_s, example_playlist());
    // Answers are used in order: the first press gets the file, the second is cancelled.
    dialogs->set_next_file(path);
    dialogs->set_next_file(std::nullopt);
    press(u"browse…"_s);
    EXPECT_EQ(chosen_playlist(), path);
    // A different path from the one picked, so it shows whether the cancelled picker left the
    // choice alone.
    choose_playlist(u"/before.nml"_s);
    press(u"browse…"_s);
    // An ASSERT, since the lines below index into the list and must not run when it is short.
    ASSERT_EQ(dialogs->pickers.size(), 2);
    EXPECT_EQ(dialogs->pickers[0].title, u"Select NML history file"_s);
    EXPECT_EQ(dialogs->pickers[0].folder, dir.path());
    EXPECT_EQ(dialogs->pickers[0].filters,
              (QStringList{u"NML files (*.nml)"_s, u"All files (*)"_s}));
    EXPECT_EQ(chosen_playlist(), u"/before.nml"_s);  // cancelled: nothing happens

    // A second window whose traktor_history stays empty, which leaves the home folder as the place
    // to start.
    AppFixture without;
    without.dialogs->set_next_file(std::nullopt);
    without.press(u"browse…"_s);
    EXPECT_EQ(without.dialogs->pickers[0].folder, QDir::homePath());
}

TEST_F(FileSelection, browsing_for_the_list_fills_its_entry)
{
    choose_method(u"custom .txt file…"_s);
    dialogs->set_next_file(u"/lists/names.txt"_s);
    dialogs->set_next_file(std::nullopt);
    // Button texts are compared exactly, so the capital letter tells this button from the
    // playlist's "browse…".
    press(u"Browse…"_s);
    // Cancelled, so the entry must still hold the path from the first press.
    press(u"Browse…"_s);
    EXPECT_EQ(dialogs->pickers[0].title, u"Select fake names txt"_s);
    EXPECT_EQ(dialogs->pickers[0].folder, QString());
    EXPECT_EQ(dialogs->pickers[0].filters,
              (QStringList{u"Text files (*.txt)"_s, u"All files (*)"_s}));
    EXPECT_EQ(text_of(u"customListEntry"_s), u"/lists/names.txt"_s);
}

}  // namespace
}  // namespace km::test
