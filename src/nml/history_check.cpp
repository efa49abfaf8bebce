/*
 * Decides whether a history playlist's text is whole by counting literal byte sequences, without
 * building an XML tree. The checks run in order: entries present, a single playlist, closing tags
 * after the last entry, then a key for every entry. The first check that fails supplies the
 * message, and the spans left in `keys` can be relied on only when no problem is returned.
 */
#include "nml/history_check.h"

#include "nml/history_tracks.h"
#include "nml/playlists_section.h"
#include "nml/utf8_text.h"

#include <QCoreApplication>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace km::nml {

namespace {

constexpr QByteArrayView ENTRY_START = "<ENTRY><PRIMARYKEY";

qsizetype occurrences(QByteArrayView text, QByteArrayView what)
{
    qsizetype count = 0;
    for (qsizetype at = find_bytes(text, what); at >= 0;
         at = find_bytes(text, what, at + what.size())) {
        ++count;
    }
    return count;
}

// True when the last entry is closed, and after it its playlist and the playlists section.
bool closes_after_last_entry(QByteArrayView content)
{
    // Needs a text with at least one entry, which history_problem makes sure of first. Each search
    // starts where the previous one matched, so closing tags that stand before the last entry do
    // not count.
    const qsizetype last_entry = content.lastIndexOf(ENTRY_START);
    const qsizetype entry_end = find_bytes(content, "</ENTRY>", last_entry);
    if (entry_end < 0) {
        return false;
    }
    const qsizetype playlist_end = find_bytes(content, "</PLAYLIST>", entry_end);
    return playlist_end >= 0 && find_bytes(content, "</PLAYLISTS>", playlist_end) >= 0;
}

}  // namespace

std::optional<QString> history_problem(QByteArrayView content)
{
    QList<KeySpan> keys;
    return history_problem(content, keys);
}

std::optional<QString> history_problem(QByteArrayView content, QList<KeySpan>& keys)
{
    keys.clear();
    const qsizetype entries = occurrences(content, ENTRY_START);
    if (entries == 0) {
        return std::nullopt;
    }
    const std::optional<TextRange> found = find_playlists_section(content);
    if (found) {
        const QByteArrayView section = content.sliced(found->start, found->end - found->start);
        // Two spellings are counted because a bare "<PLAYLIST" would also match "<PLAYLISTS".
        const qsizetype playlists =
            occurrences(section, "<PLAYLIST ") + occurrences(section, "<PLAYLIST>");
        // Tested before the closing tags, so a collection that is also cut short is reported as
        // several playlists.
        if (playlists > 1) {
            return QCoreApplication::translate(
                       "km::nml",
                       "holds %1 playlists, not a single history. Choose one history playlist "
                       "from Traktor's History folder.")
                .arg(playlists);
        }
    }
    if (!found || !closes_after_last_entry(content)) {
        return QCoreApplication::translate(
            "km::nml",
            "is cut short: it ends before its playlist is closed, so it is not a whole "
            "history. Was it copied while Traktor was still writing it?");
    }
    keys = track_key_spans(content, std::numeric_limits<qsizetype>::max());
    const qsizetype tracks = keys.size();
    const QByteArrayView section = content.sliced(found->start, found->end - found->start);
    // An entry without a non-empty KEY is counted but yields no span, so 3 entries with 2 keys are
    // refused. The second count refuses a text with entries outside the playlists section.
    if (tracks != entries || occurrences(section, ENTRY_START) != entries) {
        return QCoreApplication::translate(
            "km::nml",
            "has playlist entries that name no track file, so it cannot be made into a "
            "mockup.");
    }
    return std::nullopt;
}

std::optional<QString> history_problem(const QString& content)
{
    return history_problem(QByteArrayView(content.toUtf8()));
}

}  // namespace km::nml
