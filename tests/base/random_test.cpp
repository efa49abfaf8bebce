/*
 * Checks the random helpers by properties that hold for whatever is drawn: sizes, distinctness,
 * ranges and repeatability. The draws come from one generator, reached through rng(), so reseeding
 * it affects later calls of every helper tested for repeatability.
 */
#include "base/random.h"

#include <gtest/gtest.h>

#include <QSet>

namespace km {
namespace {

TEST(Random, sample_draws_distinct_positions_up_to_the_size)
{
    const struct {
        qsizetype size;
        qsizetype k;
        qsizetype expected;
    } cases[] = {{20, 12, 12}, {5, 12, 5}, {0, 12, 0}, {3, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " choose " << c.k);
        const QList<qsizetype> drawn = random_sample_indices(c.size, c.k);
        ASSERT_EQ(drawn.size(), c.expected);
        // A set drops duplicates, so an unchanged size proves the positions distinct.
        EXPECT_EQ(QSet<qsizetype>(drawn.begin(), drawn.end()).size(), c.expected);
        for (const qsizetype index : drawn) {
            EXPECT_TRUE(index >= 0 && index < c.size);
        }
    }
}

TEST(Random, sample_reaches_every_order_of_a_small_set)
{
    QSet<QList<qsizetype>> orders;
    for (int i = 0; i < 500; ++i) {
        orders.insert(random_sample_indices(3, 3));
    }
    // Three positions have 3! = 6 orders. With even odds, 500 draws miss one of them with a chance
    // of about 1 in 10^39.
    EXPECT_EQ(orders.size(), 6);
}

TEST(Random, reseeding_repeats_the_draws)
{
    rng().seed(42);
    const double first = random_real();
    const qsizetype second = random_between(1, 6);
    // Each draw advances the generator, so the calls below must keep the order of the first round.
    rng().seed(42);
    EXPECT_EQ(random_real(), first);
    EXPECT_EQ(random_between(1, 6), second);
}

TEST(Random, draws_stay_in_their_ranges)
{
    for (int i = 0; i < 1000; ++i) {
        const double real = random_real();
        ASSERT_TRUE(real >= 0.0 && real < 1.0);
        const qsizetype whole = random_between(1, 3);
        // Both ends can be drawn here, whereas random_real() stays below 1.
        ASSERT_TRUE(whole >= 1 && whole <= 3);
    }
}

}  // namespace
}  // namespace km
