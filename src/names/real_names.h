#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace km::names {

/// The real names of a set, as a fake name must never show them.
class RealNames {
public:
    /// `raw_names` as read from the playlist and `cleaned_names` as cleaned; either may be
    /// empty.
    RealNames(const QStringList& raw_names, const QStringList& cleaned_names);

    /// Whether `fake` shows one of the real names: equal to one with letter case and runs of
    /// white space aside, also with an invented version tag or " (alt)" after it. Pure.
    bool shown_in(const QString& fake) const;

private:
    QSet<QString> m_keys;
};

}  // namespace km::names
