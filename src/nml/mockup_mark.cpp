#include "nml/mockup_mark.h"

#include <QFile>

namespace km::nml {

namespace {

constexpr QByteArrayView UTF8_BOM = "\xEF\xBB\xBF";

// Where the mark goes: past a byte order mark and the XML declaration, when there are.
qsizetype mark_place(QByteArrayView text)
{
    qsizetype at = text.startsWith(UTF8_BOM) ? UTF8_BOM.size() : 0;
    if (text.sliced(at).startsWith("<?xml")) {
        const qsizetype end = text.indexOf("?>", at);
        if (end >= 0) {
            at = end + 2;
        }
    }
    return at;
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

QByteArray with_mockup_mark(QByteArrayView text)
{
    const qsizetype at = mark_place(text);
    const bool after_declaration = text.first(at).endsWith("?>");
    QByteArray marked;
    marked.reserve(text.size() + MOCKUP_MARK.size() + 1);
    marked.append(text.first(at));
    if (after_declaration) {
        marked.append('\n');
    }
    marked.append(MOCKUP_MARK);
    if (!after_declaration) {
        marked.append('\n');
    }
    marked.append(text.sliced(at));
    return marked;
}

bool has_mockup_mark(QByteArrayView text)
{
    qsizetype at = mark_place(text);
    while (at < text.size() && is_blank(text[at])) {
        ++at;
    }
    return text.sliced(at).startsWith(MOCKUP_MARK);
}

bool file_has_mockup_mark(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    // A declaration is short; a start this long holds it, the blanks and the mark.
    return has_mockup_mark(file.read(4096));
}

}  // namespace km::nml
