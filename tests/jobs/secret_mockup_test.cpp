// The promise a mockup exists for: nobody given it can read the real set from it. Checked on
// real histories, read back by Qt's XML reader rather than by the tool's own text functions,
// at the history's own length, cut to a third and extended, with names of every kind.

#include "base/random.h"
#include "base/utf8_file.h"
#include "job_test_support.h"
#include "jobs/generate_job.h"
#include "jobs/mockup_check.h"
#include "nml/nml.h"
#include "support/scoped_env.h"
#include "support/test_environment.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {
namespace {

// One line of a playlist. The moment is its start in seconds on a scale that runs on across days,
// and it is empty when the entry carries no valid date.
struct Entry {
    QString key;
    std::optional<qint64> moment;
};

// What an outside reader sees in an NML file.
struct Read {
    // Empty when the whole file was well-formed XML.
    QString error;
    QList<Entry> playlist;
    QHash<QString, int> collection;  // VOLUME + DIR + FILE -> entries
    // The number the file itself claims, against the number of entries counted in the next field.
    // It stays -1 when there is no collection.
    qint64 collection_written = -1;
    qsizetype collection_held = 0;
    // For each playlist, the number of entries it claims and the number of keys found in it.
    QList<std::pair<qint64, qsizetype>> playlists;
    QList<std::pair<QString, QString>> pairs;  // each collection entry's title and artist
    QStringList files;                         // its file's name
    QStringList albums;                        // its album's title
};

// Reads the file in one pass and keeps the names of the open elements as a stack, since the same
// element means different things in the collection and in a playlist. Malformed XML ends the loop
// and is reported in error; what was read before it stays.
Read read_back(const QString& path)
{
    Read read;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString parent, current;
    QStringList open;
    while (!xml.atEnd()) {
        // Qt reports an end for an empty element too, so each name pushed below is popped exactly
        // once.
        if (xml.readNext() == QXmlStreamReader::EndElement) {
            open.removeLast();
            continue;
        }
        if (!xml.isStartElement()) {
            continue;
        }
        const QString name = xml.name().toString();
        // Taken before the element itself is pushed, so it is the parent's name.
        const QString up = open.isEmpty() ? QString() : open.last();
        open.append(name);
        // An attribute that is not there reads as an empty string, and as 0 once turned into a
        // number.
        const auto value = [&xml](const char16_t* attribute) {
            return xml.attributes().value(QString::fromUtf16(attribute)).toString();
        };
        if (name == u"COLLECTION"_s) {
            read.collection_written = value(u"ENTRIES").toLongLong();
        } else if (name == u"ENTRY"_s && up == u"COLLECTION"_s) {
            // Only an entry directly under the collection counts here. LOCATION and ALBUM lie
            // deeper, so for them any open COLLECTION is enough.
            ++read.collection_held;
            read.pairs.append({value(u"TITLE"), value(u"ARTIST")});
        } else if (name == u"LOCATION"_s && open.contains(u"COLLECTION"_s)) {
            // The three parts joined spell a playlist key: volume X, folder "/:Crate/:" and file
            // a.mp3 give "X/:Crate/:a.mp3". The playlist's keys can thus be looked up as they
            // stand.
            ++read.collection[value(u"VOLUME") + value(u"DIR") + value(u"FILE")];
            read.files << value(u"FILE");
        } else if (name == u"ALBUM"_s && open.contains(u"COLLECTION"_s)) {
            read.albums << value(u"TITLE");
        } else if (name == u"PLAYLIST"_s) {
            read.playlists.append({value(u"ENTRIES").toLongLong(), 0});
        } else if (name == u"PRIMARYKEY"_s && open.contains(u"PLAYLIST"_s)) {
            read.playlist.append({value(u"KEY"), {}});
            ++read.playlists.last().second;
        } else if (name == u"EXTENDEDDATA"_s && !read.playlist.isEmpty()) {
            // The date is packed as year * 65536 + month * 256 + day: 6 November 2021 is 132448256
            // + 2816 + 6 = 132451078. A missing date reads as 0, which is no valid day, and leaves
            // the moment empty.
            const qint64 packed = value(u"STARTDATE").toLongLong();
            const QDate day(int(packed >> 16), int((packed >> 8) & 0xFF), int(packed & 0xFF));
            if (day.isValid()) {
                // Belongs to the key read last, as an entry's key comes before its extended data.
                // Counting in whole days plus seconds keeps 00:01 later than 23:59 of the day
                // before.
                read.playlist.last().moment =
                    day.toJulianDay() * 86400 + value(u"STARTTIME").toLongLong();
            }
        }
    }
    if (xml.hasError()) {
        read.error = xml.errorString() + u" at line "_s + QString::number(xml.lineNumber());
    }
    return read;
}

// The mockup's text with every folder of a path taken out: what must hold no real name.
QString without_folders(QString text)
{
    static const QRegularExpression dir(u"DIR=\"[^\"]*\""_s);
    // The match runs to the last "/:" inside the quotes, so the volume goes with the folders:
    // KEY="X/:Crate/:Fake.mp3" becomes KEY="Fake.mp3". The file name stays and can still be
    // searched for.
    static const QRegularExpression key_folders(u"KEY=\"[^\"]*/:"_s);
    return text.replace(dir, u"DIR=\"\""_s).replace(key_folders, u"KEY=\""_s);
}

class SecretMockup : public ::testing::Test {
protected:
    SecretMockup() : m_volumes_env("KESTRINE_MOCKUP_VOLUME_ROOT", m_volumes.path().toUtf8()) {}

    // A copy of a history in a History folder of its own, with every audio file it names.
    QString place(const QString& history)
    {
        // The copy keeps its file name, because the mockup's name and the search for its history
        // depend on it.
        const QString copy = QDir(m_history.path()).filePath(QFileInfo(history).fileName());
        test::write_file(copy, nml::read_history_bytes(history));
        for (const nml::TrackRecord& track :
             nml::get_history_tracks(nml::read_history_file(copy), 9999)) {
            const QString audio = nml::key_to_real_path(track.key);
            if (!QFileInfo::exists(audio)) {
                test::write_file(audio, "audio");
            }
        }
        return copy;
    }

    // Compares the mockup with its history as an outside reader sees both. The failed assertions
    // at the top leave only this function, so the caller goes on to its next check.
    static void expect_secret(const QString& history, const QString& mockup, qsizetype count)
    {
        const Read real = read_back(history);
        const Read shown = read_back(mockup);
        ASSERT_TRUE(shown.error.isEmpty()) << shown.error.toStdString();
        ASSERT_EQ(shown.playlist.size(), count);
        for (qsizetype i = 0; i < shown.playlist.size(); ++i) {
            // Exactly one: 0 would be an entry that leads nowhere in the collection, 2 a track
            // listed twice.
            EXPECT_EQ(shown.collection.value(shown.playlist[i].key), 1)
                << "entry " << i << ": " << shown.playlist[i].key.toStdString();
        }
        EXPECT_EQ(shown.collection_written, shown.collection_held);
        for (const auto& [written, held] : shown.playlists) {
            EXPECT_EQ(written, held);
        }
        for (qsizetype i = 1; i < shown.playlist.size(); ++i) {
            // Equal times are allowed, and a pair in which either entry has no time is passed
            // over.
            if (shown.playlist[i].moment && shown.playlist[i - 1].moment) {
                EXPECT_GE(*shown.playlist[i].moment, *shown.playlist[i - 1].moment)
                    << "entry " << i;
            }
        }
        // No real "Artist - Title", file name or album, wherever it could stand.
        const QString text = without_folders(read_utf8_file(mockup));
        const auto absent = [&text](const QString& needle) {
            EXPECT_FALSE(text.contains(needle, Qt::CaseInsensitive)) << needle.toStdString();
        };
        // The text is searched raw, so the names must be escaped as they are in the file. Title
        // and artist are looked for side by side as a pair; a title alone is not held against the
        // mockup.
        for (const auto& [title, artist] : real.pairs) {
            if (!artist.trimmed().isEmpty() && !title.trimmed().isEmpty()) {
                absent(u"TITLE=\""_s + nml::xml_escape(title) + u"\" ARTIST=\""_s +
                       nml::xml_escape(artist) + u'"');
            }
        }
        for (const QString& file : real.files) {
            // Once as a whole attribute and once as the last part of a path. The closing quote
            // keeps a name from matching the beginning of a longer one.
            absent(u"=\""_s + nml::xml_escape(file) + u'"');
            absent(u"/:"_s + nml::xml_escape(file) + u'"');
        }
        for (const QString& album : real.albums) {
            // Albums shorter than four characters are not checked. For the others the pattern
            // stays inside one ALBUM tag, so the same words used as a track's title do not count.
            // The name is escaped twice, first for XML and then for the pattern.
            if (album.trimmed().size() >= 4) {
                const QRegularExpression shown(
                    u"<ALBUM[^>]* TITLE=\""_s + QRegularExpression::escape(nml::xml_escape(album)) +
                        u'"',
                    QRegularExpression::CaseInsensitiveOption);
                EXPECT_FALSE(text.contains(shown)) << album.toStdString();
            }
        }
        for (qsizetype i = 0; i < shown.playlist.size(); ++i) {
            // Qt's reader has already undone the XML escapes, so the key is escaped again before
            // it is turned into a path.
            const QString link = nml::key_to_real_path(nml::xml_escape(shown.playlist[i].key));
            // An extended set starts over at the history's first track: with five real tracks,
            // entry 7 must lead to the audio of entry 7 % 5 = 2.
            const QString audio =
                nml::key_to_real_path(nml::xml_escape(real.playlist[i % real.playlist.size()].key));
            EXPECT_TRUE(QFileInfo(link).isSymLink()) << link.toStdString();
            // Both sides are followed to the file in the end, so the check is that the link leads
            // to the right track and not how its target is spelled.
            EXPECT_EQ(QFileInfo(link).canonicalFilePath(), QFileInfo(audio).canonicalFilePath());
        }
    }

    // The order of these members matters: the constructor gives the path of m_volumes to
    // m_volumes_env, so the folder must be declared first. It also outlives the setting that names
    // it.
    QTemporaryDir m_volumes;
    QTemporaryDir m_history;
    test::ScopedEnv m_volumes_env;
};

// The four histories kept with the tests are always used. Those of the samples folder join them
// only where one is set.
QStringList real_files()
{
    QStringList files = {test::data_file(u"stem-set/history_2024y05m18d_00h13m36s.nml"_s),
                         test::data_file(u"three-volumes/history_2021y11m06d_22h17m46s.nml"_s),
                         test::data_file(u"windows-drives/history_2023y03m04d_01h23m20s.nml"_s),
                         test::data_file(u"named-folders/history_2022y08m20d_00h36m11s.nml"_s)};
    if (const QString dir = test::nml_samples_dir(); !dir.isEmpty()) {
        for (const QString& name : QDir(dir).entryList({u"*.nml"_s}, QDir::Files)) {
            files.append(QDir(dir).filePath(name));
        }
    }
    return files;
}

TEST_F(SecretMockup, no_real_name_every_entry_whole_and_times_forward_in_every_real_history)
{
    // Fixes the random choices, so a failure can be seen again with the same names.
    rng().seed(24);
    for (const QString& file : real_files()) {
        const QString history = place(file);
        const QByteArray bytes = nml::read_history_bytes(history);
        const int own = int(nml::get_history_tracks(QByteArrayView(bytes), 9999).size());
        // An export without start times has no deck to go on from.
        const bool extendable = bytes.contains("STARTTIME=\"");
        // Never below one track: a third of 36 is 12, but a history of two tracks would come to 0.
        QList<int> counts = {own, std::max(1, own / 3)};
        if (extendable) {
            counts.append(own + 10);
        }
        // Nine mockups for a history with start times, six for one without, all generated from the
        // same copy.
        for (const int count : counts) {
            for (const QString& method : {u"auto"_s, u"shuffle_mix"_s, u"editor"_s}) {
                SCOPED_TRACE((QFileInfo(file).fileName() + u" at "_s + QString::number(count) +
                              u" by "_s + method)
                                 .toStdString());
                GenerateArgs args{.nml_path = history, .method = method, .n_tracks = count};
                // "editor" is only this test's word for names given by hand. The job gets the
                // method auto together with the names.
                if (method == u"editor"_s) {
                    args.method = u"auto"_s;
                    QStringList names;
                    // Names are given for the history's own tracks at most. With 5 tracks extended
                    // to 15 the editor has 5, and the added tracks must get theirs from the job.
                    for (int i = 0; i < std::min(count, own); ++i) {
                        names.append(u"Made Up %1 - Nothing Real %1"_s.arg(i));
                    }
                    args.editor_names = names;
                }
                LogQueue log_q;
                DoneQueue done_q;
                do_generate(args, log_q, done_q);
                const test::JobOutput output = test::drain(log_q, done_q);
                const auto* mockup = std::get_if<QString>(&output.result());
                // Ends the whole test, as the checks below read the mockup's file.
                ASSERT_TRUE(mockup) << output.texts().join(u'\n').toStdString();
                // The job's own verdict comes first and the independent reading next, so a mockup
                // wrongly declared good is caught.
                EXPECT_TRUE(output.texts().join(u'\n').contains(u"✓ safe to share"_s));
                expect_secret(history, *mockup, count);
                EXPECT_TRUE(verify_mockup_file(*mockup).ok());
            }
        }
    }
}

}  // namespace
}  // namespace km::jobs

namespace km::jobs {
namespace {

// Names that no source may turn into a broken file, each from the DJ's own list and from the
// editor: the list's are made safe or skipped, the editor's made safe or refused in words.
TEST_F(SecretMockup, hostile_names_give_a_well_formed_mockup_or_a_refusal_in_words)
{
    const QString history =
        place(test::data_file(u"three-volumes/history_2021y11m06d_22h17m46s.nml"_s));
    // Control characters, a byte order mark, a tab, the two dot names that mean folders, and a
    // name made of nothing but controls. The last is 75 characters of four bytes each in UTF-8, so
    // 300 bytes, more than the 255 that common file systems allow a file name.
    const QStringList hostile = {
        u"Null\u0000Byte - Title"_s,
        u"\u001B[31mRed - Escape"_s,
        u"Bell\u0007 - Ring"_s,
        u"C1\u009B - Name"_s,
        u"\uFEFFMarked - Order"_s,
        u"Tab\tbed - Name"_s,
        u"."_s,
        u".."_s,
        u"\u0001\u0002"_s,
        QString(75, u'x').replace(u'x', u"🎛"_s) + u" - Long"_s,
    };
    for (const QString& name : hostile) {
        SCOPED_TRACE(name.toStdString());
        const QString list = QDir(m_history.path()).filePath(u"list.txt"_s);
        // The plain second line means that a list whose first name is skipped still has one to
        // give, so a list is never a reason to refuse.
        test::write_file(list, (name + u"\nPlain - Name\n"_s).toUtf8());
        for (const bool editor : {false, true}) {
            GenerateArgs args{
                .nml_path = history, .method = u"txt_custom"_s, .custom_txt = list, .n_tracks = 2};
            if (editor) {
                args.editor_names = QStringList{name, u"Plain - Name"_s};
            }
            LogQueue log_q;
            DoneQueue done_q;
            do_generate(args, log_q, done_q);
            const test::JobOutput output = test::drain(log_q, done_q);
            const auto* mockup = std::get_if<QString>(&output.result());
            const QString said = output.texts().join(u'\n');
            if (!mockup) {
                // Only a name that is none may be refused, and then in words.
                EXPECT_TRUE(editor);
                EXPECT_TRUE(said.contains(u"is not a name: write a name there"_s))
                    << said.toStdString();
                continue;
            }
            EXPECT_TRUE(read_back(*mockup).error.isEmpty());
            EXPECT_TRUE(verify_mockup_file(*mockup).ok());
            // The file beside the mockup holds the names as they were used, so a character that
            // got through would be seen here.
            for (const QString& fake :
                 non_blank_lines(read_utf8_file(nml::sidecar_path(*mockup)))) {
                EXPECT_FALSE(fake.contains(QChar(0x1B)) || fake.contains(QChar(0)) ||
                             fake.contains(QChar(0xFEFF)) || fake.contains(u'\t'));
            }
        }
    }
}

TEST_F(SecretMockup, folders_named_after_their_tracks_are_said_once_before_generating)
{
    // The first history must give exactly this line. The line counts the 36 tracks of the history,
    // not the 40 asked for.
    const struct {
        QString history;
        QString said;  // empty: nothing to say
    } cases[] = {
        {u"named-folders/history_2022y08m20d_00h36m11s.nml"_s,
         u"⚠ 27 of 36 tracks sit in folders named after their artist or album; the mockup's "
         u"file paths show those folders."_s},
        {u"stem-set/history_2024y05m18d_00h13m36s.nml"_s, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.history.toStdString());
        LogQueue log_q;
        DoneQueue done_q;
        do_generate(
            {.nml_path = place(test::data_file(c.history)), .method = u"auto"_s, .n_tracks = 40},
            log_q, done_q);
        // All matching lines are kept, so comparing with a list of one also proves that the
        // warning is not said twice.
        const QStringList said = test::drain(log_q, done_q).texts().filter(u"sit in folders"_s);
        EXPECT_EQ(said, c.said.isEmpty() ? QStringList() : QStringList{c.said});
    }
}

TEST_F(SecretMockup, a_set_extended_past_midnight_moves_on_a_day_and_so_does_its_name)
{
    const QString history =
        place(test::data_file(u"three-volumes/history_2021y11m06d_22h17m46s.nml"_s));
    // Five tracks from 21:50; fifty more of the same length run well past midnight.
    LogQueue log_q;
    DoneQueue done_q;
    // The prefix holds the history's own date, the 6th, and the mockup must come out named for the
    // 7th, the day its last track starts.
    do_generate({.nml_path = history,
                 .method = u"auto"_s,
                 .n_tracks = 55,
                 .fake_prefix = u"history_2021y11m06d_22h17m46s"_s},
                log_q, done_q);
    const test::JobOutput output = test::drain(log_q, done_q);
    const auto* mockup = std::get_if<QString>(&output.result());
    ASSERT_TRUE(mockup) << output.texts().join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo(*mockup).fileName().startsWith(u"mockup_history_2021y11m07d_"_s))
        << mockup->toStdString();
    const Read shown = read_back(*mockup);
    ASSERT_EQ(shown.playlist.size(), 55);
    // Whole division by the seconds of a day takes the time off again and leaves the Julian day.
    EXPECT_EQ(QDate::fromJulianDay(*shown.playlist.last().moment / 86400), QDate(2021, 11, 7));
    for (qsizetype i = 1; i < shown.playlist.size(); ++i) {
        // Stricter than the check on real histories: here each entry needs a time, and each must
        // start later than the one before.
        EXPECT_GT(*shown.playlist[i].moment, *shown.playlist[i - 1].moment) << i;
    }
    // Named for another day than its history, it is still found to be that history's.
    EXPECT_EQ(history_of_mockup(*mockup), history);
    EXPECT_TRUE(verify_mockup_file(*mockup).ok());
}

}  // namespace
}  // namespace km::jobs
