// The first-occurrence rewrite: on any text, rewriting file names and keys as the mockup
// writer does, and with rewrites of any attribute besides, gives exactly what the rule read
// plainly gives: one rewrite after the other, each replacing the first occurrence left in the
// text as it then stands, or the value at its place in the original text when one is given.
// The places come from the collection's locations, which must name FILE values of their key.

#include "nml/history_tracks.h"
#include "nml/xml_escape.h"
#include "support/attribute_rewrite_text.h"
#include "support/fuzz_check.h"
#include "support/fuzz_text.h"
#include "support/location_offsets.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace km;

// The text with, for each character, where it stood in the original text (-1 for a character
// that a rewrite put in), so that "the value at this place" can be found again after earlier
// rewrites have moved it.
struct TrackedText {
    QString text;
    QList<qsizetype> origin;

    void replace(qsizetype at, qsizetype length, const QString& with)
    {
        text.replace(at, length, with);
        origin.remove(at, length);
        origin.insert(at, with.size(), -1);
    }
};

QString rewrite_plainly(const QString& content, const QList<nml::AttributeRewrite>& rewrites)
{
    TrackedText tracked{content, {}};
    for (qsizetype i = 0; i < content.size(); ++i) {
        tracked.origin.append(i);
    }
    for (const nml::AttributeRewrite& rewrite : rewrites) {
        const QString introducer = rewrite.name + u"=\""_s;
        qsizetype value = -1;
        if (rewrite.at < 0) {
            const qsizetype found = tracked.text.indexOf(introducer + rewrite.old_value + u'"');
            value = found < 0 ? -1 : found + introducer.size();
        } else if (rewrite.at > 0) {
            // The value's opening quote is never rewritten, so it marks the place.
            const qsizetype quote = tracked.origin.indexOf(rewrite.at - 1);
            if (quote >= 0 && tracked.text.first(quote + 1).endsWith(introducer) &&
                QStringView(tracked.text).sliced(quote + 1).startsWith(rewrite.old_value + u'"')) {
                value = quote + 1;
            }
        }
        if (value >= 0) {
            tracked.replace(value, rewrite.old_value.size(), rewrite.new_value);
        }
    }
    return tracked.text;
}

void check_locations(const QString& content, const QHash<QString, QList<qsizetype>>& locations)
{
    for (auto it = locations.cbegin(); it != locations.cend(); ++it) {
        qsizetype previous = -1;
        for (const qsizetype at : it.value()) {
            FUZZ_CHECK(at > previous && at >= 6 && content.sliced(at - 6, 6) == u"FILE=\""_s);
            const qsizetype end = content.indexOf(u'"', at);
            FUZZ_CHECK(end >= 0 && it.key().endsWith(content.sliced(at, end - at)));
            previous = at;
        }
    }
}

// What the mockup writer asks for: each track's FILE at its location when the collection has
// one, else the first FILE of that name, and its KEY.
QList<nml::AttributeRewrite> writer_rewrites(const QString& content,
                                             const QHash<QString, QList<qsizetype>>& locations,
                                             int count)
{
    const QList<nml::TrackRecord> tracks = nml::get_history_tracks(content, count);
    QHash<QString, qsizetype> used;
    QList<nml::AttributeRewrite> rewrites;
    for (qsizetype i = 0; i < tracks.size(); ++i) {
        const nml::TrackRecord& track = tracks[i];
        const QString link = nml::xml_escape(u"Fake & Co %1 - Title.mp3"_s.arg(i));
        const auto places = locations.constFind(track.key);
        if (places == locations.cend()) {
            rewrites.append({u"FILE"_s, track.file_name, link});
        } else if (qsizetype& taken = used[track.key]; taken < places->size()) {
            rewrites.append({u"FILE"_s, track.file_name, link, (*places)[taken++]});
        }
        const qsizetype folder = track.key.lastIndexOf(u"/:"_s);
        rewrites.append(
            {u"KEY"_s, track.key, (folder < 0 ? QString() : track.key.first(folder + 2)) + link});
    }
    return rewrites;
}

// Rewrites of any name, with values taken from the text's own quoted stretches so that they
// meet occurrences, and places just after its quotes.
QList<nml::AttributeRewrite> other_rewrites(const QString& content, int count,
                                            std::mt19937_64& choices)
{
    static const QStringList names = {u"FILE"_s, u"KEY"_s,   u"DIR"_s, u"VOLUME"_s,
                                      u"E"_s,    u"TITLE"_s, QString()};
    const QStringList fields = content.split(u'"');
    QList<qsizetype> after_quotes;
    for (qsizetype i = content.indexOf(u'"'); i >= 0; i = content.indexOf(u'"', i + 1)) {
        after_quotes.append(i + 1);
    }
    const auto pick = [&choices](qsizetype size) {
        return qsizetype(choices() % std::uint64_t(std::max<qsizetype>(size, 1)));
    };
    QList<nml::AttributeRewrite> rewrites;
    for (int i = 0; i < count; ++i) {
        nml::AttributeRewrite rewrite;
        rewrite.name = names[pick(names.size())];
        rewrite.old_value = fields[pick(fields.size())];
        // A value that ends in "NAME=" makes the next quoted stretch an occurrence.
        rewrite.new_value = choices() % 2 ? fields[pick(fields.size())] : rewrite.name + u'=';
        // The first occurrence, the value after one of the quotes, or any place at all.
        const qsizetype where = pick(3);
        if (where == 1) {
            rewrite.at = after_quotes.isEmpty() ? 0 : after_quotes[pick(after_quotes.size())];
        } else if (where == 2) {
            rewrite.at = pick(content.size() + 2);
        }
        rewrites.append(rewrite);
    }
    return rewrites;
}

// The collection's locations as the writer reads them, from the text's UTF-8 bytes, with
// their keys as text and their places as character offsets of the text.
QHash<QString, QList<qsizetype>> locations_in(const QString& content)
{
    const QByteArray bytes = content.toUtf8();
    QList<qsizetype> character_at(bytes.size() + 1, -1);
    qsizetype byte = 0;
    for (qsizetype i = 0; i < content.size();) {
        character_at[byte] = i;
        const qsizetype units = content[i].isHighSurrogate() && i + 1 < content.size() ? 2 : 1;
        byte += QStringView(content).sliced(i, units).toUtf8().size();
        i += units;
    }
    character_at[byte] = content.size();
    QHash<QString, QList<qsizetype>> locations;
    const auto found = nml::location_file_offsets(bytes);
    for (auto it = found.cbegin(); it != found.cend(); ++it) {
        QList<qsizetype>& places = locations[QString::fromUtf8(it.key())];
        for (const qsizetype at : it.value()) {
            FUZZ_CHECK(character_at[at] >= 0);
            places.append(character_at[at]);
        }
    }
    return locations;
}

qsizetype first_difference(const QString& a, const QString& b)
{
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) {
        ++i;
    }
    return i;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const int track_count = input.ConsumeIntegralInRange<int>(0, 40);
    const int other_count = input.ConsumeIntegralInRange<int>(0, 8);
    std::mt19937_64 choices(input.ConsumeIntegral<std::uint64_t>());
    const std::optional<QString> content =
        fuzz::history_text(input.ConsumeRemainingBytesAsString());
    if (!content) {
        return 0;
    }
    const QHash<QString, QList<qsizetype>> locations = locations_in(*content);
    check_locations(*content, locations);

    const QList<nml::AttributeRewrite> writer = writer_rewrites(*content, locations, track_count);
    const QList<nml::AttributeRewrite> others = other_rewrites(*content, other_count, choices);
    // The others go in at a chosen place, so that they meet values the writer's have made.
    const qsizetype mixed_at = qsizetype(choices() % std::uint64_t(writer.size() + 1));
    const QList<nml::AttributeRewrite> rewrites =
        writer.first(mixed_at) + others + writer.sliced(mixed_at);

    const QString result = nml::rewrite_first_occurrences(*content, rewrites);
    const QString expected = rewrite_plainly(*content, rewrites);
    FUZZ_CHECK_SAYING(result == expected,
                      u"differs from character %1 on"_s.arg(first_difference(result, expected)));
    return 0;
}
