/*
 * Reads UTF-16 text one code point at a time, and on that basis counts, cuts, compares,
 * title-cases and parses numbers. The loops here hold an index in UTF-16 units and hand it to
 * next_code_point, which moves it by one or two units, so they must not advance it themselves. The
 * number readers accept digits of any script and return an empty optional for text they refuse.
 */
#include "base/code_points.h"

#include <QChar>
#include <QLocale>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace km {

char32_t next_code_point(QStringView text, qsizetype& i)
{
    // Unchecked, so the caller must pass `i` below text.size(). The bound is tested again before
    // the second unit, so a high surrogate ending the text is returned alone.
    const QChar first = text[i++];
    if (first.isHighSurrogate() && i < text.size() && text[i].isLowSurrogate()) {
        return QChar::surrogateToUcs4(first, text[i++]);
    }
    return first.unicode();
}

QList<char32_t> code_points(QStringView text)
{
    QList<char32_t> result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        result.append(next_code_point(text, i));
    }
    return result;
}

void append_code_point(QString& text, char32_t c)
{
    if (QChar::requiresSurrogates(c)) {
        text += QChar(QChar::highSurrogate(c));
        text += QChar(QChar::lowSurrogate(c));
    } else {
        text += QChar(static_cast<char16_t>(c));
    }
}

qsizetype code_point_count(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++count) {
        next_code_point(text, i);
    }
    return count;
}

QString left_code_points(QStringView text, qsizetype count)
{
    qsizetype i = 0;
    for (qsizetype taken = 0; taken < count && i < text.size(); ++taken) {
        next_code_point(text, i);
    }
    return text.first(i).toString();
}

QString fit_code_points(QStringView text, qsizetype width)
{
    QString result = left_code_points(text, width);
    // Counted in code points, not units: one emoji cut to width 3 has size() 2 but gets two
    // blanks.
    const qsizetype missing = width - code_point_count(result);
    if (missing > 0) {
        result += QString(missing, u' ');
    }
    return result;
}

bool code_point_less(QStringView a, QStringView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t l = next_code_point(a, i);
        const char32_t r = next_code_point(b, j);
        // Comparing UTF-16 units would differ: U+1F600 starts with unit D83D, below U+FF01, yet
        // sorts after it here.
        if (l != r) {
            return l < r;
        }
    }
    // One text is a prefix of the other: only a shorter `a` is less, and equal texts give false.
    return i == a.size() && j < b.size();
}

namespace {

bool is_cased(char32_t c)
{
    return QChar::isLower(c) || QChar::isUpper(c) || QChar::isTitleCase(c);
}

}  // namespace

QString title_case(QStringView text)
{
    QString result;
    result.reserve(text.size());
    bool previous_is_cased = false;
    for (qsizetype i = 0; i < text.size();) {
        const char32_t c = next_code_point(text, i);
        append_code_point(result, previous_is_cased ? QChar::toLower(c) : QChar::toTitleCase(c));
        // Any uncased character restarts a word, so "dj's" becomes "Dj'S".
        previous_is_cased = is_cased(c);
    }
    return result;
}

std::optional<qint64> digits_modulo(QStringView digits, qint64 modulus)
{
    if (digits.isEmpty()) {
        return std::nullopt;
    }
    qint64 value = 0;
    for (qsizetype i = 0; i < digits.size();) {
        const int digit = QChar::digitValue(next_code_point(digits, i));
        if (digit < 0) {
            return std::nullopt;
        }
        // Reducing at every step keeps the value small: "123" modulo 7 goes 1, 5, 4. The modulus
        // must be positive and leave room for the multiplication by ten.
        value = (value * 10 + digit) % modulus;
    }
    return value;
}

std::optional<qint64> digits_value(QStringView digits)
{
    if (digits.isEmpty()) {
        return std::nullopt;
    }
    constexpr qint64 limit = std::numeric_limits<qint64>::max();
    qint64 value = 0;
    for (qsizetype i = 0; i < digits.size();) {
        const int digit = QChar::digitValue(next_code_point(digits, i));
        // Tested before multiplying, since signed overflow is undefined. With value
        // 922337203685477580, a 7 just reaches the limit and an 8 is refused.
        if (digit < 0 || value > (limit - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return value;
}

std::optional<qint64> parse_whole_number(QStringView text)
{
    text = text.trimmed();
    bool negative = false;
    if (text.startsWith(u'+') || text.startsWith(u'-')) {
        negative = text.front() == u'-';
        text = text.sliced(1);
    }
    // Only one sign was removed, so "+-5" fails on its second sign and a lone "-" fails as empty.
    const std::optional<qint64> magnitude = digits_value(text);
    if (!magnitude) {
        return std::nullopt;
    }
    return negative ? -*magnitude : *magnitude;
}

std::optional<double> decimal_value(QStringView text)
{
    // Unicode digits of any script count, as they do in the patterns that found the text.
    QString ascii;
    ascii.reserve(text.size());
    int dots = 0;
    int digit_count = 0;
    for (qsizetype i = 0; i < text.size();) {
        const char32_t c = next_code_point(text, i);
        if (c == U'.') {
            ++dots;
            ascii += u'.';
            continue;
        }
        const int digit = QChar::digitValue(c);
        if (digit < 0) {
            return std::nullopt;
        }
        ++digit_count;
        // Rewritten as ASCII so that the C locale can read it, whatever the user's language.
        ascii += QChar(u'0' + digit);
    }
    if (dots > 1 || digit_count == 0) {
        return std::nullopt;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(ascii, &ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace km
