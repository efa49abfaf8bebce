#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace km {

/// A compiled regular expression in which \d is any Unicode decimal digit and \s any Unicode
/// white space, plus the given options (case folding, dot matching newline). The pattern is
/// compiled at once, so a function-local `static const` built from this may then be matched
/// from any thread. A pattern that does not compile is a programming error.
QRegularExpression unicode_regex(const QString& pattern,
                                 QRegularExpression::PatternOptions options = {});

/// Matches a view without copying it; the viewed text must outlive the result.
/// (Qt renamed these overloads in 6.5; this keeps one spelling for every Qt 6.)
inline QRegularExpressionMatch match_view(const QRegularExpression& pattern, QStringView text)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    return pattern.matchView(text);
#else
    return pattern.match(text);
#endif
}

/// Every match in a view, from the left; the viewed text must outlive the iterator.
inline QRegularExpressionMatchIterator global_match_view(const QRegularExpression& pattern,
                                                         QStringView text)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    return pattern.globalMatchView(text);
#else
    return pattern.globalMatch(text);
#endif
}

/// Replaces every non-overlapping match from the left, in one pass, by the literal text
/// `replacement` (no group references). QString::replace would read "\1" and "$1" in it.
QString replace_literal(const QString& text, const QRegularExpression& pattern,
                        const QString& replacement);

/// The words of a text: the runs of characters between Unicode white space.
QStringList split_words(const QString& text);

}  // namespace km
