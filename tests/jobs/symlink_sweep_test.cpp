#include "jobs/symlink_sweep.h"

#include "jobs/link_record.h"
#include "nml/file_names.h"
#include "support/qt_printers.h"
#include "support/test_environment.h"
#include "volume_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using testing::UnorderedElementsAre;

namespace km::jobs {
namespace {

class SymlinkSweep : public test::VolumeFixture {
protected:
    // Links made beside the tracks, and recorded by a mockup beside the history.
    QString recorded(const QList<std::pair<QString, QString>>& links)
    {
        const QString history = write_history(u"history_2024y05m17d_23h41m07s.nml"_s,
                                              {add_audio(u"Album/Track.mp3"_s)});
        QList<RecordedLink> record;
        for (const auto& [at, track] : links) {
            EXPECT_TRUE(QFile::link(path_of(track), path_of(at)));
            record.append({path_of(u"Album"_s), QFileInfo(at).fileName(), path_of(track)});
        }
        const QString mockup = nml::mockup_path_for(history);
        test::write_file(mockup, "<NML></NML>");
        write_record(nml::record_path(mockup), record);
        return history;
    }
};

TEST_F(SymlinkSweep, finds_the_recorded_links_and_removes_only_links)
{
    const QString history = recorded({{u"Album/fake 1.mp3"_s, u"Album/Track.mp3"_s},
                                      {u"Album/fake 2.mp3"_s, u"Album/Track.mp3"_s}});
    ASSERT_TRUE(QFile::link(path_of(u"Album/Track.mp3"_s), path_of(u"Album/the DJ's alias.mp3"_s)));
    const QStringList found = find_all_symlinks_in_nml_dirs(history);
    EXPECT_THAT(found, UnorderedElementsAre(path_of(u"Album/fake 1.mp3"_s),
                                            path_of(u"Album/fake 2.mp3"_s)));

    // A link replaced by a file between the search and the removal is kept.
    const QString replaced = path_of(u"Album/fake 1.mp3"_s);
    ASSERT_TRUE(QFile::remove(replaced));
    test::write_file(replaced, "a real file now");
    EXPECT_EQ(remove_symlinks(found + QStringList{path_of(u"Album/never there.mp3"_s)}), 1);
    QFile kept(replaced);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "a real file now");
    EXPECT_FALSE(QFileInfo::exists(path_of(u"Album/fake 2.mp3"_s)));
    EXPECT_TRUE(QFileInfo(path_of(u"Album/the DJ's alias.mp3"_s)).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(path_of(u"Album/Track.mp3"_s)));
    EXPECT_EQ(remove_symlinks(found), 0);
}

}  // namespace
}  // namespace km::jobs
