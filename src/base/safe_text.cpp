#include "base/safe_text.h"

namespace km {

namespace {

enum class Keep { drop, blank, as_is };

// What becomes of one code point in text from outside.
Keep kept(char32_t c, bool line_feeds)
{
    if (c == U'\n' && line_feeds) {
        return Keep::as_is;
    }
    if (c == U'\t' || c == U'\n' || c == U'\r' || c == 0x0B || c == 0x0C || c == 0x85 ||
        c == 0x2028 || c == 0x2029) {
        return Keep::blank;
    }
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
        return Keep::drop;
    }
    // A byte-order mark inside a name is invisible; noncharacters and surrogates are not
    // characters at all, and XML refuses them.
    if (c == 0xFEFF || (c >= 0xD800 && c <= 0xDFFF) || (c >= 0xFDD0 && c <= 0xFDEF) ||
        (c & 0xFFFE) == 0xFFFE) {
        return Keep::drop;
    }
    return Keep::as_is;
}

QString cleaned(QStringView text, bool line_feeds)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A lone surrogate stays one, and is dropped below.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        switch (kept(c, line_feeds)) {
            case Keep::drop:
                break;
            case Keep::blank:
                result += u' ';
                break;
            case Keep::as_is:
                result += QStringView(QChar::fromUcs4(c));
                break;
        }
    }
    return result;
}

}  // namespace

QString safe_name_text(QStringView name)
{
    return cleaned(name, false).trimmed();
}

bool is_usable_name(QStringView name)
{
    for (const QChar c : name) {
        if (c != u'.' && !c.isSpace()) {
            return true;
        }
    }
    return false;
}

QString printable_text(QStringView text)
{
    return cleaned(text, true);
}

}  // namespace km
