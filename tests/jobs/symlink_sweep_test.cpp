#include "jobs/symlink_sweep.h"

#include "support/qt_printers.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {
namespace {

QSet<QString> as_set(const QStringList& list)
{
    return QSet<QString>(list.begin(), list.end());
}

// A volume of its own under the test's volume root, and a history playlist in the home
// folder whose tracks point into it.
class SymlinkSweep : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_volume.isValid());
        ASSERT_TRUE(m_history.isValid());
    }

    QString volume_name() const { return QFileInfo(m_volume.path()).fileName(); }

    // The path on the volume of a "/"-separated relative path.
    QString on_volume(const QString& relative) const { return m_volume.filePath(relative); }

    // The track key of a "/"-separated path on the volume, as Traktor writes it.
    QString key(const QString& relative) const
    {
        return volume_name() + u"/:"_s + QString(relative).replace(u'/', u"/:"_s);
    }

    QString playlist(const QStringList& keys) const
    {
        QString text =
            u"<NML VERSION=\"19\"><PLAYLISTS><PLAYLIST ENTRIES=\"%1\">\n"_s.arg(keys.size());
        for (const QString& k : keys) {
            text +=
                u"<ENTRY><PRIMARYKEY TYPE=\"TRACK\" KEY=\"%1\"></PRIMARYKEY></ENTRY>\n"_s.arg(k);
        }
        text += u"</PLAYLIST></PLAYLISTS></NML>\n"_s;
        const QString path = m_history.filePath(u"history_2024y05m17d_23h41m07s.nml"_s);
        test::write_file(path, text.toUtf8());
        return path;
    }

    void file(const QString& relative, const QByteArray& bytes = "audio")
    {
        test::write_file(on_volume(relative), bytes);
    }

    void link(const QString& target, const QString& relative)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(on_volume(relative)).path()));
        ASSERT_TRUE(QFile::link(target, on_volume(relative))) << relative.toStdString();
    }

    // A link as the tool makes one: at a fake name, pointing at a track by the path its key
    // names.
    void tool_link(const QString& track, const QString& relative) { link(on_volume(track), relative); }

    QTemporaryDir m_volume{test::volume_dir() + u"/Music SSD XXXXXX"_s};
    QTemporaryDir m_history{test::home_dir() + u"/History XXXXXX"_s};
};

TEST_F(SymlinkSweep, only_the_tools_own_links_are_found_and_only_links_are_removed)
{
    file(u"Album/Track 1.mp3"_s, "one");
    file(u"Album/Track 2.mp3"_s, "two");
    file(u"Album/Sub/inner.mp3"_s, "inner");
    file(u"Drive/real 3.mp3"_s, "three");
    tool_link(u"Album/Track 2.mp3"_s, u"Album/Sub/inner link.mp3"_s);  // not descended into
    tool_link(u"Album/Track 1.mp3"_s, u"Album/Velvet Engine - Static Bloom.mp3"_s);
    tool_link(u"Album/Track 2.mp3"_s, u"Album/.hidden fake.mp3"_s);
    tool_link(u"Album/gone.mp3"_s, u"Album/Broken.mp3"_s);  // its track's file is gone
    tool_link(u"Album/Track 1.mp3"_s, u"Elsewhere/not a music folder.mp3"_s);
    // The DJ's own: a library link that a key names (even one leading to another track),
    // an alias by a relative path, a link to a folder, a link to a file outside the set.
    link(on_volume(u"Drive/real 3.mp3"_s), u"Album/Track 3.mp3"_s);
    link(on_volume(u"Album/Track 1.mp3"_s), u"Album/Track 4.mp3"_s);
    link(u"Track 2.mp3"_s, u"Album/My favourite.mp3"_s);
    link(on_volume(u"Album/Sub"_s), u"Album/Folder Link"_s);
    link(on_volume(u"Album/Sub/inner.mp3"_s), u"Album/Inner alias.mp3"_s);

    const QString nml = playlist({key(u"Album/Track 1.mp3"_s), key(u"Album/Track 2.mp3"_s),
                                  key(u"Album/Track 3.mp3"_s), key(u"Album/Track 4.mp3"_s),
                                  key(u"Album/gone.mp3"_s)});
    const QStringList found = find_all_symlinks_in_nml_dirs(nml);
    const QStringList expected = {on_volume(u"Album/Velvet Engine - Static Bloom.mp3"_s),
                                  on_volume(u"Album/.hidden fake.mp3"_s),
                                  on_volume(u"Album/Broken.mp3"_s)};
    EXPECT_EQ(found.size(), expected.size());
    EXPECT_EQ(as_set(found), as_set(expected));

    EXPECT_EQ(remove_symlinks(found), 3);
    for (const QString& path : expected) {
        EXPECT_FALSE(QFileInfo(path).isSymbolicLink()) << path.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    }
    // Targets, the DJ's links and everything that is not a link stay as they were.
    for (const QString& kept :
         {u"Album/Track 1.mp3"_s, u"Album/Track 2.mp3"_s, u"Album/Sub/inner.mp3"_s,
          u"Album/Sub/inner link.mp3"_s, u"Elsewhere/not a music folder.mp3"_s,
          u"Album/Track 3.mp3"_s, u"Album/Track 4.mp3"_s, u"Album/My favourite.mp3"_s,
          u"Album/Folder Link"_s, u"Album/Inner alias.mp3"_s}) {
        EXPECT_TRUE(QFileInfo::exists(on_volume(kept))) << kept.toStdString();
    }
    QFile one(on_volume(u"Album/Track 1.mp3"_s));
    ASSERT_TRUE(one.open(QIODevice::ReadOnly));
    EXPECT_EQ(one.readAll(), "one");

    EXPECT_EQ(remove_symlinks(found), 0);
    EXPECT_TRUE(find_all_symlinks_in_nml_dirs(nml).isEmpty());
}

TEST_F(SymlinkSweep, a_key_into_a_folder_of_other_links_finds_nothing_there)
{
    file(u"Programs/bin/python3.11"_s, "#!");
    link(u"python3.11"_s, u"Programs/bin/python3"_s);
    link(u"/usr/bin/env"_s, u"Programs/bin/env"_s);
    link(on_volume(u"Programs/lib"_s), u"Programs/bin/lib"_s);
    const QString nml = playlist({key(u"Programs/bin/python3.11"_s), key(u"Programs/bin/gone"_s)});
    EXPECT_TRUE(find_all_symlinks_in_nml_dirs(nml).isEmpty());
}

TEST_F(SymlinkSweep, each_folder_is_listed_once_in_the_order_first_met)
{
    QStringList keys;
    for (int i = 1; i <= 20; ++i) {
        const QString track = u"Album/Track %1.mp3"_s.arg(i);
        file(track);
        keys.append(key(track));
        if (i == 10) {
            // A folder that is a link to a folder is a music folder too.
            file(u"Real Album/Song.mp3"_s);
            link(on_volume(u"Real Album"_s), u"Linked Album"_s);
            keys.append(key(u"Linked Album/Song.mp3"_s));
            // The first folder again, spelled with an empty segment.
            keys.append(volume_name() + u"/:/:Album/:Track 1.mp3"_s);
            keys.append(key(u"Not Here/Song.mp3"_s));
        }
    }
    tool_link(u"Album/Track 1.mp3"_s, u"Album/a1.mp3"_s);
    tool_link(u"Album/Track 2.mp3"_s, u"Album/a2.mp3"_s);
    tool_link(u"Linked Album/Song.mp3"_s, u"Real Album/b1.mp3"_s);

    const QStringList found = find_all_symlinks_in_nml_dirs(playlist(keys));
    ASSERT_EQ(found.size(), 3) << found.join(u'\n').toStdString();
    EXPECT_EQ(as_set(found.first(2)),
              (QSet<QString>{on_volume(u"Album/a1.mp3"_s), on_volume(u"Album/a2.mp3"_s)}));
    EXPECT_EQ(found[2], on_volume(u"Linked Album/b1.mp3"_s));
}

TEST_F(SymlinkSweep, a_folder_that_cannot_be_listed_empties_the_whole_search)
{
    const test::PermissionsBind bind;
    if (!bind.active()) {
        GTEST_SKIP() << "file permissions do not bind here";
    }
    file(u"Open/Track.mp3"_s);
    tool_link(u"Open/Track.mp3"_s, u"Open/fake.mp3"_s);
    file(u"Locked/Track.mp3"_s);
    tool_link(u"Locked/Track.mp3"_s, u"Locked/fake.mp3"_s);
    const QString nml = playlist({key(u"Open/Track.mp3"_s), key(u"Locked/Track.mp3"_s)});
    ASSERT_TRUE(QFile::setPermissions(on_volume(u"Locked"_s), QFile::ExeOwner));

    EXPECT_TRUE(find_all_symlinks_in_nml_dirs(nml).isEmpty());

    ASSERT_TRUE(QFile::setPermissions(on_volume(u"Locked"_s),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_EQ(find_all_symlinks_in_nml_dirs(nml).size(), 2);
}

TEST_F(SymlinkSweep, a_playlist_that_cannot_be_read_finds_nothing)
{
    file(u"Album/Track.mp3"_s);
    tool_link(u"Album/Track.mp3"_s, u"Album/fake.mp3"_s);
    const QString nml = playlist({key(u"Album/Track.mp3"_s)});
    ASSERT_EQ(find_all_symlinks_in_nml_dirs(nml).size(), 1);

    const QString not_utf8 = m_history.filePath(u"broken.nml"_s);
    test::write_file(not_utf8, "<ENTRY><PRIMARYKEY TYPE=\"TRACK\" KEY=\"" +
                                   key(u"Album/Track.mp3"_s).toUtf8() + "\">\xff\xfe");
    for (const QString& path : {m_history.filePath(u"missing.nml"_s), not_utf8, m_history.path()}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(find_all_symlinks_in_nml_dirs(path).isEmpty());
    }
}

TEST_F(SymlinkSweep, keys_that_name_no_file_on_their_volume_are_never_listed)
{
    // A folder beside the volume root, which a climbing key would reach.
    QTemporaryDir outside(test::volume_dir() + u"/../Outside XXXXXX"_s);
    ASSERT_TRUE(outside.isValid());
    const QString outside_name = QFileInfo(outside.path()).fileName();
    test::write_file(outside.filePath(u"Track.mp3"_s), "theirs");
    ASSERT_TRUE(QFile::link(u"Track.mp3"_s, outside.filePath(u"their link.mp3"_s)));
    file(u"Album/Track.mp3"_s);
    tool_link(u"Album/Track.mp3"_s, u"Album/fake.mp3"_s);
    tool_link(u"Album/Track.mp3"_s, u"at the volume's top.mp3"_s);

    const QStringList keys = {
        volume_name(),
        volume_name() + u"/:"_s,
        u"../:%1/:Track.mp3"_s.arg(outside_name),
        key(u"Album/../../../%1/Track.mp3"_s.arg(outside_name)),
        volume_name() + u"/:Album/../../../%1/:Track.mp3"_s.arg(outside_name),  // one segment
        u" .. /:%1/:Track.mp3"_s.arg(outside_name),
        key(u"Album/Track.mp3"_s),
    };
    EXPECT_EQ(find_all_symlinks_in_nml_dirs(playlist(keys)),
              QStringList{on_volume(u"Album/fake.mp3"_s)});
    EXPECT_TRUE(QFileInfo(outside.filePath(u"their link.mp3"_s)).isSymbolicLink());
}

TEST_F(SymlinkSweep, a_link_replaced_by_a_file_before_removal_is_kept)
{
    file(u"Album/Track.mp3"_s);
    tool_link(u"Album/Track.mp3"_s, u"Album/fake 1.mp3"_s);
    tool_link(u"Album/Track.mp3"_s, u"Album/fake 2.mp3"_s);
    const QStringList found = find_all_symlinks_in_nml_dirs(playlist({key(u"Album/Track.mp3"_s)}));
    ASSERT_EQ(found.size(), 2);

    const QString replaced = on_volume(u"Album/fake 1.mp3"_s);
    ASSERT_TRUE(QFile::remove(replaced));
    test::write_file(replaced, "a real file now");
    EXPECT_EQ(remove_symlinks(found + QStringList{on_volume(u"Album/never there.mp3"_s)}), 1);
    QFile kept(replaced);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "a real file now");
    EXPECT_FALSE(QFileInfo::exists(on_volume(u"Album/fake 2.mp3"_s)));
}

}  // namespace
}  // namespace km::jobs
