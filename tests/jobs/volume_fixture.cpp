#include "volume_fixture.h"

#include "support/test_environment.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace km::test {

VolumeFixture::VolumeFixture()
    : m_volume(u"Music SSD "_s + QUuid::createUuid().toString(QUuid::Id128).left(8))
{
    QDir().mkpath(volume_path());
}

VolumeFixture::~VolumeFixture()
{
    // Folders made read-only by a test must become writable again to be removed.
    QDir(volume_path()).removeRecursively();
}

QString VolumeFixture::volume_path() const
{
    return volume_dir() + u'/' + m_volume;
}

QString VolumeFixture::path_of(const QString& relative_path) const
{
    return volume_path() + u'/' + relative_path;
}

QString VolumeFixture::key_of(const QString& relative_path) const
{
    QString escaped = relative_path;
    escaped.replace(u'&', u"&amp;"_s).replace(u'"', u"&quot;"_s).replace(u'\'', u"&#39;"_s);
    return m_volume + u"/:"_s + escaped.replace(u'/', u"/:"_s);
}

QString VolumeFixture::add_audio(const QString& relative_path)
{
    write_file(path_of(relative_path), "ID3 audio");
    return key_of(relative_path);
}

QString VolumeFixture::write_history(const QString& file_name, const QStringList& keys)
{
    const QString path = m_history.filePath(file_name);
    write_file(path, history_with_keys(keys).toUtf8());
    return path;
}

QString VolumeFixture::history_of(int count, const QString& file_name)
{
    QStringList keys;
    for (int i = 0; i < count; ++i) {
        keys.append(add_audio(u"Crate/Nobody %1 - Nothing.mp3"_s.arg(i)));
    }
    return write_history(file_name, keys);
}

QSet<QString> VolumeFixture::links_on_volume() const
{
    QSet<QString> links;
    QDirIterator it(volume_path(),
                    QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).isSymLink()) {
            links.insert(path);
        }
    }
    return links;
}

LogFn VolumeFixture::log()
{
    return [this](const QString& text, LogTag tag) { logged.append({text, tag}); };
}

QStringList VolumeFixture::logged_texts() const
{
    QStringList texts;
    for (const LogLine& line : logged) {
        texts.append(line.text);
    }
    return texts;
}

QString history_with_keys(const QStringList& keys)
{
    QString text =
        u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"
        u"<NML VERSION=\"19\"><HEAD COMPANY=\"www.native-instruments.com\" "
        u"PROGRAM=\"Traktor\"></HEAD>\n<MUSICFOLDERS></MUSICFOLDERS>\n"_s;
    QStringList distinct;
    for (const QString& key : keys) {
        if (!distinct.contains(key)) {
            distinct.append(key);
        }
    }
    text += u"<COLLECTION ENTRIES=\"%1\">"_s.arg(distinct.size());
    for (const QString& key : distinct) {
        const qsizetype file_start = key.lastIndexOf(u"/:"_s) + 2;
        const qsizetype volume_end = key.indexOf(u"/:"_s);
        text += u"<ENTRY TITLE=\"t\" ARTIST=\"a\"><LOCATION DIR=\""_s +
                key.mid(volume_end, file_start - volume_end) + u"\" FILE=\""_s +
                key.mid(file_start) + u"\" VOLUME=\""_s + key.left(volume_end) +
                u"\"></LOCATION>\n<INFO KEY=\"8m\"></INFO>\n</ENTRY>\n"_s;
    }
    text +=
        u"</COLLECTION>\n<SETS ENTRIES=\"0\"></SETS>\n<PLAYLISTS><NODE TYPE=\"FOLDER\" "
        u"NAME=\"$ROOT\"><SUBNODES COUNT=\"1\"><NODE TYPE=\"PLAYLIST\" NAME=\"HISTORY\">"
        u"<PLAYLIST ENTRIES=\"%1\" TYPE=\"PROTOCOL\" UUID=\"bff6a5d179fb4a07b019f761313edf6a\">"_s
            .arg(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // A long set goes on past midnight, on the next day.
        const qint64 start = 79200 + 200 * i;
        text +=
            u"<ENTRY><PRIMARYKEY TYPE=\"TRACK\" KEY=\"%1\"></PRIMARYKEY>\n"
            u"<EXTENDEDDATA DECK=\"%2\" DURATION=\"200.5\" EXTENDEDTYPE=\"HistoryData\" "
            u"PLAYEDPUBLIC=\"1\" STARTDATE=\"%3\" STARTTIME=\"%4\"></EXTENDEDDATA>\n"
            u"</ENTRY>\n"_s.arg(keys[i], QString::number(i % 2),
                                QString::number(132645137 + start / 86400),
                                QString::number(start % 86400));
    }
    text += u"</PLAYLIST>\n</NODE>\n</SUBNODES>\n</NODE>\n</PLAYLISTS>\n</NML>\n"_s;
    return text;
}

QString cut_short_history(const QStringList& keys, qsizetype chars_short)
{
    const QString whole = history_with_keys(keys);
    return whole.first(whole.indexOf(u"</PLAYLIST>"_s) - chars_short);
}

QString two_playlist_history(const QStringList& first, const QStringList& second)
{
    const QString one = history_with_keys(first);
    const QString two = history_with_keys(second);
    // The second history's playlist node, put beside the first one's.
    const qsizetype node = two.indexOf(u"<NODE TYPE=\"PLAYLIST\""_s);
    const qsizetype node_end = two.indexOf(u"</NODE>"_s, node) + 7;
    const qsizetype insert_at = one.indexOf(u"</SUBNODES>"_s);
    return one.first(insert_at) + two.sliced(node, node_end - node) + u'\n' + one.sliced(insert_at);
}

}  // namespace km::test
