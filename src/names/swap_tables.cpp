#include "names/swap_tables.h"

using namespace Qt::Literals::StringLiterals;

namespace km::names {

QString replace_entities(QString text)
{
    // One whole pass per reference, in this order: "&amp;quot;" gives "andquot;".
    text.replace(u"&amp;"_s, u"and"_s);
    text.remove(u"&quot;"_s);
    text.replace(u"&#39;"_s, u"'"_s);
    return text;
}

}  // namespace km::names
