/*
 * Runs the preview job on histories written for each test and checks the names it hands back and
 * the lines it logs. The fixture's helpers write the history and, where needed, a list of names;
 * run passes them to do_preview with fresh queues and returns what was drained. A good run ends
 * with a list of names, a failed or stopped one with no result and a warning as its last line.
 */
#include "jobs/preview_job.h"

#include "job_test_support.h"
#include "support/qt_printers.h"
#include "support/scoped_env.h"
#include "support/test_environment.h"

#include <QDir>
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {
namespace {

class PreviewJob : public test::VolumeFixture {
protected:
    // The keys name audio files that are never written, so a preview that needed the audio would
    // fail. Each name carries a number, an underscore and a mix suffix, as untidy file names do.
    QString history_of(int count)
    {
        QStringList keys;
        for (int i = 0; i < count; ++i) {
            keys.append(key_of(u"Crate/%1 Nobody - Nothing_%1 (Radio Edit).mp3"_s.arg(i)));
        }
        return write_history(u"history.nml"_s, keys);
    }

    // The extra text goes first, so a count of 0 with only blank lines in extra gives a list
    // without a single name. Each call overwrites the same list.txt.
    QString list_of(int count, const QByteArray& extra = {})
    {
        QByteArray text = extra;
        for (int i = 0; i < count; ++i) {
            text += "Listed " + QByteArray::number(i) + " - Name\n";
        }
        const QString path = history_path() + u"/list.txt"_s;
        test::write_file(path, text);
        return path;
    }

    // The job runs on this thread and the queues are drained after it returns. Exactly one result
    // must come out, and that holds for failures too, where it is empty.
    test::JobOutput run(const PreviewArgs& args)
    {
        LogQueue log_q;
        DoneQueue done_q;
        do_preview(args, log_q, done_q);
        test::JobOutput output = test::drain(log_q, done_q);
        EXPECT_EQ(output.results.size(), 1);
        return output;
    }
};

TEST_F(PreviewJob, names_come_back_one_per_track_read_and_nothing_is_written)
{
    const struct {
        const char* what;
        int entries;
        int count;
        QString method;
        // Above 0 it is the number of names in the list, below 0 it asks for a list of blank
        // lines, and 0 means no list at all.
        int list;
        // The smallest of what is there: 35 asked of 20 entries gives 20, a list of 100 for 10
        // tracks gives 10, and a list of 3 gives 3.
        qsizetype names;
    } cases[] = {
        {"fewer entries than the count", 20, 35, u"word_scramble"_s, 0, 20},
        {"a long list is cut to the tracks", 12, 10, u"txt_custom"_s, 100, 10},
        {"a short list gives what it has", 12, 10, u"txt_custom"_s, 3, 3},
        {"a blank list gives no names", 12, 10, u"txt_custom"_s, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString nml = history_of(c.entries);
        const QString list = c.list > 0   ? list_of(c.list)
                             : c.list < 0 ? list_of(0, " \n\n")
                                          : QString();
        const test::JobOutput output =
            run({.nml_path = nml,
                 .method = c.method,
                 .custom_txt = list,
                 .n_tracks = c.count,
                 .names_advice = u"edit below then hit generate mockup"_s});
        const QStringList names = std::get<QStringList>(output.result());
        EXPECT_EQ(names.size(), c.names);
        if (c.list > 0) {
            // A list that is too long loses its end and not its beginning.
            EXPECT_EQ(names.first(), u"Listed 0 - Name"_s);
        }
        EXPECT_EQ(
            output.lines.last(),
            (LogLine{u"\n%1 names generated — edit below then hit generate mockup"_s.arg(c.names),
                     LogTag::ok}));
    }
    // Neither a mockup nor its file of fake names may appear beside the history, and the music's
    // folder must not have been created.
    EXPECT_TRUE(QDir(history_path()).entryList({u"mockup_*"_s, u"*.fakenames.txt"_s}).isEmpty());
    EXPECT_FALSE(QDir(path_of(u"Crate"_s)).exists());
}

TEST_F(PreviewJob, swap_rules_see_the_cleaned_names)
{
    // The swap to Kings - Sober needs the number, the underscores and the mix suffix gone first.
    // Five tracks are asked for, but the single entry gives one name.
    const QString nml =
        write_history(u"history.nml"_s, {key_of(u"Crate/01 Queen_-_Tipsy (Radio Edit).mp3"_s)});
    const test::JobOutput output = run({.nml_path = nml, .method = u"auto"_s, .n_tracks = 5});
    EXPECT_EQ(std::get<QStringList>(output.result()), QStringList{u"Kings - Sober"_s});
}

TEST_F(PreviewJob, failures_end_with_one_line_and_no_result)
{
    const QString missing_list = history_path() + u"/gone.txt"_s;
    // Writes the text and returns its path, so the broken files can be made inside the table
    // below.
    const auto damaged = [this](const QString& name, const QString& text) {
        const QString path = history_path() + u'/' + name;
        test::write_file(path, text.toUtf8());
        return path;
    };
    // The files are all written while the table is built, before the first run, so the cases need
    // names that do not overwrite each other with other content. The history_of(3) cases may share
    // a file because they write the same one.
    const struct {
        const char* what;
        PreviewArgs args;
        LogLine last;
    } cases[] = {
        {"no tracks",
         {.nml_path = write_history(u"empty.nml"_s, {})},
         {u"no tracks found in NML file."_s, LogTag::warn}},
        {"path gone",
         {.nml_path = history_path() + u"/gone.nml"_s},
         {u"Error: “gone.nml” was not found at "_s + history_path() + u"/gone.nml."_s,
          LogTag::warn}},
        {"a count below one",
         {.nml_path = history_of(3), .n_tracks = -1},
         {u"Error: the number of tracks must be 1 to 9999, not -1."_s, LogTag::warn}},
        {"list gone",
         {.nml_path = history_of(3), .method = u"txt_custom"_s, .custom_txt = missing_list},
         {u"txt not found: "_s + missing_list, LogTag::warn}},
        {"cut short",
         {.nml_path = damaged(u"cut.nml"_s, test::cut_short_history({key_of(u"A.mp3"_s)}))},
         {u"Error: “cut.nml” is cut short: it ends before its playlist is closed, so it is not a "
          u"whole history. Was it copied while Traktor was still writing it?"_s,
          LogTag::warn}},
        {"a whole collection",
         {.nml_path = damaged(u"all.nml"_s, test::two_playlist_history({key_of(u"A.mp3"_s)},
                                                                       {key_of(u"B.mp3"_s)}))},
         {u"Error: “all.nml” holds 2 playlists, not a single history. Choose one history "
          u"playlist from Traktor's History folder."_s,
          LogTag::warn}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const test::JobOutput output = run(c.args);
        EXPECT_EQ(output.lines.last(), c.last);
        EXPECT_TRUE(std::holds_alternative<std::monostate>(output.result()));
    }
}

TEST_F(PreviewJob, the_model_server_is_asked_where_the_settings_say_and_stops_with_the_job)
{
    // Listening once makes the system pick a free port. Closing the server after the port is read
    // leaves an address where nothing answers.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const test::ScopedEnv address("KESTRINE_MOCKUP_OPENAI_BASE_URL",
                                  u"http://127.0.0.1:%1/v1"_s.arg(closed.serverPort()).toUtf8());
    closed.close();
    const QString nml = history_of(2);

    const test::JobOutput asked = run({.nml_path = nml, .method = u"openai"_s});
    // The failed request costs no names: the fallback still gives one for each of the two tracks.
    EXPECT_EQ(std::get<QStringList>(asked.result()).size(), 2);
    EXPECT_TRUE(asked.lines.contains(LogLine{
        u"The model server failed: nothing answers at the model server's address: is the model "
        u"server running? — falling back to auto."_s,
        LogTag::warn}));

    // A stop reaches the model server's request as it reaches the other services'.
    std::stop_source stop;
    // The stop is asked for before the job starts, so a request that ran regardless would log its
    // failure, and the loop below looks for that word.
    stop.request_stop();
    const test::JobOutput stopped =
        run({.nml_path = nml, .method = u"openai"_s, .stop = stop.get_token()});
    EXPECT_TRUE(std::holds_alternative<std::monostate>(stopped.result()));
    EXPECT_EQ(stopped.lines.last(), (LogLine{u"stopped."_s, LogTag::warn}));
    for (const LogLine& line : stopped.lines) {
        EXPECT_FALSE(line.text.contains(u"failed"_s))
            << "the request ran: " << line.text.toStdString();
    }
}

}  // namespace
}  // namespace km::jobs
