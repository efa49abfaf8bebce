#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace km {

// QString counts UTF-16 units; wherever a count or a position is shown to the user or
// decides a result, these count characters (code points) instead, so an emoji is one.

/// The code point that starts at position `i` of a text, moving `i` past it. A lone
/// surrogate counts as one code point of its own value.
char32_t next_code_point(QStringView text, qsizetype& i);

/// The code points of a text, in order.
QList<char32_t> code_points(QStringView text);

/// Appends one code point to a text.
void append_code_point(QString& text, char32_t c);

/// The number of code points in a text.
qsizetype code_point_count(QStringView text);

/// The first `count` code points of a text (all of it when shorter).
QString left_code_points(QStringView text, qsizetype count);

/// The text cut to `width` code points and filled with blanks on the right to exactly
/// `width` code points.
QString fit_code_points(QStringView text, qsizetype width);

/// True when `a` sorts before `b` by code points, as plain character order does.
bool code_point_less(QStringView a, QStringView b);

/// Title-cases a text one code point at a time: a code point whose predecessor is a cased
/// letter becomes lower case, every other one becomes title case.
QString title_case(QStringView text);

/// Reads a run of Unicode decimal digits (any script) as a whole number modulo `modulus`,
/// exactly, however long the run. Non-digits give nothing.
std::optional<qint64> digits_modulo(QStringView digits, qint64 modulus);

/// Reads a run of Unicode decimal digits as a whole number; nothing when it holds a
/// non-digit or does not fit in 64 bits.
std::optional<qint64> digits_value(QStringView digits);

/// Reads an optionally signed decimal whole number (digits of any script), ignoring white
/// space around it. Nothing for any other text, or one that does not fit in 64 bits.
std::optional<qint64> parse_whole_number(QStringView text);

/// Reads a run of Unicode decimal digits and dots as a decimal number, as a finite double:
/// at most one dot and at least one digit. Nothing otherwise ("1.2.3", ".").
std::optional<double> decimal_value(QStringView text);

}  // namespace km
