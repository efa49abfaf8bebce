/*
 * Checks the text form of link records, one line per link with tab-separated folder, name and
 * target, and the files that hold it. Strict reading through parse_record throws on a damaged
 * line, while read_record_text keeps such lines so that record_text can write them back.
 * LinkJournal adds links one by one to an unfinished record, and write_record puts down a finished
 * one.
 */
#include "jobs/link_record.h"

#include "base/error.h"
#include "nml/file_names.h"
#include "support/qt_printers.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using testing::HasSubstr;

namespace km::jobs {
namespace {

TEST(LinkRecord, names_holding_tabs_breaks_and_backslashes_come_back_as_written)
{
    // Tabs and line breaks would otherwise split fields and lines. The folder "A\tB\\n" holds a
    // real tab but a backslash followed by the letter n, which must not come back as a line break.
    const QList<RecordedLink> links = {
        {u"/Volumes/Music SSD/Crate"_s, u"Velvet Engine - Static Bloom.mp3"_s,
         u"/Volumes/Music SSD/Crate/01 Real.mp3"_s},
        {u"/Volumes/Music SSD/Andi continuing "_s, u" - Track03 (2).mp3"_s,
         u"/Volumes/Music SSD/Andi continuing / - Track03.mp3"_s},
        {u"/Volumes/A\tB\\n"_s, u"line\nbreak\r\\.mp3"_s, u"/Volumes/A\tB\\n/x\\\\y.mp3"_s},
        {u"/Volumes/Čaša"_s, u"🎲 Noć.flac"_s, u"/Volumes/Čaša/Noć.flac"_s},
    };
    const QByteArray text = record_text(links);
    EXPECT_EQ(text.count('\n'), links.size());  // one line each: breaks are escaped
    EXPECT_EQ(parse_record(text), links);
    EXPECT_EQ(parse_record(QByteArray()), QList<RecordedLink>());
}

TEST(LinkRecord, a_last_line_cut_short_lists_a_link_never_made)
{
    const QByteArray whole = record_text({{u"/a"_s, u"x.mp3"_s, u"/a/y.mp3"_s}});
    // The tail has all three fields but no line break, so its target may be incomplete. It is
    // dropped without an error, unlike a damaged line that does end.
    EXPECT_EQ(parse_record(whole + "/a\tz.mp3\t/a/"), parse_record(whole));
}

TEST(LinkRecord, a_journal_lists_each_link_at_once_and_goes_unless_kept)
{
    const QTemporaryDir dir;
    const QString path = nml::unfinished_record_path(dir.filePath(u"mockup_x.nml"_s));
    // An ending no record can have: "mockup_x.unfinished.nml" has a record of its own.
    EXPECT_EQ(path, dir.filePath(u"mockup_x.links.tsv.unfinished"_s));
    EXPECT_NE(path, nml::record_path(dir.filePath(u"mockup_x.unfinished.nml"_s)));
    const QList<RecordedLink> links = {{u"/v/a"_s, u"1.mp3"_s, u"/v/a/y.mp3"_s},
                                       {u"/v/b"_s, u"2\t.mp3"_s, u"/v/b/z.mp3"_s}};
    // The run without keep comes first and leaves no file, so the second starts afresh too.
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        {
            // The inner block ends the journal's life before the path is read again, since it is
            // the destructor that removes a journal not kept.
            LinkJournal journal(path, dir.filePath(u"mockup_x.nml"_s));
            for (const RecordedLink& link : links) {
                journal.add(link);
                EXPECT_EQ(read_record(path)->last(), link);  // on its way to the disk already
            }
            if (keep) {
                journal.keep();
            }
        }
        EXPECT_EQ(read_record(path), keep ? std::optional(links) : std::nullopt);
    }
}

TEST(LinkRecord, a_damaged_line_is_named)
{
    // In turn: a good line followed by one with two fields, an unknown escape, a backslash with
    // nothing after it, and an empty name. One bad line fails the whole text, even after a good
    // one.
    for (const QByteArray& text :
         {QByteArray("/a\tb.mp3\t/a/c.mp3\n/a\tonly two\n"), QByteArray("/a\tb\\x.mp3\t/a/c\n"),
          QByteArray("/a\tb.mp3\t/a/c\\\n"), QByteArray("/a\t\t/a/c\n")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_THAT([&] { parse_record(text); }, testing::ThrowsMessage<Error>(HasSubstr("line")));
    }
}

TEST(LinkRecord, a_record_names_its_history_and_keeps_what_it_cannot_read)
{
    // The tab in the history's name is written as an escape, while the damaged line keeps its raw
    // tab because it goes back byte for byte.
    const RecordContent content{
        u"set\t1.nml"_s, {{u"/v/a"_s, u"x.mp3"_s, u"/v/a/y.mp3"_s}}, {{3, "only\ttwo"}}};
    const QByteArray text = record_text(content);
    EXPECT_EQ(text, "#history\tset\\t1.nml\n/v/a\tx.mp3\t/v/a/y.mp3\nonly\ttwo\n");
    const RecordContent read = read_record_text(text);
    EXPECT_EQ(read.history, content.history);
    EXPECT_EQ(read.links, content.links);
    EXPECT_EQ(read.damaged.value(0).text, QByteArray("only\ttwo"));
    // A record of an earlier version names no history.
    EXPECT_EQ(read_record_text("/v/a\tx.mp3\t/v/a/y.mp3\n").history, std::nullopt);
    // Windows line ends are read as the lines they end.
    EXPECT_EQ(read_record_text("#history\tset.nml\r\n/v/a\tx.mp3\t/v/a/y.mp3\r\n").links,
              content.links);
}

// Found by fuzzing: what a record reads as must be written back so that it reads the same.
TEST(LinkRecord, what_is_read_is_written_again_to_read_the_same)
{
    const QByteArray texts[] = {
        "damaged line\r\r\r\n",                        // a damaged line lost a CR each time
        "\n#history\tset.nml\n/a\tb.mp3\t/a/c.mp3\n",  // its history came after a blank line
        "#history\tset.nml\r\n/a\tb.mp3\t/a/c.mp3\r\n",
    };
    for (const QByteArray& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const RecordContent read = read_record_text(text);
        // Two readings are compared rather than the bytes, because different texts can read the
        // same, as with Windows line ends.
        const RecordContent again = read_record_text(record_text(read));
        EXPECT_EQ(again.history, read.history);
        EXPECT_EQ(again.links, read.links);
        // Must hold before the loop, which uses the same index in both lists.
        ASSERT_EQ(again.damaged.size(), read.damaged.size());
        for (qsizetype i = 0; i < read.damaged.size(); ++i) {
            EXPECT_EQ(again.damaged[i].text, read.damaged[i].text);
        }
    }
    // The comparison above would also pass if both readings missed the history, so this pins that
    // it is found after a blank line.
    EXPECT_EQ(read_record_text(texts[1]).history, u"set.nml"_s);
}

TEST(LinkRecord, a_record_is_written_whole_beside_its_mockup_and_never_through_a_link)
{
    const QTemporaryDir dir;
    const QString mockup = dir.filePath(u"mockup_history_2024y05m17d_23h41m07s.nml"_s);
    const QString record = nml::record_path(mockup);
    EXPECT_EQ(record, dir.filePath(u"mockup_history_2024y05m17d_23h41m07s.links.tsv"_s));
    // The mockup's ending is recognised in capitals too, and replaced rather than added to.
    EXPECT_EQ(nml::record_path(dir.filePath(u"mockup_x.NML"_s)),
              dir.filePath(u"mockup_x.links.tsv"_s));
    // A record that does not exist reads as no value, which differs from a record with an empty
    // list.
    EXPECT_FALSE(read_record(record));

    const QList<RecordedLink> links = {{u"/v/a"_s, u"x.mp3"_s, u"/v/a/y.mp3"_s}};
    write_record(record, links);
    EXPECT_EQ(read_record(record), links);
    EXPECT_EQ(nml::record_files_in(dir.path()), QStringList{record});

    const QString elsewhere = dir.filePath(u"dotfiles.tsv"_s);
    test::write_file(elsewhere, "theirs");
    // The record has to go first, because QFile::link does not replace an existing file.
    ASSERT_TRUE(QFile::remove(record));
    ASSERT_TRUE(QFile::link(elsewhere, record));
    EXPECT_THAT([&] { write_record(record, links); },
                testing::ThrowsMessage<Error>(HasSubstr("is a link")));
    // Throwing is not enough: the link's target must still hold its old bytes, so the refusal has
    // to come before anything is written through it.
    QFile kept(elsewhere);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "theirs");
}

}  // namespace
}  // namespace km::jobs
