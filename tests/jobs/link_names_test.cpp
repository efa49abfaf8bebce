/*
 * Checks how a link's file name is put together: link_extension picks the ending from the real
 * file's path, and link_file_name joins a base, a number and that ending within a limit counted in
 * UTF-8 bytes.
 */
#include "jobs/link_names.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {
namespace {

TEST(LinkNames, a_link_keeps_its_files_ending_stems_included)
{
    // Endings come back in lower case, and .mp3 stands in where there is none. A leading dot
    // starts no ending, but ".stem.mp4" alone still yields .mp4, since nothing precedes the stem
    // part.
    const struct {
        QString real;
        QString extension;
    } cases[] = {
        {u"/V/Crate/Song.FLAC"_s, u".flac"_s},
        {u"/V/Crate/NoExtension"_s, u".mp3"_s},
        {u"/V/Crate/.hidden"_s, u".mp3"_s},
        {u"/V/Crate/Artist - Title.stem.mp4"_s, u".stem.mp4"_s},
        {u"/V/Crate/Artist - Title.STEM.MP4"_s, u".stem.mp4"_s},
        {u"/V/Crate/.stem.mp4"_s, u".mp4"_s},
        {u"/V/Crate/a.mp3.mp3"_s, u".mp3"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.real.toStdString());
        EXPECT_EQ(link_extension(c.real), c.extension);
    }
}

TEST(LinkNames, a_name_too_long_for_the_disk_is_cut_on_a_character_keeping_its_ending)
{
    EXPECT_EQ(link_file_name(u"Name"_s, 1, u".mp3"_s), u"Name.mp3"_s);
    EXPECT_EQ(link_file_name(u"Name"_s, 2, u".mp3"_s), u"Name (2).mp3"_s);

    const struct {
        QString base;
        int number;
        QString extension;
        QString starts;
    } cases[] = {
        {QString(300, u'a'), 1, u".mp3"_s, u"aaaa"_s},
        {QString(300, u'a'), 12, u".stem.mp4"_s, u"aaaa"_s},
        {QString(150, u'č'), 1, u".flac"_s, u"čččč"_s},             // two bytes each
        {u"🎲"_s.repeated(80), 3, u".mp3"_s, u"🎲🎲"_s},               // four bytes, two units each
        {QString(249, u'a') + u"  bb"_s, 1, u".mp3"_s, u"aaaa"_s},  // the cut leaves blanks
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base.left(8).toStdString());
        const QString name = link_file_name(c.base, c.number, c.extension);
        // Number 1 adds nothing; 12 with .stem.mp4 must end in " (12).stem.mp4", uncut.
        const QString ending = (c.number > 1 ? u" (%1)"_s.arg(c.number) : QString()) + c.extension;
        EXPECT_LE(name.toUtf8().size(), MAX_FILE_NAME_BYTES);
        // Dropping a four-byte character wastes at most three bytes, and the blanks case at most
        // two.
        EXPECT_GE(name.toUtf8().size(), MAX_FILE_NAME_BYTES - 4);  // as much as fits, or blanks
        EXPECT_TRUE(name.startsWith(c.starts));
        EXPECT_TRUE(name.endsWith(ending)) << name.toStdString();
        EXPECT_FALSE(name.chopped(ending.size()).endsWith(u' '));
        // Half a surrogate pair would not survive the trip through UTF-8.
        EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name);  // whole characters only
    }
}

}  // namespace
}  // namespace km::jobs
