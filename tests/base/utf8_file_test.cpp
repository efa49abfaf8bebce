/*
 * Checks reading, decoding and writing of UTF-8 files, with the weight on what happens when
 * something is wrong. Most tests work on real files in a temporary folder that goes away with the
 * test. failure_of turns a thrown Error into its message, so that the tests can look for the file
 * name and the reason a user would read. Small tables cover the pure text functions for invalid
 * bytes, line ends and name lists.
 */
#include "base/utf8_file.h"

#include "base/error.h"
#include "base/pending_file.h"
#include "support/qt_printers.h"
#include "support/small_disk.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using testing::HasSubstr;

namespace km {
namespace {

// Gives the message of the Error that the action throws. Without a throw it gives "no failure",
// which holds none of the expected texts and so fails the comparison. Exceptions that are not an
// Error pass through to the test.
std::string failure_of(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Error& error) {
        return error.what();
    }
    return "no failure";
}

TEST(Utf8, the_first_invalid_byte_is_found_where_it_stands)
{
    // The position is that of the first byte of the faulty sequence, not of the byte where it goes
    // wrong: in "\xf4\x90\x80\x80" only the second byte shows that the value is too high, yet the
    // answer is 0. Valid bytes give nullopt.
    const struct {
        QByteArray bytes;
        std::optional<qsizetype> at;
    } cases[] = {
        {"plain text", std::nullopt},
        {"Caf\xc3\xa9 \xf0\x9f\x8e\xb2", std::nullopt},
        {"ab\xff", 2},
        {"abc\xc3", 3},               // cut short at the end
        {"x\xc0\xaf", 1},             // overlong
        {"\xc3\xa9\xed\xa0\x80", 2},  // an encoded surrogate after a good character
        {"\xf4\x90\x80\x80", 0},      // beyond U+10FFFF
    };
    for (const auto& c : cases) {
        EXPECT_EQ(first_invalid_utf8(c.bytes), c.at) << c.bytes.toStdString();
    }
}

TEST(PendingFile, a_private_file_is_the_owners_alone_whatever_it_replaces)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(u"config.json"_s);
    write_utf8_file(path, u"old"_s);
    ::chmod(QFile::encodeName(path).constData(), 0644);
    // The file in place has just been made readable for everyone, so a replacement that took over
    // the old mode would show up below as 0644.
    PendingFile(
        path, [](QIODevice& file) { file.write("new"); }, AtLink::refuse, FileAccess::owner_only)
        .commit();
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The mask drops the file type from st_mode and keeps the permissions along with the setuid,
    // setgid and sticky bits, so none of these may be set either.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(read_utf8_file(path), u"new"_s);
}

TEST(Utf8, invalid_bytes_are_an_error_never_replaced)
{
    const QByteArray invalid[] = {
        "\xff",              // never valid
        "abc\xc3",           // truncated sequence at the end
        "\xc0\xaf",          // overlong "/"
        "\xed\xa0\x80",      // an encoded surrogate
        "\xf4\x90\x80\x80",  // beyond U+10FFFF
        "caf\xe9",           // Latin-1, not UTF-8
    };
    for (const QByteArray& bytes : invalid) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        EXPECT_THAT(failure_of([&] { decode_utf8_strict(bytes, u"“x.nml”"_s); }),
                    HasSubstr("“x.nml” is not UTF-8 text"));
    }
}

TEST(Utf8, valid_text_keeps_every_character_and_its_byte_order_mark)
{
    EXPECT_EQ(decode_utf8_strict("Caf\xc3\xa9 \xf0\x9f\x8e\xb2", u"x"_s), u"Café 🎲"_s);
    // The three bytes EF BB BF become the one character U+FEFF at the start of the text; decoding
    // does not strip it.
    EXPECT_EQ(decode_utf8_strict("\xef\xbb\xbf<NML>", u"x"_s), u"\ufeff<NML>"_s);
}

TEST(Utf8, reading_reports_what_is_wrong_with_the_file)
{
    const QTemporaryDir dir;
    const QString folder = dir.filePath(u"a folder.nml"_s);
    QDir().mkpath(folder);
    const QString big = dir.filePath(u"big.nml"_s);
    test::write_file(big, QByteArray(2048, 'a'));
    const QString latin = dir.filePath(u"latin.nml"_s);
    test::write_file(latin, "caf\xe9");

    EXPECT_THAT(failure_of([&] { read_utf8_file(dir.filePath(u"gone.nml"_s)); }),
                HasSubstr("“gone.nml” was not found"));
    EXPECT_THAT(failure_of([&] { read_utf8_file(folder); }),
                HasSubstr("“a folder.nml” is a folder"));
    // The limit of 1024 bytes is far below a megabyte, which is why the 2048 bytes are reported as
    // 0.0 MB. The last line of the test reads the same file without that limit.
    EXPECT_THAT(failure_of([&] { read_utf8_file(big, 1024); }),
                HasSubstr("“big.nml” is 0.0 MB, more than"));
    EXPECT_THAT(failure_of([&] { read_utf8_file(latin); }),
                HasSubstr("“latin.nml” is not UTF-8 text"));
    EXPECT_EQ(read_utf8_file(big).size(), 2048);
}

TEST(Utf8, a_pipe_is_refused_before_it_is_opened)
{
    const QTemporaryDir dir;
    const QString pipe = dir.filePath(u"history.nml"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString link = dir.filePath(u"link.nml"_s);
    // The link has an ordinary name but leads to the pipe, so the check has to look at what the
    // link points to. The message still names the link, the path that was asked for.
    ASSERT_TRUE(QFile::link(pipe, link));
    // Opening a pipe that no one writes to would never return.
    EXPECT_THAT(failure_of([&] { read_utf8_file(pipe); }),
                HasSubstr("“history.nml” is not an ordinary file (it may be a pipe or a device)"));
    EXPECT_THAT(failure_of([&] { read_utf8_file(link); }),
                HasSubstr("“link.nml” is not an ordinary file"));
}

TEST(Utf8, unreadable_file_is_reported_as_such)
{
    // The superuser can read a file whatever its mode says, so the test only means something where
    // permissions are enforced.
    const test::PermissionsBind permissions;
    if (!permissions.active()) {
        GTEST_SKIP() << "file permissions cannot be made to bind here";
    }
    const QTemporaryDir dir;
    const QString path = dir.filePath(u"locked.nml"_s);
    test::write_file(path, "x");
    QFile::setPermissions(path, QFile::WriteOwner);
    EXPECT_THAT(failure_of([&] { read_utf8_file(path); }), HasSubstr("no permission"));
}

TEST(Utf8, writing_replaces_the_file_whole_and_leaves_nothing_beside_it)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(u"mockup_x.nml"_s);
    // The old content is much longer than the new, so writing over its start without cutting the
    // rest would leave a tail of o's.
    test::write_file(path, QByteArray(10000, 'o'));
    write_utf8_file(path, u"new 🎲\n"_s);
    EXPECT_EQ(read_utf8_file(path), u"new 🎲\n"_s);
    // Hidden files are listed too, since a leftover working file might have a name that starts
    // with a dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{u"mockup_x.nml"_s});
}

TEST(Utf8, a_full_disk_fails_the_write_and_keeps_the_earlier_file)
{
    const QTemporaryDir dir;
    const test::SmallDisk disk(dir.filePath(u"disk"_s));
    if (!disk.mounted()) {
        GTEST_SKIP() << "a small file system cannot be mounted here (the superuser can)";
    }
    const QString path = dir.filePath(u"disk/mockup_x.nml"_s);
    // This has to come before the disk is filled: it is the earlier file that must survive the
    // failed write.
    write_utf8_file(path, u"the good mockup"_s);
    disk.fill();
    // Twelve characters a thousand times make 12000 bytes, which have to find room on the full
    // disk.
    EXPECT_THAT(failure_of([&] { write_utf8_file(path, u"a newer one "_s.repeated(1000)); }),
                HasSubstr("“mockup_x.nml” could not be written (the disk is full)."));
    EXPECT_EQ(read_utf8_file(path), u"the good mockup"_s);
    // Apart from the file that takes up the space, only the earlier mockup is left, with no
    // half-written one beside it.
    EXPECT_EQ(QDir(dir.filePath(u"disk"_s)).entryList(QDir::Files | QDir::Hidden),
              (QStringList{u".filler"_s, u"mockup_x.nml"_s}));
}

TEST(Utf8, writing_into_a_missing_folder_names_the_file)
{
    const QTemporaryDir dir;
    // The missing folders are not created on the way, and the message gives the file name without
    // its path.
    EXPECT_THAT(failure_of([&] { write_utf8_file(dir.filePath(u"no/such/x.nml"_s), u"x"_s); }),
                HasSubstr("“x.nml” could not be written"));
}

TEST(Utf8, line_ends_become_line_feeds)
{
    // A carriage return followed by a line feed is one line end, and each one standing alone is
    // another. So "\r\r\n" is a lone return and then a pair, two line feeds in all, and "\n\r" is
    // two separate line ends.
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {u"a\r\nb\rc\nd"_s, u"a\nb\nc\nd"_s},
        {u"\r\r\n"_s, u"\n\n"_s},
        {u"\n\r"_s, u"\n\n"_s},
        {u"plain"_s, u"plain"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(normalize_line_ends(c.in), c.out);
    }
}

TEST(Utf8, name_lists_drop_blank_lines_and_trim_the_rest)
{
    // The lines holding nothing, only a tab or only an ideographic space all vanish, and the lone
    // \r after the tab ends a line as well. The spaces inside "A - B" stay.
    EXPECT_EQ(non_blank_lines(u"  A - B \r\n\r\n\t\rC - D\n \u3000\nE"_s),
              (QStringList{u"A - B"_s, u"C - D"_s, u"E"_s}));
    EXPECT_TRUE(non_blank_lines(u"\n \n"_s).isEmpty());
}

}  // namespace
}  // namespace km
