#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace km::nml {

// A history's text is kept as the file's own UTF-8 bytes while a job works on it: half the
// memory of a QString and no decoding of the many megabytes that stay as they are. Every
// mark the system looks for is ASCII, so it is found in the bytes as in the characters;
// these read what lies between the marks with the characters' own meaning.

/// The code point that starts at byte `i` of UTF-8 text, moving `i` past it. A byte that
/// starts no valid sequence counts as a code point of its own value.
char32_t utf8_code_point(QByteArrayView text, qsizetype& i);

/// Where a run of Unicode decimal digits (any script) that starts at byte `from` ends; with
/// `dots`, full stops belong to the run too.
qsizetype digit_run_end(QByteArrayView text, qsizetype from, bool dots = false);

/// A run of Unicode decimal digits read as a whole number modulo `modulus`, exactly, however
/// long; nothing for an empty run or a non-digit.
std::optional<qint64> utf8_digits_modulo(QByteArrayView digits, qint64 modulus);

/// A run of Unicode decimal digits read as a whole number; nothing when it holds a non-digit
/// or does not fit in 64 bits.
std::optional<qint64> utf8_digits_value(QByteArrayView digits);

/// A run of Unicode decimal digits and full stops read as a decimal number: at most one
/// stop, at least one digit, finite. Nothing otherwise ("1.2.3", ".").
std::optional<double> utf8_decimal_value(QByteArrayView text);

/// The first place at or after `from` where `needle` stands in `text`, or -1. The C
/// library's search, which crosses the megabytes of a history many times faster.
qsizetype find_bytes(QByteArrayView text, QByteArrayView needle, qsizetype from = 0);

/// Whether a code point is a "word" character of the patterns: a letter, a number or "_".
bool is_word_character(char32_t c);

}  // namespace km::nml
