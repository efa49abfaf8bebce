// AI answer repair: for any fake and real names, doubled names keep a tail of their pieces,
// the artist repair gives one name per position both lists have and changes only artists it
// finds too close, keeping each title; the closeness test is symmetric and the artist
// alteration always changes a non-blank artist into valid text.

#include "base/text_rules.h"
#include "names/ai_repair.h"
#include "support/fuzz_check.h"
#include "support/fuzz_text.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace km;

const QString SEPARATOR = u" - "_s;

// No lone surrogate: every high one followed by a low one, and no low one alone.
bool is_valid_text(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        } else if (text[i].isSurrogate()) {
            return false;
        }
    }
    return true;
}

void check_split_keep_second(const QString& name)
{
    const QString kept = names::split_keep_second(name);
    const qsizetype pieces = name.split(SEPARATOR).size();
    if (pieces < 4) {
        FUZZ_CHECK(kept == name);
        return;
    }
    FUZZ_CHECK_SAYING(name.endsWith(kept) && kept.split(SEPARATOR).size() == pieces - pieces / 2,
                      fuzz::shown(name));
}

void check_smart_fix(const QString& artist)
{
    const QString fixed = names::smart_fix(artist);
    FUZZ_CHECK_SAYING(is_valid_text(fixed), fuzz::shown(artist));
    if (split_words(artist).isEmpty()) {
        FUZZ_CHECK_SAYING(fixed.isEmpty(), fuzz::shown(artist));
    } else {
        FUZZ_CHECK_SAYING(fixed != artist.trimmed(), fuzz::shown(artist));
    }
}

void check_repair(const QStringList& fake_names, const QStringList& real_names)
{
    const QStringList fixed = names::fix_unchanged_artists(fake_names, real_names);
    FUZZ_CHECK(fixed.size() == std::min(fake_names.size(), real_names.size()));
    for (qsizetype i = 0; i < fixed.size(); ++i) {
        const QString& fake = fake_names[i];
        const qsizetype fake_split = fake.indexOf(SEPARATOR);
        const qsizetype real_split = real_names[i].indexOf(SEPARATOR);
        if (fake_split < 0 || real_split < 0 ||
            !names::too_sim(fake.first(fake_split), real_names[i].first(real_split))) {
            FUZZ_CHECK_SAYING(fixed[i] == fake, fuzz::shown(fake));
            continue;
        }
        // The title stays; only the artist before it changes, unless it is blank.
        FUZZ_CHECK_SAYING(fixed[i].endsWith(fake.sliced(fake_split)), fuzz::shown(fake));
        FUZZ_CHECK_SAYING(fixed[i] != fake || split_words(fake.first(fake_split)).isEmpty(),
                          fuzz::shown(fake));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::reseed_random(data, size);
    FuzzedDataProvider input(data, size);
    const int fake_count = input.ConsumeIntegralInRange<int>(0, 40);
    const std::optional<QString> text = fuzz::utf8_text(input.ConsumeRemainingBytesAsString());
    if (!text) {
        return 0;
    }
    // The first lines are the fake names, the rest the real ones.
    const QStringList lines = fuzz::lines_of(*text);
    const qsizetype split = std::min<qsizetype>(fake_count, lines.size());
    const QStringList fake_names = lines.first(split);
    const QStringList real_names = lines.sliced(split);

    for (const QString& line : lines) {
        check_split_keep_second(line);
        check_smart_fix(line);
        const qsizetype at = line.indexOf(SEPARATOR);
        const QString artist = at < 0 ? line : line.first(at);
        FUZZ_CHECK(names::too_sim(artist, artist));
    }
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        FUZZ_CHECK(names::too_sim(lines[i], lines[i + 1]) ==
                   names::too_sim(lines[i + 1], lines[i]));
    }
    check_repair(fake_names, real_names);
    return 0;
}
