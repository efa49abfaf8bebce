#include "nml/xml_escape.h"

#include <algorithm>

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
