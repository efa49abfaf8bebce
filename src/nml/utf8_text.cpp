/*
 * Reads characters, digit runs, numbers and byte patterns straight out of UTF-8 text. Two of the
 * number readers work on plain ASCII bytes directly and decode to a QString only when another byte
 * turns up, so digits of other scripts still count. No state is kept between calls, and a failed
 * read comes back as nullopt or -1.
 */
#include "nml/utf8_text.h"

#include "base/code_points.h"

#include <QChar>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace km::nml {

namespace {

bool is_ascii(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return uchar(c) < 0x80; });
}

}  // namespace

char32_t utf8_code_point(QByteArrayView text, qsizetype& i)
{
    const uchar lead = uchar(text[i]);
    // The length is 0 for a continuation byte (0x80 to 0xBF), which cannot start a sequence.
    const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // A stray continuation byte, or a sequence cut off by the end of the text, is taken as one
    // byte, so `i` moves on at each call and nothing past the end is read.
    if (length <= 1 || i + length > text.size()) {
        return char32_t(text[i++]) & 0xFF;
    }
    // The mask drops the length bits: for two bytes 0x7F >> 2 is 0x1F, so 0xC3 0xA9 gives (0x03 <<
    // 6) | 0x29 = 0xE9.
    char32_t c = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        c = (c << 6) | (uchar(text[i + k]) & 0x3F);
    }
    i += length;
    return c;
}

qsizetype digit_run_end(QByteArrayView text, qsizetype from, bool dots)
{
    qsizetype i = from;
    while (i < text.size()) {
        const char c = text[i];
        if ((c >= '0' && c <= '9') || (dots && c == '.')) {
            ++i;
            continue;
        }
        if (uchar(c) < 0x80) {
            break;
        }
        // Decoded through a copy, so that `i` still points at the start of a character that turns
        // out to be no digit.
        qsizetype next = i;
        if (!QChar::isDigit(utf8_code_point(text, next))) {
            break;
        }
        i = next;
    }
    return i;
}

std::optional<qint64> utf8_digits_modulo(QByteArrayView digits, qint64 modulus)
{
    if (!is_ascii(digits)) {
        return digits_modulo(QString::fromUtf8(digits), modulus);
    }
    if (digits.isEmpty()) {
        return std::nullopt;
    }
    qint64 value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // Reducing at each digit keeps the value small however long the run is: "123" modulo 100
        // goes 1, 12, 23.
        value = (value * 10 + (c - '0')) % modulus;
    }
    return value;
}

std::optional<qint64> utf8_digits_value(QByteArrayView digits)
{
    return digits_value(QString::fromUtf8(digits));
}

std::optional<double> utf8_decimal_value(QByteArrayView text)
{
    if (!is_ascii(text)) {
        return decimal_value(QString::fromUtf8(text));
    }
    const qsizetype dots = std::count(text.begin(), text.end(), '.');
    const bool only_digits_and_dots = std::all_of(
        text.begin(), text.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
    // Checked first because from_chars would also take a minus sign or "inf". The last test
    // catches the empty text (0 of 0) as well as a lone ".".
    if (!only_digits_and_dots || dots > 1 || dots == text.size()) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

qsizetype find_bytes(QByteArrayView text, QByteArrayView needle, qsizetype from)
{
    if (from < 0 || from > text.size()) {
        return -1;
    }
    if (needle.isEmpty()) {
        return from;
    }
    // Most searches end a few bytes on (the next attribute, the entry's end), where a
    // general search costs more to set up than to run: look there first by the first byte.
    constexpr qsizetype NEAR = 512;
    const qsizetype near_end = std::min(text.size(), from + NEAR + needle.size());
    for (qsizetype at = from; at + needle.size() <= near_end;) {
        const void* first = ::memchr(text.data() + at, needle[0], std::size_t(near_end - at));
        if (!first) {
            break;
        }
        at = static_cast<const char*>(first) - text.data();
        // The first byte's next place is already too close to the end, so no later one can fit
        // either.
        if (at + needle.size() > text.size()) {
            return -1;
        }
        // Most candidates in XML share only the first byte ("<"): the second tells at once.
        if ((needle.size() < 2 || text[at + 1] == needle[1]) &&
            std::memcmp(text.data() + at, needle.data(), std::size_t(needle.size())) == 0) {
            return at;
        }
        ++at;
    }
    // Goes on at the first start the near search did not cover: from 0 with a needle of 5 bytes,
    // near_end is 517 and this is 513.
    const qsizetype rest = std::max(from, near_end - needle.size() + 1);
    if (rest >= text.size()) {
        return -1;
    }
    const void* found = ::memmem(text.data() + rest, std::size_t(text.size() - rest), needle.data(),
                                 std::size_t(needle.size()));
    return found ? static_cast<const char*>(found) - text.data() : -1;
}

bool is_word_character(char32_t c)
{
    return c == U'_' || QChar::isLetterOrNumber(c);
}

}  // namespace km::nml
