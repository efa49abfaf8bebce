/*
 * Turns text into the escaped form of XML attribute values and back; unescaping an escaped text
 * gives the original again. Unescaping goes from one ampersand to the next, lets reference_at
 * decide whether a reference starts there, and copies the stretches between references whole.
 */
#include "nml/xml_escape.h"

#include <algorithm>
#include <optional>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace km::nml {

QString xml_escape(QStringView text)
{
    const auto special = [](QChar c) {
        const char16_t u = c.unicode();
        return u == u'&' || u == u'<' || u == u'>' || u == u'"' || u == u'\'';
    };
    if (std::none_of(text.begin(), text.end(), special)) {
        return text.toString();
    }
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'&':
                escaped += u"&amp;"_s;
                break;
            case u'<':
                escaped += u"&lt;"_s;
                break;
            case u'>':
                escaped += u"&gt;"_s;
                break;
            case u'"':
                escaped += u"&quot;"_s;
                break;
            case u'\'':
                escaped += u"&#39;"_s;
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

namespace {

// The character a reference that starts at `text[0]` ("&") stands for, and its length, or
// nothing.
std::optional<std::pair<char32_t, qsizetype>> reference_at(QStringView text)
{
    static constexpr struct {
        QStringView name;
        char32_t character;
    } named[] = {
        {u"&amp;", u'&'}, {u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&quot;", u'"'}, {u"&apos;", u'\''}};
    for (const auto& [name, character] : named) {
        if (text.startsWith(name)) {
            return std::pair{character, name.size()};
        }
    }
    // The names above match in lower case only, so "&AMP;" is no reference and ends here.
    if (!text.startsWith(u"&#")) {
        return std::nullopt;
    }
    const bool hex = text.size() > 2 && (text[2] == u'x' || text[2] == u'X');
    const qsizetype digits_start = hex ? 3 : 2;
    // For "&#x27;" the digits start at 3 and the semicolon is at 5, which leaves two digits, the
    // value 39 and a length of 6. An `end` of -1 (no semicolon) or no digits at all fails the next
    // test.
    const qsizetype end = text.indexOf(u';', digits_start);
    // Eight digits reach past the last code point; more are no character at all.
    if (end <= digits_start || end - digits_start > 8) {
        return std::nullopt;
    }
    // Eight hexadecimal digits just fit in 32 bits, so the limit above also keeps this from
    // wrapping round to an allowed character.
    char32_t value = 0;
    for (const QChar c : text.sliced(digits_start, end - digits_start)) {
        const char16_t u = c.unicode();
        int digit = -1;
        if (u >= u'0' && u <= u'9') {
            digit = u - u'0';
        } else if (hex && u >= u'a' && u <= u'f') {
            digit = u - u'a' + 10;
        } else if (hex && u >= u'A' && u <= u'F') {
            digit = u - u'A' + 10;
        }
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * (hex ? 16 : 10) + char32_t(digit);
    }
    // Leaves out the surrogates, U+FFFE, U+FFFF and the control characters below 0x20 other than
    // tab, line feed and carriage return.
    const bool allowed =
        value == 0x9 || value == 0xA || value == 0xD || (value >= 0x20 && value <= 0xD7FF) ||
        (value >= 0xE000 && value <= 0xFFFD) || (value >= 0x10000 && value <= 0x10FFFF);
    if (!allowed) {
        return std::nullopt;
    }
    return std::pair{value, end + 1};
}

}  // namespace

void append_xml_unescaped(QString& out, QStringView text)
{
    // Everything before `copied` has been dealt with; text from there on is appended only when the
    // next reference, or the end, is reached.
    qsizetype copied = 0;
    for (qsizetype i = text.indexOf(u'&'); i >= 0; i = text.indexOf(u'&', i)) {
        const auto reference = reference_at(text.sliced(i));
        if (!reference) {
            // Steps over the ampersand alone, since a reference may follow at once: "&&lt;" gives
            // "&<". The ampersand stays in the stretch still to be copied.
            ++i;
            continue;
        }
        out += text.sliced(copied, i - copied);
        const char32_t character = reference->first;
        // fromUcs4 gives two UTF-16 units for a character above U+FFFF, so an emoji written as a
        // number comes out whole.
        out += QStringView(QChar::fromUcs4(character));
        i += reference->second;
        copied = i;
    }
    out += text.sliced(copied);
}

QString xml_unescape(QStringView text)
{
    if (!text.contains(u'&')) {
        return text.toString();
    }
    QString out;
    out.reserve(text.size());
    append_xml_unescaped(out, text);
    return out;
}

}  // namespace km::nml
