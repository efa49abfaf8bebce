/*
 * Checks how the keys of a history become track records and real paths, and how start times and
 * durations are read from the same text. Tables pin down single rules first. Two slower models,
 * one made of regular expressions and one that splits and joins, then restate the rules and are
 * compared with the real functions on thousands of random texts. The path checks depend on the
 * volume root taken from the environment, so a test that changes that variable has to put it back.
 */
#include "nml/history_tracks.h"

#include "base/code_points.h"
#include "base/text_rules.h"
#include "history_fixture.h"
#include "nml/playlists_section.h"
#include "support/qt_printers.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

#include <random>

using namespace Qt::Literals::StringLiterals;

namespace km::nml {
namespace {

// Holds just the opening of an entry, which is enough for a record: the reader needs neither the
// extended data nor the closing tag.
QString entry_line(const QString& key)
{
    return u"<ENTRY><PRIMARYKEY TYPE=\"TRACK\" KEY=\""_s + key + u"\"></PRIMARYKEY>\n"_s;
}

TEST(HistoryTracks, records_take_file_and_track_name_from_the_key)
{
    // One known ending is cut, in any letter case, and cut once: "Song.mp3.mp3" becomes
    // "Song.mp3". ".stem.mp4" goes as a whole while a plain ".mp4" stays, and ".aif" is not a
    // known ending. A line break after ".mp3" means that the name no longer ends in it, so nothing
    // is cut.
    const struct {
        QString key;
        QString file_name;
        QString track_name;
    } cases[] = {
        {u"Music SSD/:Sets/:2024/:Artist - Title.mp3"_s, u"Artist - Title.mp3"_s,
         u"Artist - Title"_s},
        {u"Music SSD/:Song.MP3"_s, u"Song.MP3"_s, u"Song"_s},
        {u"Music SSD/:Song.aif"_s, u"Song.aif"_s, u"Song.aif"_s},
        {u"Music SSD/:Song.mp3.mp3"_s, u"Song.mp3.mp3"_s, u"Song.mp3"_s},
        {u"Music SSD/:a.M4A"_s, u"a.M4A"_s, u"a"_s},
        {u"Music SSD/:a.Flac"_s, u"a.Flac"_s, u"a"_s},
        {u"Music SSD/:a.wav"_s, u"a.wav"_s, u"a"_s},
        {u"Music SSD/:a.AIFF"_s, u"a.AIFF"_s, u"a"_s},
        {u"Music SSD/:a.ogg"_s, u"a.ogg"_s, u"a"_s},
        // The track name is plain text; the file name stays as the key writes it.
        {u"Music SSD/:Tom &amp; Jerry - Song.mp3"_s, u"Tom &amp; Jerry - Song.mp3"_s,
         u"Tom & Jerry - Song"_s},
        {u"Music SSD/:&lt;3 &quot;x&quot; &#39;y&apos; &#x1F3B2;.mp3"_s,
         u"&lt;3 &quot;x&quot; &#39;y&apos; &#x1F3B2;.mp3"_s, u"<3 \"x\" 'y' 🎲"_s},
        {u"Music SSD/:AC/DC - Back.mp3"_s, u"AC/DC - Back.mp3"_s, u"AC/DC - Back"_s},
        {u"no/separator/x.mp3"_s, u"x.mp3"_s, u"x"_s},
        {u"bare.mp3"_s, u"bare.mp3"_s, u"bare"_s},
        {u"Vol/:🎲 Dice.ogg"_s, u"🎲 Dice.ogg"_s, u"🎲 Dice"_s},
        {u"Vol/:Stems/:Artist - Title.stem.mp4"_s, u"Artist - Title.stem.mp4"_s,
         u"Artist - Title"_s},
        {u"Vol/:Artist - Title.STEM.MP4"_s, u"Artist - Title.STEM.MP4"_s, u"Artist - Title"_s},
        {u"Vol/:Video.mp4"_s, u"Video.mp4"_s, u"Video.mp4"_s},
        {u"Vol/:Song.mp3\n"_s, u"Song.mp3\n"_s, u"Song.mp3\n"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        const QList<TrackRecord> records = get_history_tracks(entry_line(c.key));
        ASSERT_EQ(records.size(), 1);
        // The record carries the key exactly as written, references included, so it can be matched
        // against the text again.
        EXPECT_EQ(records[0], (TrackRecord{c.track_name, c.file_name, c.key}));
    }
}

TEST(HistoryTracks, every_entry_with_a_key_counts_whatever_its_type)
{
    // The first entry is passed over for the blank between its two tags, the fourth for its empty
    // key, and the INFO line because its KEY belongs to no entry. The type and the order of the
    // attributes make no difference.
    const QString text =
        u"<ENTRY> <PRIMARYKEY TYPE=\"TRACK\" KEY=\"V/:blank.mp3\"></PRIMARYKEY>\n"
        u"<ENTRY><PRIMARYKEY TYPE=\"STEM\" KEY=\"V/:stem.stem.mp4\"></PRIMARYKEY>\n"
        u"<ENTRY><PRIMARYKEY KEY=\"V/:order.mp3\" TYPE=\"TRACK\"></PRIMARYKEY>\n"
        u"<ENTRY><PRIMARYKEY TYPE=\"TRACK\" KEY=\"\"></PRIMARYKEY>\n"
        u"<ENTRY><PRIMARYKEY TYPE=\"TRACK\" KEY=\"V/:real.mp3\"></PRIMARYKEY>\n"
        u"<INFO KEY=\"8m\"></INFO>\n"_s;
    QStringList keys;
    for (const TrackRecord& record : get_history_tracks(text)) {
        keys.append(record.key);
    }
    EXPECT_EQ(keys, (QStringList{u"V/:stem.stem.mp4"_s, u"V/:order.mp3"_s, u"V/:real.mp3"_s}));
    EXPECT_TRUE(get_history_tracks(u"<NML></NML>"_s).isEmpty());
}

TEST(HistoryTracks, limit_keeps_the_first_records_in_file_order)
{
    QList<test::Entry> entries;
    for (int i = 0; i < 40; ++i) {
        // Only the key is given; deck, duration, time and date keep the defaults of the struct.
        entries.append({u"Music SSD/:Crate/:Track %1.mp3"_s.arg(i)});
    }
    const QString text = test::history_text(entries);
    const QList<TrackRecord> first = get_history_tracks(text, 35);
    ASSERT_EQ(first.size(), 35);
    EXPECT_EQ(first.first().track_name, u"Track 0"_s);
    EXPECT_EQ(first.last().track_name, u"Track 34"_s);
    // Without a limit 30 records come back, although the text holds 40.
    EXPECT_EQ(get_history_tracks(text).size(), 30);
    EXPECT_EQ(get_history_tracks(text, 9999).size(), 40);
    // Zero and negative limits mean no records, not "no limit".
    EXPECT_TRUE(get_history_tracks(text, 0).isEmpty());
    EXPECT_TRUE(get_history_tracks(text, -3).isEmpty());
}

TEST(KeyToRealPath, volume_and_segments_become_a_path_under_the_volume_root)
{
    // The expected paths hang below the folder that the test environment names, so the table
    // itself lists only what follows the root.
    const QString root = test::volume_dir();
    // References are decoded once: "a&amp;quot;b" gives "a&quot;b", not a quote mark. References
    // that name no valid character stay as they are written. A key without "/:" counts as a volume
    // name alone, which is why its path ends in a slash.
    const struct {
        QString key;
        QString path;
    } cases[] = {
        {u"Music SSD/:Sets/:2024/:Artist - Title.mp3"_s,
         u"/Music SSD/Sets/2024/Artist - Title.mp3"_s},
        // Blanks at either end are part of a name: real folders end in one.
        {u"Music SSD/:Sets/: Old Stuff /:Tom &amp; Jerry - Song.mp3"_s,
         u"/Music SSD/Sets/ Old Stuff /Tom & Jerry - Song.mp3"_s},
        {u" Music SSD /:a&amp;quot;b/:x&lt;y&#39;s &quot;z&quot;.mp3"_s,
         u"/ Music SSD /a&quot;b/x<y's \"z\".mp3"_s},
        {u"Music SSD/:Andi continuing /: - Track03.mp3"_s,
         u"/Music SSD/Andi continuing / - Track03.mp3"_s},
        {u"Vol &amp; Co/:a.mp3"_s, u"/Vol & Co/a.mp3"_s},  // a volume "Vol & Co"
        {u"Vol/:&#0;&#xD800;&bogus;&#x110000;&#1a;.mp3"_s,
         u"/Vol/&#0;&#xD800;&bogus;&#x110000;&#1a;.mp3"_s},
        {u"D:/:Música/:Čaša 🎲.flac"_s, u"/D:/Música/Čaša 🎲.flac"_s},
        {u"nokey.mp3"_s, u"/nokey.mp3/"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        EXPECT_EQ(key_to_real_path(c.key), root + c.path);
    }
}

TEST(KeyToRealPath, volume_root_follows_the_environment_on_every_call)
{
    // The environment belongs to the whole process, so the old value is kept here and put back at
    // the end. The checks in between are EXPECT, not ASSERT, because a failing ASSERT would return
    // before the value is restored.
    const QByteArray saved = qgetenv("KESTRINE_MOCKUP_VOLUME_ROOT");
    // An empty value counts as no value, and the default root is used.
    qputenv("KESTRINE_MOCKUP_VOLUME_ROOT", "");
    EXPECT_EQ(volume_root(), u"/Volumes"_s);
    EXPECT_EQ(key_to_real_path(u"Music SSD/:a.mp3"_s), u"/Volumes/Music SSD/a.mp3"_s);
    // The new root has to show at once; a root remembered from the first call would fail here.
    qputenv("KESTRINE_MOCKUP_VOLUME_ROOT", "/tmp/elsewhere");
    EXPECT_EQ(volume_root(), u"/tmp/elsewhere"_s);
    // If the variable was not set before, this leaves it empty, which gives the same default root.
    qputenv("KESTRINE_MOCKUP_VOLUME_ROOT", saved);
}

TEST(KeyStaysOnVolume, keys_that_climb_out_of_their_volume_are_refused)
{
    // A key is refused when a piece between slashes is exactly "." or "..", also where plain
    // slashes inside a segment form it, as in "a/../../b". Names such as "..a.mp3" or " .. " are
    // ordinary. The volume must not be empty or hold a slash, and a zero character anywhere in the
    // key refuses it; the literal suffix keeps the full length, so that character does reach the
    // function.
    const struct {
        QString key;
        bool stays;
    } cases[] = {
        {u"Music SSD/:Sets/:a.mp3"_s, true},
        {u"Music SSD/:Sets/:..a.mp3"_s, true},
        {u"Music SSD/:.hidden/:a.mp3"_s, true},
        {u"D:/:a.mp3"_s, true},
        {u"Music SSD/:../:../:etc/:passwd"_s, false},
        {u"Music SSD/: .. /:a.mp3"_s, true},  // a folder named " .. " climbs nowhere
        {u"Music SSD/:./:a.mp3"_s, false},
        {u"Music SSD/:a/../../b/:c.mp3"_s, false},
        {u"Music SSD/:a/:.."_s, false},
        {u"../:a.mp3"_s, false},
        {u" . /:a.mp3"_s, true},
        {u"/:a.mp3"_s, false},
        {u"./:a.mp3"_s, false},
        {u"Vol/ume/:a.mp3"_s, false},
        {u"Music SSD/:a\0/:b.mp3"_s, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        EXPECT_EQ(key_stays_on_volume(c.key), c.stays);
    }
}

// The rules as patterns, kept here only.
QList<TrackRecord> tracks_by_pattern(const QString& content)
{
    // "[^>]*?" keeps the search for KEY inside one tag, and "[^\"]+" asks for at least one
    // character. With Unicode properties "\b" also sees letters of other scripts, so "PRIMARYKEY"
    // followed by "é" is no boundary and no entry.
    static const QRegularExpression entry(uR"~(<ENTRY><PRIMARYKEY\b[^>]*? KEY="([^"]+)")~"_s,
                                          QRegularExpression::UseUnicodePropertiesOption);
    // "\z" is the very end of the text. "$" would also match before a last line break and cut the
    // ending of "Song.mp3\n".
    static const QRegularExpression ending(
        uR"~(\.(stem\.mp4|mp3|m4a|flac|wav|aiff|ogg)\z)~"_s,
        QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::CaseInsensitiveOption);
    QList<TrackRecord> records;
    for (auto it = entry.globalMatch(content); it.hasNext();) {
        const QString key = it.next().captured(1);
        const qsizetype separator = key.lastIndexOf(u"/:"_s);
        // Without "/:" the file name starts after the last "/". If there is no slash either,
        // lastIndexOf gives -1 and the slice starts at 0, which is the whole key.
        const QString file =
            separator >= 0 ? key.sliced(separator + 2) : key.sliced(key.lastIndexOf(u'/') + 1);
        // The name is not decoded here. That does no harm to the comparison, because the random
        // pieces hold no "&".
        records.append({replace_literal(file, ending, QString()), file, key});
    }
    return records;
}

QStringList numbers_by_pattern(const QString& content, const QString& pattern)
{
    QStringList values;
    // Unicode properties let "\d" take digits of other scripts, so the functions under test have
    // to accept the same ones.
    const QRegularExpression number(pattern, QRegularExpression::UseUnicodePropertiesOption);
    for (auto it = number.globalMatch(content); it.hasNext();) {
        values.append(it.next().captured(1));
    }
    return values;
}

TEST(HistoryTracks, the_track_list_and_the_times_agree_with_the_patterns)
{
    // Pieces that make every turn of the patterns frequent: entries with and without a
    // boundary, keys empty and unclosed, ">" inside and outside values, digits of other
    // scripts and beyond the BMP, stems, line breaks.
    const QStringList pieces = {u"<ENTRY><PRIMARYKEY"_s,
                                u" TYPE=\"STEM\""_s,
                                u" KEY=\""_s,
                                u"\""_s,
                                u">"_s,
                                u"V/:a.mp3"_s,
                                u"/:"_s,
                                u"x.STEM.MP4"_s,
                                u".OGG"_s,
                                u"\n"_s,
                                u"é"_s,
                                u"_"_s,
                                u"Y"_s,
                                u" "_s,
                                u"STARTTIME=\""_s,
                                u"DURATION=\""_s,
                                u"12"_s,
                                u"."_s,
                                u"٣"_s,
                                u"𝟘"_s};
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(5);
    for (int round = 0; round < 20000; ++round) {
        QString text;
        // Between 0 and 15 pieces, so the empty text is tried as well.
        for (int i = random() % 16; i > 0; --i) {
            text += pieces[random() % pieces.size()];
        }
        SCOPED_TRACE(text.toStdString());
        ASSERT_EQ(get_history_tracks(text, 9999), tracks_by_pattern(text));
        QList<int> times;
        for (const QString& digits : numbers_by_pattern(text, uR"~(STARTTIME="(\d+)")~"_s)) {
            // Start times are seconds of a day and are reduced to that range: "121212" gives
            // 34812. The remainder is taken from the digits themselves, so a run too long for an
            // int is no problem.
            times.append(int(*digits_modulo(digits, 86400)));
        }
        ASSERT_EQ(start_times_in(text), times);
        try {
            // Only the number of durations is compared, not their values.
            ASSERT_EQ(durations_in(text).size(),
                      numbers_by_pattern(text, uR"~(DURATION="([\d.]+)")~"_s).size());
        } catch (const std::exception&) {
            // "1.2.3" and "." are refused: the pattern found them too.
            ASSERT_FALSE(numbers_by_pattern(text, uR"~(DURATION="([\d.]+)")~"_s).isEmpty());
        }
    }
}

// The key rules done the plain way, kept here only: split at every "/:", join, decode the
// named references and the one numeric reference the pieces hold.
QString path_by_splitting(const QString& key)
{
    // Splitting gives at least one piece, even for an empty key, so first() below is valid. That
    // piece is the volume.
    const QList<QStringView> pieces = QStringView(key).split(u"/:"_s);
    QStringList segments;
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        segments.append(pieces[i].toString());
    }
    const auto decoded = [](const QString& joined) {
        QString plain;
        // The position moves past a whole reference or past one character, and never back. A
        // decoded "&" is therefore not read again: "&amp;quot;" ends as "&quot;".
        for (qsizetype i = 0; i < joined.size();) {
            bool done = false;
            for (const auto& [reference, character] : {std::pair{u"&amp;"_s, u"&"_s},
                                                       {u"&quot;"_s, u"\""_s},
                                                       {u"&#39;"_s, u"'"_s},
                                                       {u"&lt;"_s, u"<"_s},
                                                       {u"&gt;"_s, u">"_s},
                                                       {u"&apos;"_s, u"'"_s}}) {
                if (QStringView(joined).sliced(i).startsWith(reference)) {
                    plain += character;
                    i += reference.size();
                    done = true;
                    break;
                }
            }
            if (!done) {
                plain += joined[i++];
            }
        }
        return plain;
    };
    // Both slashes are written even when nothing follows the volume, so a key of one piece gives a
    // path that ends in "/".
    return volume_root() + u'/' + decoded(pieces.first().toString()) + u'/' +
           decoded(segments.join(u'/'));
}

TEST(KeyToRealPath, agrees_with_splitting_joining_and_decoding_on_odd_keys)
{
    // Separators and references also arise where pieces meet: "/" and ":" make "/:", and "&" with
    // "amp;" makes "&amp;". The zero character is built from a QChar so that it is kept as one
    // character.
    const QStringList pieces = {u"/:"_s,    u"/"_s,     u":"_s, u" "_s,    u"."_s,
                                u".."_s,    u"&amp;"_s, u"&"_s, u"amp;"_s, u"quot;"_s,
                                u"&#39;"_s, u"a"_s,     u"é"_s, u"🎲"_s,    QString(QChar(u'\0'))};
    std::mt19937 random(3);
    for (int round = 0; round < 20000; ++round) {
        QString key;
        for (int i = random() % 10; i > 0; --i) {
            key += pieces[random() % pieces.size()];
        }
        SCOPED_TRACE(key.toStdString());
        const QString path = path_by_splitting(key);
        ASSERT_EQ(key_to_real_path(key), path);
        // The file component is read from UTF-8 bytes but must equal what follows the last slash
        // of the decoded path. It is empty when the path ends in a slash.
        ASSERT_EQ(key_file_component(key.toUtf8()), path.sliced(path.lastIndexOf(u'/') + 1));
        const std::optional<QString> safe = real_path_on_volume(key, volume_root());
        // The combined function must give a path exactly when the separate check accepts the key,
        // so the two cannot drift apart.
        ASSERT_EQ(safe.has_value(), key_stays_on_volume(key));
        if (safe) {
            ASSERT_EQ(*safe, path);
        }
    }
}

}  // namespace
}  // namespace km::nml
