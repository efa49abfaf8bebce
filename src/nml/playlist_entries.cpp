#include "nml/playlist_entries.h"

#include "base/code_points.h"
#include "base/error.h"
#include "base/text_rules.h"
#include "nml/playlists_section.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace km::nml {

namespace {

// Used when a playlist gives no durations to average: a typical track of three and a half
// minutes.
constexpr qint64 DEFAULT_DURATION_SECONDS = 210;

// The entries of a section, each from "<ENTRY><PRIMARYKEY" to its own "</ENTRY>", as the
// shortest-match pattern "<ENTRY><PRIMARYKEY.*?</ENTRY>" finds them, in linear time. Any
// primary key type counts here.
QList<TextRange> find_entries(QStringView section)
{
    constexpr QStringView entry_start = u"<ENTRY><PRIMARYKEY";
    constexpr QStringView entry_end = u"</ENTRY>";
    QList<TextRange> entries;
    qsizetype from = 0;
    while (true) {
        const qsizetype start = section.indexOf(entry_start, from);
        if (start < 0) {
            break;
        }
        const qsizetype end = section.indexOf(entry_end, start + entry_start.size());
        if (end < 0) {
            break;  // no later start can find an end either
        }
        entries.append({start, end + entry_end.size()});
        from = end + entry_end.size();
    }
    return entries;
}

qint64 deck_of(QStringView entry)
{
    static const QRegularExpression deck = unicode_regex(uR"~(DECK="(\d+)")~"_s);
    const QRegularExpressionMatch match = match_view(deck, entry);
    if (!match.hasMatch()) {
        throw Error(u"the playlist's last entry has no deck, so no entries can be added after it."_s);
    }
    // The deck is used in sums; a value of more than 9 digits can only come from a damaged file.
    const std::optional<qint64> value = digits_value(match.capturedView(1));
    if (!value || *value > 999'999'999) {
        throw Error(u"the playlist's last entry has a deck number too large to be real: DECK=\"%1\""_s
                        .arg(left_code_points(match.capturedView(1), 40)));
    }
    return *value;
}

// One pass of arg() with texts only, so a "%2" inside a key is never substituted again.
QString made_up_entry(const QString& key, qint64 deck, qint64 average, const QString& date,
                      int time)
{
    static const QString entry = uR"~(<ENTRY><PRIMARYKEY TYPE="TRACK" KEY="%1"></PRIMARYKEY>
<EXTENDEDDATA DECK="%2" DURATION="%3.0" EXTENDEDTYPE="HistoryData" PLAYEDPUBLIC="1" STARTDATE="%4" STARTTIME="%5"></EXTENDEDDATA>
</ENTRY>
)~"_s;
    return entry.arg(key, QString::number(deck), QString::number(average), date,
                     QString::number(time));
}

QString made_up_entries(QStringView section, const QList<TextRange>& entries,
                        const QList<ExtraEntry>& extras)
{
    static const QRegularExpression start_date = unicode_regex(uR"~(STARTDATE="(\d+)")~"_s);

    const QList<int> starts = start_times_in(section);
    const QList<double> durations = durations_in(section);
    const qint64 average = durations.isEmpty() ? DEFAULT_DURATION_SECONDS : whole_average(durations);
    int time = starts.isEmpty() ? 0 : starts.last();
    qint64 deck = 0;
    if (!entries.isEmpty()) {
        const TextRange last = entries.last();
        deck = deck_of(section.sliced(last.start, last.end - last.start));
    }
    const QRegularExpressionMatch date_match = match_view(start_date, section);
    const QString date = date_match.hasMatch() ? date_match.captured(1) : u"0"_s;

    QString text;
    for (const ExtraEntry& extra : extras) {
        time = seconds_of_day(time + average);
        // Arithmetic, not a bit flip: after deck 2 the made-up decks go -1, 2, -1, ...
        deck = extra.deck ? *extra.deck : 1 - deck;
        text += made_up_entry(extra.key, deck, average, date, time);
    }
    return text;
}

// Appends the section with the digits of every ENTRIES attribute of a PLAYLIST start tag
// replaced by the count.
void append_with_entry_counts(QString& out, const QString& section, qsizetype count)
{
    static const QRegularExpression entry_count =
        unicode_regex(uR"~((<PLAYLIST[^>]+ENTRIES=")(\d+)("))~"_s);
    const QString written = QString::number(count);
    qsizetype copied = 0;
    for (auto it = entry_count.globalMatch(section); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(section).sliced(copied, match.capturedStart(2) - copied);
        out += written;
        copied = match.capturedEnd(2);
    }
    out += QStringView(section).sliced(copied);
}

}  // namespace

QString _set_playlist_entries(const QString& content, int requested,
                              const QList<ExtraEntry>& extra_keys_and_decks)
{
    const qsizetype n = std::max(requested, 0);
    const std::optional<TextRange> found = find_playlists_section(content);
    if (!found) {
        return content;
    }
    // Histories run to tens of megabytes: the text is copied as few times as possible.
    const QStringView section = QStringView(content).sliced(found->start, found->end - found->start);
    const QList<TextRange> entries = find_entries(section);
    const qsizetype actual = entries.size();

    QString new_section;
    if (actual > n) {
        // Whatever lay between the removed entries goes with them.
        const qsizetype cut_from = entries[n].start;
        const qsizetype cut_to = entries.last().end;
        new_section.reserve(section.size() - (cut_to - cut_from));
        new_section += section.first(cut_from);
        new_section += section.sliced(cut_to);
    } else if (!extra_keys_and_decks.isEmpty()) {
        const QString appended = made_up_entries(section, entries, extra_keys_and_decks);
        const qsizetype close = section.indexOf(u"</PLAYLIST>");
        if (close >= 0) {
            new_section.reserve(section.size() + appended.size());
            new_section += section.first(close);
            new_section += appended;
            new_section += section.sliced(close);
        } else {
            new_section = section.toString();
        }
    } else {
        new_section = section.toString();
    }

    const qsizetype count = extra_keys_and_decks.isEmpty() ? std::min(n, actual) : n;
    QString result;
    result.reserve(found->start + new_section.size() + (content.size() - found->end) + 64);
    result += QStringView(content).first(found->start);
    append_with_entry_counts(result, new_section, count);
    result += QStringView(content).sliced(found->end);
    return result;
}

}  // namespace km::nml
