#pragma once

#include <QList>

#include <algorithm>
#include <cstddef>
#include <random>

namespace km {

/// The one process-wide pseudo-random generator, seeded from the system's entropy source
/// the first time it is used. Jobs use it on their worker thread only, one job at a time,
/// so it needs no lock. Tests may reseed it.
std::mt19937_64& rng();

/// A uniform real number in [0, 1).
double random_real();

/// A uniform whole number in [low, high], both ends included; low <= high.
qsizetype random_between(qsizetype low, qsizetype high);

/// A uniform choice from a non-empty list.
template <class T>
const T& random_choice(const QList<T>& items)
{
    return items.at(random_between(0, items.size() - 1));
}

/// Shuffles a list in place, every order equally likely.
template <class T>
void random_shuffle(QList<T>& items)
{
    std::shuffle(items.begin(), items.end(), rng());
}

/// Draws min(k, size) positions from [0, size) without replacement, each draw uniform over
/// the positions not yet drawn, in the order drawn.
QList<qsizetype> random_sample_indices(qsizetype size, qsizetype k);

}  // namespace km
