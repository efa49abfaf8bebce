/*
 * Draws numbers and samples from one shared generator, which each draw advances.
 */
#include "base/random.h"

#include <numeric>

namespace km {

std::mt19937_64& rng()
{
    static std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    return generator;
}

double random_real()
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng());
}

qsizetype random_between(qsizetype low, qsizetype high)
{
    return std::uniform_int_distribution<qsizetype>(low, high)(rng());
}

QList<qsizetype> random_sample_indices(qsizetype size, qsizetype k)
{
    QList<qsizetype> pool(size);
    std::iota(pool.begin(), pool.end(), 0);
    // A negative `k` draws nothing, and one above `size` draws every position.
    const qsizetype count = std::clamp<qsizetype>(k, 0, size);
    // A partial Fisher-Yates shuffle: position i takes a uniform pick of what is left.
    for (qsizetype i = 0; i < count; ++i) {
        // Picking from `i` upwards leaves earlier picks alone: with size 5 and i = 2, the pick
        // lies in 2 to 4.
        std::swap(pool[i], pool[random_between(i, size - 1)]);
    }
    pool.resize(count);
    return pool;
}

}  // namespace km
