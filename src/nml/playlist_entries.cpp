#include "nml/playlist_entries.h"

#include "base/code_points.h"
#include "base/error.h"
#include "nml/packed_dates.h"
#include "nml/playlists_section.h"
#include "nml/utf8_text.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace km::nml {

namespace {

// Used when a playlist gives no durations to average: a typical track of three and a half
// minutes.
constexpr qint64 DEFAULT_DURATION_SECONDS = 210;

// The entries of a section, each from "<ENTRY><PRIMARYKEY" to its own "</ENTRY>", as the
// shortest-match pattern "<ENTRY><PRIMARYKEY.*?</ENTRY>" finds them, in linear time. Any
// primary key type counts here.
QList<TextRange> find_entries(QByteArrayView section)
{
    constexpr QByteArrayView entry_start = "<ENTRY><PRIMARYKEY";
    constexpr QByteArrayView entry_end = "</ENTRY>";
    QList<TextRange> entries;
    qsizetype from = 0;
    while (true) {
        const qsizetype start = find_bytes(section, entry_start, from);
        if (start < 0) {
            break;
        }
        const qsizetype end = find_bytes(section, entry_end, start + entry_start.size());
        if (end < 0) {
            break;  // no later start can find an end either
        }
        entries.append({start, end + entry_end.size()});
        from = end + entry_end.size();
    }
    return entries;
}

// The first `NAME="digits"` of a text, as its digits.
std::optional<QByteArrayView> first_number(QByteArrayView text, QByteArrayView name_and_quote)
{
    std::optional<QByteArrayView> first;
    for_each_number(text, name_and_quote, false, [&](qsizetype start, qsizetype end) {
        if (!first) {
            first = text.sliced(start, end - start);
        }
    });
    return first;
}

// The last `NAME="digits"` of a text, as its digits.
std::optional<QByteArrayView> last_number(QByteArrayView text, QByteArrayView name_and_quote)
{
    std::optional<QByteArrayView> last;
    for_each_number(text, name_and_quote, false, [&](qsizetype start, qsizetype end) {
        last = text.sliced(start, end - start);
    });
    return last;
}

qint64 deck_of(QByteArrayView entry)
{
    const std::optional<QByteArrayView> digits = first_number(entry, "DECK=\"");
    if (!digits) {
        throw Error(QCoreApplication::translate(
            "km::nml",
            "the playlist's last entry has no deck, so no entries can be added after it."));
    }
    // The deck is used in sums; a value of more than 9 digits can only come from a damaged file.
    const std::optional<qint64> value = utf8_digits_value(*digits);
    if (!value || *value > 999'999'999) {
        throw Error(
            QCoreApplication::translate(
                "km::nml",
                "the playlist's last entry has a deck number too large to be real: DECK=\"%1\"")
                .arg(left_code_points(QString::fromUtf8(*digits), 40)));
    }
    return *value;
}

void append_made_up_entry(QByteArray& text, const QString& key, qint64 deck, qint64 average,
                          QByteArrayView date, int time)
{
    text += "<ENTRY><PRIMARYKEY TYPE=\"TRACK\" KEY=\"";
    text += key.toUtf8();
    text += "\"></PRIMARYKEY>\n<EXTENDEDDATA DECK=\"";
    text += QByteArray::number(deck);
    text += "\" DURATION=\"";
    text += QByteArray::number(average);
    text += ".0\" EXTENDEDTYPE=\"HistoryData\" PLAYEDPUBLIC=\"1\" STARTDATE=\"";
    text += date;
    text += "\" STARTTIME=\"";
    text += QByteArray::number(time);
    text += "\"></EXTENDEDDATA>\n</ENTRY>\n";
}

QByteArray made_up_entries(QByteArrayView section, const QList<TextRange>& entries,
                           const QList<ExtraEntry>& extras)
{
    const QList<int> starts = start_times_in(section);
    const QList<double> durations = durations_in(section);
    const qint64 average =
        durations.isEmpty() ? DEFAULT_DURATION_SECONDS : whole_average(durations);
    int time = starts.isEmpty() ? 0 : starts.last();
    qint64 deck = 0;
    if (!entries.isEmpty()) {
        const TextRange last = entries.last();
        deck = deck_of(section.sliced(last.start, last.end - last.start));
    }
    // The made-up entries follow the last entry, so they start on its day and move on a day
    // at each midnight they pass.
    const QByteArrayView date = last_number(section, "STARTDATE=\"").value_or("0");
    qint64 days = 0;
    QByteArray date_text = date.toByteArray();

    QByteArray text;
    for (const ExtraEntry& extra : extras) {
        const qint64 next = qint64(time) + average;
        if (next >= 86400) {
            days += days_of(next);
            date_text = shift_packed_date(date, days);
        }
        time = seconds_of_day(next);
        // Arithmetic, not a bit flip: after deck 2 the made-up decks go -1, 2, -1, ...
        deck = extra.deck ? *extra.deck : 1 - deck;
        append_made_up_entry(text, extra.key, deck, average, date_text, time);
    }
    return text;
}

// Appends the section with the digits of every ENTRIES attribute of a PLAYLIST start tag
// replaced by the count, as the pattern `(<PLAYLIST[^>]+ENTRIES=")(\d+)(")` finds them.
void write_with_entry_counts(QByteArrayView section, qsizetype count, const ByteSink& out)
{
    constexpr QByteArrayView tag = "<PLAYLIST";
    constexpr QByteArrayView attribute = "ENTRIES=\"";
    const QByteArray written = QByteArray::number(count);
    qsizetype copied = 0;
    for (qsizetype at = find_bytes(section, tag); at >= 0;) {
        // The greedy [^>]+ takes the last ENTRIES="digits" before the tag's first ">".
        const qsizetype earliest = at + tag.size() + 1;
        qsizetype tag_end = section.indexOf('>', at + tag.size());
        tag_end = tag_end < 0 ? section.size() : tag_end;
        qsizetype match = -1;
        qsizetype digits_end = -1;
        for (qsizetype k = section.lastIndexOf(attribute, tag_end - 1); k >= earliest;
             k = section.lastIndexOf(attribute, k - 1)) {
            const qsizetype digits = k + attribute.size();
            const qsizetype end = digit_run_end(section, digits);
            if (end > digits && end < section.size() && section[end] == '"') {
                match = digits;
                digits_end = end;
                break;
            }
        }
        if (match < 0) {
            // Every later tag before this ">" sees a part of the same stretch: none matches.
            at = find_bytes(section, tag, std::max(tag_end, at + 1));
            continue;
        }
        out(section.sliced(copied, match - copied));
        out(written);
        copied = digits_end;
        at = find_bytes(section, tag, digits_end + 1);
    }
    out(section.sliced(copied));
}

}  // namespace

std::optional<QString> extension_problem(QByteArrayView content)
{
    const std::optional<TextRange> found = find_playlists_section(content);
    if (!found) {
        return std::nullopt;
    }
    const QByteArrayView section = content.sliced(found->start, found->end - found->start);
    try {
        made_up_entries(section, find_entries(section), {});
    } catch (const Error& error) {
        return error_text(error);
    }
    return std::nullopt;
}

void write_playlist_entries(QByteArrayView content, int requested,
                            const QList<ExtraEntry>& extra_keys_and_decks, const ByteSink& out)
{
    const qsizetype n = std::max(requested, 0);
    const std::optional<TextRange> found = find_playlists_section(content);
    if (!found) {
        out(content);
        return;
    }
    const QByteArrayView section = content.sliced(found->start, found->end - found->start);
    const QList<TextRange> entries = find_entries(section);
    const qsizetype actual = entries.size();

    QByteArray new_section;
    bool changed = true;
    if (actual > n) {
        // Whatever lay between the removed entries goes with them.
        const qsizetype cut_from = entries[n].start;
        const qsizetype cut_to = entries.last().end;
        new_section.reserve(section.size() - (cut_to - cut_from));
        new_section += section.first(cut_from);
        new_section += section.sliced(cut_to);
    } else if (!extra_keys_and_decks.isEmpty()) {
        const QByteArray appended = made_up_entries(section, entries, extra_keys_and_decks);
        const qsizetype close = section.indexOf("</PLAYLIST>");
        if (close >= 0) {
            new_section.reserve(section.size() + appended.size());
            new_section += section.first(close);
            new_section += appended;
            new_section += section.sliced(close);
        } else {
            changed = false;
        }
    } else {
        changed = false;
    }
    const QByteArrayView changed_section = changed ? QByteArrayView(new_section) : section;

    const qsizetype count = extra_keys_and_decks.isEmpty() ? std::min(n, actual) : n;
    out(content.first(found->start));
    write_with_entry_counts(changed_section, count, out);
    out(content.sliced(found->end));
}

QByteArray _set_playlist_entries(QByteArrayView content, int n,
                                 const QList<ExtraEntry>& extra_keys_and_decks)
{
    QByteArray result;
    result.reserve(content.size() + 64);
    write_playlist_entries(content, n, extra_keys_and_decks,
                           [&result](QByteArrayView piece) { result.append(piece); });
    return result;
}

QString _set_playlist_entries(const QString& content, int n,
                              const QList<ExtraEntry>& extra_keys_and_decks)
{
    return QString::fromUtf8(
        _set_playlist_entries(QByteArrayView(content.toUtf8()), n, extra_keys_and_decks));
}

}  // namespace km::nml
