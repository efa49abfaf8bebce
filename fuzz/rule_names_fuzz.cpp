// Rule-based names: for any list of names, the swap rules give one name per call and hand
// out each pool name once per run, falling back to " (alt)" only when the pool is used up;
// the mix, the scramble and the boosters give one name per input, each cleaned. The random
// generator is seeded from the input, so a finding replays.

#include "names/rule_names.h"
#include "support/fuzz_check.h"
#include "support/fuzz_text.h"
#include "support/name_checks.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace km;

void check_swap_rules(const QStringList& track_names, const QStringList& pool)
{
    QSet<QString> used;
    for (const QString& name : track_names) {
        const qsizetype used_before = used.size();
        const QSet<QString> before = used;
        const QString fake = names::auto_fake_name(name, &pool, &used);
        if (used.size() > used_before) {
            // A pool name, not handed out before in this run.
            FUZZ_CHECK(used.size() == used_before + 1 && used.contains(fake) &&
                       !before.contains(fake) && pool.contains(fake));
        } else if (fake == name + u" (alt)"_s) {
            for (const QString& pool_name : pool) {
                FUZZ_CHECK_SAYING(used.contains(pool_name), fuzz::shown(name));
            }
        }
    }
}

void check_cleaned_list(const QStringList& result, const QStringList& input)
{
    FUZZ_CHECK(result.size() == input.size());
    for (const QString& name : result) {
        fuzz::check_clean_name(name);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::reseed_random(data, size);
    FuzzedDataProvider input(data, size);
    const int pool_size = input.ConsumeIntegralInRange<int>(0, 8);
    const bool post_cross = input.ConsumeBool();
    const bool post_scramble = input.ConsumeBool();
    const std::optional<QString> text = fuzz::utf8_text(input.ConsumeRemainingBytesAsString());
    if (!text) {
        return 0;
    }
    // The last lines are the pool, as a list file gives it: trimmed, without blank lines.
    const QStringList lines = fuzz::lines_of(*text);
    const qsizetype split = std::max<qsizetype>(lines.size() - pool_size, 0);
    const QStringList track_names = lines.first(split);
    QStringList pool;
    for (const QString& line : lines.sliced(split)) {
        if (!line.trimmed().isEmpty()) {
            pool.append(line.trimmed());
        }
    }

    check_swap_rules(track_names, pool);
    for (const QString& name : track_names) {
        fuzz::check_clean_name(names::word_scramble_track(name));
        FUZZ_CHECK(!names::auto_fake_name(name).isEmpty() || name.isEmpty());
    }
    check_cleaned_list(names::shuffle_mix(track_names), track_names);
    const QStringList boosted = names::apply_chaos(track_names, post_cross, post_scramble);
    if (post_cross || post_scramble) {
        check_cleaned_list(boosted, track_names);
    } else {
        FUZZ_CHECK(boosted == track_names);
    }
    return 0;
}
