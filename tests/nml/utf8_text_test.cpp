/*
 * Holds the functions that work directly on UTF-8 bytes to the answers of their counterparts. The
 * byte search is compared with Qt's own on random texts, and the number readers with those that
 * take a QString, so what is tested is agreement, not fixed values.
 */
#include "nml/utf8_text.h"

#include "base/code_points.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <random>

using namespace Qt::Literals::StringLiterals;

namespace km::nml {
namespace {

TEST(Utf8Text, the_search_finds_what_a_plain_search_finds_near_and_far)
{
    // The fixed seed repeats the same texts on each run, so a failure can be reproduced.
    std::mt19937 random(17);
    const QByteArray alphabet = "<>ab\"K";
    for (int round = 0; round < 3000; ++round) {
        // Texts long enough that matches lie both within and beyond the first stretch looked at.
        QByteArray text(qsizetype(random() % 2000), 'x');
        for (char& c : text) {
            // The filler x is not in the alphabet, so needles of one to five characters meet many
            // partial matches.
            c = random() % 4 == 0 ? alphabet[random() % alphabet.size()] : 'x';
        }
        QByteArray needle;
        for (int i = int(random() % 5); i >= 0; --i) {
            needle += alphabet[random() % alphabet.size()];
        }
        // Reaches one past the end, where the expected answer is -1.
        const qsizetype from = qsizetype(random() % (text.size() + 2));
        SCOPED_TRACE(needle.toStdString() + " from " + std::to_string(from));
        ASSERT_EQ(find_bytes(text, needle, from),
                  from > text.size() ? -1 : QByteArrayView(text).indexOf(needle, from));
    }
}

TEST(Utf8Text, numbers_read_as_their_characters_do)
{
    // Includes digits of two and four bytes, malformed numbers, and values too large or too small
    // for a double.
    const QString cases[] = {u"0"_s,
                             u"200.5"_s,
                             u"5."_s,
                             u".5"_s,
                             u"."_s,
                             u"1.2.3"_s,
                             u"٣٫"_s,
                             u"٣.٥"_s,
                             u"𝟙𝟚.𝟛"_s,
                             u"12a"_s,
                             QString(400, u'9'),
                             u"0."_s + QString(400, u'0') + u"1"_s};
    for (const QString& text : cases) {
        SCOPED_TRACE(text.left(12).toStdString());
        EXPECT_EQ(utf8_decimal_value(text.toUtf8()), decimal_value(text));
        EXPECT_EQ(utf8_digits_modulo(text.toUtf8(), 86400), digits_modulo(text, 86400));
    }
    const QByteArray digits = u"12٣𝟘x"_s.toUtf8();
    // The end is a byte offset: 1 + 1 + 2 + 4 = 8.
    EXPECT_EQ(digit_run_end(digits, 0), digits.indexOf('x'));
}

}  // namespace
}  // namespace km::nml
