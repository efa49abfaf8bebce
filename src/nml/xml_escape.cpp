#include "nml/xml_escape.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace km::nml {

QString xml_escape(QStringView text)
{
    constexpr QStringView special = u"&<>\"'";
    if (std::none_of(text.begin(), text.end(), [special](QChar c) { return special.contains(c); })) {
        return text.toString();
    }
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': escaped += u"&amp;"_s; break;
        case u'<': escaped += u"&lt;"_s; break;
        case u'>': escaped += u"&gt;"_s; break;
        case u'"': escaped += u"&quot;"_s; break;
        case u'\'': escaped += u"&#39;"_s; break;
        default: escaped += c;
        }
    }
    return escaped;
}

}  // namespace km::nml
