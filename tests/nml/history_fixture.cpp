/*
 * Builds the text of a small history playlist from a list of entries and cuts the playlists
 * section back out of such a text. Each entry is written twice, as a collection entry holding its
 * file name and as a playlist entry holding its full key, and both counts come from the size of
 * the list.
 */
#include "history_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace km::test {

QString history_text(const QList<Entry>& entries)
{
    QString text =
        u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"
        u"<NML VERSION=\"19\"><HEAD COMPANY=\"www.native-instruments.com\" "
        u"PROGRAM=\"Traktor\"></HEAD>\n<MUSICFOLDERS></MUSICFOLDERS>\n"_s;
    text += u"<COLLECTION ENTRIES=\"%1\">"_s.arg(entries.size());
    for (const Entry& entry : entries) {
        // The file name is what follows the last "/:". Keys need that separator: without it last
        // is -1 and mid(1) drops the first character.
        const qsizetype last = entry.key.lastIndexOf(u"/:"_s);
        const QString file = entry.key.mid(last + 2);
        text += u"<ENTRY TITLE=\"t\" ARTIST=\"a\"><LOCATION DIR=\"/:Music/:\" FILE=\""_s + file +
                u"\" VOLUME=\"Music SSD\" VOLUMEID=\"Music SSD\"></LOCATION>\n"
                u"<INFO BITRATE=\"320000\" KEY=\"8m\"></INFO>\n</ENTRY>\n"_s;
    }
    text += u"</COLLECTION>\n<SETS ENTRIES=\"0\"></SETS>\n"_s;
    text +=
        u"<PLAYLISTS><NODE TYPE=\"FOLDER\" NAME=\"$ROOT\"><SUBNODES COUNT=\"1\">"
        u"<NODE TYPE=\"PLAYLIST\" NAME=\"HISTORY\"><PLAYLIST ENTRIES=\"%1\" "
        u"TYPE=\"PROTOCOL\" UUID=\"bff6a5d179fb4a07b019f761313edf6a\">"_s.arg(entries.size());
    for (const Entry& entry : entries) {
        // Values go in as given, without escaping, so a caller writes "&amp;" itself and can also
        // plant a value that is no number.
        text += u"<ENTRY><PRIMARYKEY TYPE=\"TRACK\" KEY=\""_s + entry.key +
                u"\"></PRIMARYKEY>\n<EXTENDEDDATA DECK=\""_s + entry.deck + u"\" DURATION=\""_s +
                entry.duration +
                u"\" EXTENDEDTYPE=\"HistoryData\" PLAYEDPUBLIC=\"1\" STARTDATE=\""_s +
                entry.start_date + u"\" STARTTIME=\""_s + entry.start_time +
                u"\"></EXTENDEDDATA>\n</ENTRY>\n"_s;
    }
    text += u"</PLAYLIST>\n</NODE>\n</SUBNODES>\n</NODE>\n</PLAYLISTS>\n</NML>\n"_s;
    return text;
}

QString playlists_section_of(const QString& text)
{
    const qsizetype start = text.indexOf(u"<PLAYLISTS>"_s);
    // 12 is the length of "</PLAYLISTS>", which moves the end past the closing tag. The text must
    // hold both tags.
    const qsizetype end = text.lastIndexOf(u"</PLAYLISTS>"_s) + 12;
    return text.mid(start, end - start);
}

}  // namespace km::test
