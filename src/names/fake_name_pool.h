#pragma once

#include "names/real_names.h"

#include <QString>
#include <QStringList>

namespace km::names {

/// The name of the list of fake names that ships with the program.
inline constexpr QStringView DEFAULT_LIST_FILE = u"mockup-fake-names.txt";

/// The places where the program looks for its list of fake names, in order.
QStringList default_list_places();

/// The names that stand in where a method has none, or only a real one: the shipped list in
/// a fresh random order each run, then, once those are used, its artists paired with its
/// titles in pairs the list does not hold, so that a set longer than the list never needs a
/// real name. Each name is handed out once, and none that shows one of the set's real
/// names. Uses the shared random generator: one job's thread at a time.
class FakeNamePool {
public:
    /// Reads the shipped list. Throws km::Error naming every place it looked when the list
    /// is missing (a broken install), or when it cannot be read.
    explicit FakeNamePool(RealNames real);

    /// The next name, in turn. Throws km::Error when every name and pairing is used (tens
    /// of thousands).
    QString next();

private:
    void add_pairings();

    RealNames m_real;
    QStringList m_names;
    qsizetype m_listed = 0;  ///< how many of m_names are the list's own
    qsizetype m_next = 0;
    bool m_paired = false;
};

}  // namespace km::names
