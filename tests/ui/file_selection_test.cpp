#include "app_fixture.h"
#include "support/qt_printers.h"
#include "support/test_environment.h"
#include "ui/drop_zone.h"
#include "ui/track_count_control.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km::test {
namespace {

using ui::Answer;

// The worked example of the estimate: 20 entries from 22:00:00, the last at 23:40:00 lasting
// 301.7 s, the others 305.6 s each, for a mean of 305.405 s.
QString example_playlist()
{
    QString text = u"<NML><PLAYLISTS><PLAYLIST ENTRIES=\"20\">\n"_s;
    for (int i = 0; i < 20; ++i) {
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

class FileSelection : public AppTest {
protected:
    QString write(const QString& name, const QString& content)
    {
        const QString path = dir.filePath(name);
        write_file(path, content.toUtf8());
        return path;
    }
    // A drag that enters the widget and is let go there, as the window system sends it.
    void drop(QWidget* target, QMimeData* data)
    {
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &drop);
    }

    QTemporaryDir dir;
};

TEST_F(FileSelection, taking_a_playlist_fills_the_window)
{
    const QString path = write(u"history_2024y05m17d_23h41m07s.nml"_s, example_playlist());
    app().start_nudge_m.set(u"4"_s);
    app()._set_nml(path);
    EXPECT_EQ(app().nml_path.get(), path);
    EXPECT_EQ(app().drop_label->text(), u"📄  history_2024y05m17d_23h41m07s.nml"_s);
    EXPECT_TRUE(app().drop_label->styleSheet().contains(u"#E0E0E0"_s));
    EXPECT_EQ(log_lines(), QStringList{u"loaded: history_2024y05m17d_23h41m07s.nml"_s});
    EXPECT_EQ(app().fake_year.get(), u"2024"_s);
    EXPECT_EQ(app().fake_month.get(), u"05"_s);
    EXPECT_EQ(app().fake_day.get(), u"17"_s);
    EXPECT_EQ(app().year_entry->text(), u"2024"_s);
    EXPECT_EQ(app().start_nudge_m.get(), u"0"_s);
    EXPECT_EQ(app().end_nudge_m.get(), u"0"_s);
    EXPECT_EQ(app()._track_count_ctrl->current_label()->text(), u"20"_s);
    // At once, with this file's count: 35 wanted, 15 more than the 20 entries.
    EXPECT_EQ(app()._end_est_lbl->text(), u"↘01:01  3h01m"_s);
    EXPECT_EQ(app()._current_start_lbl->text(), u"↗22:00"_s);
}

TEST_F(FileSelection, estimate_follows_the_nudges_and_the_track_count)
{
    app()._set_nml(write(u"history_2024y05m17d_23h41m07s.nml"_s, example_playlist()));
    app().track_count.set(20);
    EXPECT_EQ(app()._end_est_lbl->text(), u"↘23:45  1h45m"_s);
    app().start_nudge_m.set(u"-10"_s);
    app().end_nudge_m.set(u"5"_s);
    EXPECT_EQ(app()._end_est_lbl->text(), u"↘23:40  1h50m"_s);
    EXPECT_EQ(app()._current_start_lbl->text(), u"↗21:50"_s);
    app().fake_year.set(u"1999"_s);  // the date plays no part
    app().end_nudge_m.set(u"x"_s);   // unreadable: the labels stay
    EXPECT_EQ(app()._end_est_lbl->text(), u"↘23:40  1h50m"_s);
}

TEST_F(FileSelection, a_name_without_a_stamp_keeps_the_date_and_nudges)
{
    app().fake_year.set(u"2020"_s);
    app().start_nudge_m.set(u"3"_s);
    app()._set_nml(write(u"HISTORY.NML"_s, example_playlist()));
    EXPECT_EQ(app().nml_path.get(), dir.filePath(u"HISTORY.NML"_s));
    EXPECT_EQ(app().fake_year.get(), u"2020"_s);
    EXPECT_EQ(app().start_nudge_m.get(), u"3"_s);
}

TEST_F(FileSelection, a_path_that_is_not_a_playlist_is_refused)
{
    app()._set_nml(write(u"history.nml.txt"_s, example_playlist()));
    EXPECT_EQ(log_lines(), QStringList{u"not an .nml file."_s});
    EXPECT_EQ(app().nml_path.get(), QString());
    EXPECT_EQ(app().drop_label->text(), u"drop .nml file here"_s);
}

TEST_F(FileSelection, a_playlist_without_times_shows_none_of_the_one_before)
{
    app()._set_nml(write(u"history_2024y05m17d_23h41m07s.nml"_s, example_playlist()));
    ASSERT_EQ(app()._current_start_lbl->text(), u"↗22:00"_s);
    app()._set_nml(write(u"no times.nml"_s,
                         u"<NML><PLAYLISTS><PLAYLIST ENTRIES=\"1\"><ENTRY><PRIMARYKEY "
                         u"TYPE=\"TRACK\" KEY=\"v/:t.mp3\"></PRIMARYKEY></ENTRY></PLAYLIST>"
                         u"</PLAYLISTS></NML>\n"_s));
    EXPECT_EQ(app()._current_start_lbl->text(), u"↗—"_s);
    EXPECT_EQ(app()._end_est_lbl->text(), u"↘—"_s);
    app().track_count.set(40);  // nothing to estimate from
    EXPECT_EQ(app()._end_est_lbl->text(), u"↘—"_s);
}

TEST_F(FileSelection, a_mockup_is_refused_as_the_playlist)
{
    app()._set_nml(write(u"mockup_history_2024y05m17d_23h41m07s.nml"_s, example_playlist()));
    EXPECT_EQ(log_lines(),
              QStringList{u"this is a mockup; choose the history it was made from"_s});
    EXPECT_EQ(app().nml_path.get(), QString());
}

TEST_F(FileSelection, an_unreadable_playlist_is_taken_without_an_estimate)
{
    app()._set_nml(write(u"history_2024y05m17d_23h41m07s.nml"_s, example_playlist()));
    const QString missing = dir.filePath(u"history_2025y02m03d_04h05m06s.nml"_s);
    app()._set_nml(missing);
    EXPECT_EQ(app().nml_path.get(), missing);
    EXPECT_EQ(app().fake_year.get(), u"2025"_s);
    EXPECT_EQ(log_lines().last(), u"loaded: history_2025y02m03d_04h05m06s.nml"_s);
    EXPECT_EQ(app()._current_start_lbl->text(), u"↗—"_s);
    EXPECT_EQ(app()._end_est_lbl->text(), u"↘—"_s);
    app().track_count.set(10);  // the estimate stays off
    EXPECT_EQ(app()._end_est_lbl->text(), u"↘—"_s);
}

TEST_F(FileSelection, dropped_text_and_files_are_taken_on_the_label_and_the_zone)
{
    const QString path = write(u"my set/history_2024y05m17d_23h41m07s.nml"_s, example_playlist());
    const struct {
        const char* what;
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
        for (QWidget* target :
             {static_cast<QWidget*>(app().drop_label), static_cast<QWidget*>(app().drop_zone)}) {
            app().nml_path.set(QString());
            QMimeData data;
            c.fill(data);
            drop(target, &data);
            EXPECT_EQ(app().nml_path.get(), path) << target->metaObject()->className();
        }
    }
}

TEST_F(FileSelection, browsing_starts_in_the_history_folder_or_home)
{
    traktor_history = dir.path();
    const QString path = write(u"history_2024y05m17d_23h41m07s.nml"_s, example_playlist());
    dialogs->set_next_file(path);
    dialogs->set_next_file(std::nullopt);
    app()._browse_nml();
    app().nml_path.set(u"/before.nml"_s);
    app()._browse_nml();
    ASSERT_EQ(dialogs->pickers.size(), 2);
    EXPECT_EQ(dialogs->pickers[0].title, u"Select NML history file"_s);
    EXPECT_EQ(dialogs->pickers[0].folder, dir.path());
    EXPECT_EQ(dialogs->pickers[0].filters,
              (QStringList{u"NML files (*.nml)"_s, u"All files (*)"_s}));
    EXPECT_EQ(app().nml_path.get(), u"/before.nml"_s);  // cancelled: nothing happens

    AppFixture without;
    without.dialogs->set_next_file(std::nullopt);
    without.app()._browse_nml();
    EXPECT_EQ(without.dialogs->pickers[0].folder, QDir::homePath());
}

TEST_F(FileSelection, browsing_for_the_list_fills_its_entry)
{
    dialogs->set_next_file(u"/lists/names.txt"_s);
    dialogs->set_next_file(std::nullopt);
    app()._browse_txt();
    app()._browse_txt();
    EXPECT_EQ(dialogs->pickers[0].title, u"Select fake names txt"_s);
    EXPECT_EQ(dialogs->pickers[0].folder, QString());
    EXPECT_EQ(dialogs->pickers[0].filters,
              (QStringList{u"Text files (*.txt)"_s, u"All files (*)"_s}));
    EXPECT_EQ(app().custom_txt.get(), u"/lists/names.txt"_s);
    EXPECT_EQ(app().custom_entry->text(), u"/lists/names.txt"_s);
}

}  // namespace
}  // namespace km::test
