// The length rewrite: whatever the text, only the playlists section changes, every entry
// count there says the count asked for, cutting keeps the first entries as they were; and a
// whole, well-formed history comes back well-formed, holding exactly that many entries.

#include "base/error.h"
#include "base/text_rules.h"
#include "nml/history_check.h"
#include "nml/history_tracks.h"
#include "nml/playlist_entries.h"
#include "nml/xml_escape.h"
#include "support/fuzz_check.h"
#include "support/fuzz_text.h"
#include "support/xml_checks.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QRegularExpression>

#include <cstdint>
#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace km;

// The rules written plainly, as patterns.

std::optional<std::pair<qsizetype, qsizetype>> section_of(const QString& text)
{
    static const QRegularExpression section = unicode_regex(
        uR"~(<PLAYLISTS>.*</PLAYLISTS>)~"_s, QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = section.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return std::pair{match.capturedStart(), match.capturedEnd()};
}

QStringList entries_of(const QString& section)
{
    static const QRegularExpression entry = unicode_regex(
        uR"~(<ENTRY><PRIMARYKEY.*?</ENTRY>)~"_s, QRegularExpression::DotMatchesEverythingOption);
    QStringList entries;
    for (auto it = entry.globalMatch(section); it.hasNext();) {
        entries.append(it.next().captured());
    }
    return entries;
}

// The text with the digits of every entry count attribute taken out.
QString without_counts(const QString& text)
{
    static const QRegularExpression count =
        unicode_regex(uR"~((<PLAYLIST[^>]+ENTRIES=")\d+("))~"_s);
    return QString(text).replace(count, u"\\1\\2"_s);
}

QStringList entry_counts_of(const QString& section)
{
    static const QRegularExpression count =
        unicode_regex(uR"~((<PLAYLIST[^>]+ENTRIES=")(\d+)("))~"_s);
    QStringList counts;
    for (auto it = count.globalMatch(section); it.hasNext();) {
        counts.append(it.next().captured(2));
    }
    return counts;
}

// The extra entries as the mockup writer makes them: a track's folder and a new file name.
// Whether each has a deck, and which, is drawn from `choices`.
QList<nml::ExtraEntry> extras_for(const QString& content, int count, std::mt19937_64& choices)
{
    const QList<nml::TrackRecord> tracks = nml::get_history_tracks(content, 50);
    QList<nml::ExtraEntry> extras;
    for (int i = 0; i < count; ++i) {
        const QString key =
            tracks.isEmpty() ? u"Music SSD/:Sets/:x.mp3"_s : tracks[i % tracks.size()].key;
        const qsizetype separator = key.lastIndexOf(u"/:"_s);
        const QString folder = separator < 0 ? QString() : key.first(separator + 2);
        // No deck, as the writer passes, or a small one, or any number at all.
        const std::uint64_t kind = choices() % 4;
        std::optional<int> deck;
        if (kind == 0) {
            deck = int(choices() % 9) - 3;
        } else if (kind == 1) {
            deck = int(std::uint32_t(choices()));
        }
        extras.append({folder + nml::xml_escape(u"Fake & \"Co\" %1 - Ti'tle.mp3"_s.arg(i)), deck});
    }
    return extras;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    // Mostly as the mockup writer asks: one extra entry for each track beyond those found.
    const int asked = input.ConsumeIntegralInRange<int>(0, 3);
    const int chosen =
        asked == 0 ? input.ConsumeIntegral<int>() : input.ConsumeIntegralInRange<int>(-2, 64);
    const int extra_count = input.ConsumeIntegralInRange<int>(0, 12);
    std::mt19937_64 choices(input.ConsumeIntegral<std::uint64_t>());
    const std::optional<QString> content =
        fuzz::history_text(input.ConsumeRemainingBytesAsString());
    if (!content) {
        return 0;
    }
    const QList<nml::ExtraEntry> extras = extras_for(*content, extra_count, choices);

    const auto range = section_of(*content);
    const QString section =
        range ? content->sliced(range->first, range->second - range->first) : QString();
    const QStringList entries = entries_of(section);
    const qsizetype actual = entries.size();
    const int n = asked == 1 ? int(actual + extras.size()) : chosen;
    const qsizetype wanted = std::max(n, 0);
    const bool appends = !extras.isEmpty() && actual <= wanted;

    QString result;
    try {
        result = nml::_set_playlist_entries(*content, n, extras);
    } catch (const Error&) {
        // Only values read for the made-up entries can fail to be read.
        FUZZ_CHECK(range && appends);
        return 0;
    }
    if (!range) {
        FUZZ_CHECK(result == *content);
        return 0;
    }

    const QString before = content->first(range->first);
    const QString after = content->sliced(range->second);
    FUZZ_CHECK(result.startsWith(before) && result.endsWith(after) &&
               result.size() >= before.size() + after.size());
    const QString new_section =
        result.sliced(before.size(), result.size() - before.size() - after.size());

    const qsizetype count = extras.isEmpty() ? std::min(wanted, actual) : wanted;
    for (const QString& written : entry_counts_of(new_section)) {
        FUZZ_CHECK_SAYING(written == QString::number(count), written);
    }
    const QStringList new_entries = entries_of(new_section);
    if (!appends) {
        // The first entries stay as they were, but for counts that stand inside one.
        const qsizetype kept = std::min(wanted, actual);
        FUZZ_CHECK(new_entries.size() >= kept);
        for (qsizetype i = 0; i < kept; ++i) {
            FUZZ_CHECK(without_counts(new_entries[i]) == without_counts(entries[i]));
        }
    }

    // A whole history as Traktor writes it must stay one.
    if (!nml::history_problem(*content) && fuzz::is_plain_xml(*content)) {
        FUZZ_CHECK(fuzz::is_well_formed(result));
        if (!appends || (section.contains(u"</PLAYLIST>"_s) && actual + extras.size() == wanted)) {
            FUZZ_CHECK_SAYING(new_entries.size() == count,
                              u"%1 entries, count %2"_s.arg(new_entries.size()).arg(count));
        }
    }
    return 0;
}
