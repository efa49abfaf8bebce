#include "support/xml_checks.h"

#include <QXmlStreamReader>

namespace km::fuzz {

namespace {

// Reads the text up to the end of its root element; what follows that is not looked at, so
// an input may carry the fuzzer's choices there. `plain_only` also refuses tokens other than
// elements and text.
bool reads_whole(const QString& text, bool plain_only)
{
    QXmlStreamReader reader(text);
    qsizetype depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: ++depth; break;
        case QXmlStreamReader::EndElement:
            if (--depth == 0) {
                return !reader.hasError();
            }
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::ProcessingInstruction:
        case QXmlStreamReader::EntityReference:
            if (plain_only) {
                return false;
            }
            break;
        case QXmlStreamReader::Characters:
            if (plain_only && reader.isCDATA()) {
                return false;
            }
            break;
        default:
            break;
        }
    }
    return !reader.hasError();
}

}  // namespace

bool is_plain_xml(const QString& text)
{
    return reads_whole(text, true);
}

bool is_well_formed(const QString& text)
{
    return reads_whole(text, false);
}

}  // namespace km::fuzz
