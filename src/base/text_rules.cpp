/*
 * Builds Unicode-aware regular expressions and rewrites or splits text with them. split_words()
 * takes its pattern from unicode_regex(), while replace_literal() walks the matches of a ready
 * pattern and joins the gaps between them.
 */
#include "base/text_rules.h"

using namespace Qt::Literals::StringLiterals;

namespace km {

QRegularExpression unicode_regex(const QString& pattern, QRegularExpression::PatternOptions options)
{
    QRegularExpression regex(pattern, options | QRegularExpression::UseUnicodePropertiesOption);
    Q_ASSERT_X(regex.isValid(), "unicode_regex", qUtf8Printable(regex.errorString()));
    regex.optimize();
    return regex;
}

QString replace_literal(const QString& text, const QRegularExpression& pattern,
                        const QString& replacement)
{
    QString result;
    qsizetype copied = 0;
    bool matched = false;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        matched = true;
        const QRegularExpressionMatch match = it.next();
        // The gap between the last match and this one: "a1b2" with \d and "#" gives the gaps a and
        // b, so "a#b#".
        result += QStringView(text).sliced(copied, match.capturedStart() - copied);
        result += replacement;
        copied = match.capturedEnd();
    }
    if (!matched) {
        return text;
    }
    result += QStringView(text).sliced(copied);
    return result;
}

QStringList split_words(const QString& text)
{
    static const QRegularExpression white_space = unicode_regex(u"\\s+"_s);
    return text.split(white_space, Qt::SkipEmptyParts);
}

}  // namespace km
