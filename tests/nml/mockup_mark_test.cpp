/*
 * Checks the mark that tells a mockup from a real history. Each body is marked, looked at again
 * and read by an XML reader, which has to meet the same elements as before. Histories that merely
 * contain similar words must not count as marked.
 */
#include "nml/mockup_mark.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km::nml {
namespace {

const QByteArray DECLARATION = R"(<?xml version="1.0" encoding="UTF-8" standalone="no" ?>)";

// The elements a reader of the file meets, in order, comments passed over.
QStringList elements(const QByteArray& text)
{
    QXmlStreamReader reader(text);
    QStringList names;
    // atEnd also turns true after an error, so the loop stops on broken XML and the check below it
    // reports why.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) {
            names.append(reader.name().toString());
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return names;
}

TEST(MockupMark, is_found_where_it_is_put_and_readers_pass_over_it)
{
    // An XML declaration may stand only at the very start, so the mark has to go after it. The
    // bodies vary what surrounds that place: a line feed, nothing, a byte order mark with "\r\n",
    // and no declaration at all.
    const QByteArray bodies[] = {
        DECLARATION + "\n<NML VERSION=\"19\"><HEAD/></NML>",
        DECLARATION + "<NML VERSION=\"19\"><HEAD/></NML>",
        "\xEF\xBB\xBF" + DECLARATION + "\r\n<NML VERSION=\"19\"><HEAD/></NML>",
        "<NML VERSION=\"19\"><HEAD/></NML>",
    };
    for (const QByteArray& body : bodies) {
        SCOPED_TRACE(body.toStdString());
        EXPECT_FALSE(has_mockup_mark(body));
        const QByteArray marked = with_mockup_mark(body);
        EXPECT_TRUE(has_mockup_mark(marked));
        // Only the mark and a line feed are added, and a reader meets the same elements.
        EXPECT_EQ(marked.size(), body.size() + MOCKUP_MARK.size() + 1);
        EXPECT_EQ(elements(marked), elements(body));
        EXPECT_EQ(elements(marked).first(), u"NML"_s);
    }
}

TEST(MockupMark, a_name_that_spells_the_mark_inside_a_history_is_no_mark)
{
    // The title spells the mark with "<" escaped, as an attribute value requires, and a real
    // comment with similar words stands deep inside the text. Neither is the mark.
    const QByteArray history = DECLARATION + "\n<NML VERSION=\"19\"><ENTRY TITLE=\"" +
                               MOCKUP_MARK.toByteArray().replace("<", "&lt;") +
                               "\"/><!-- a mockup made by kestrine-mockup --></NML>";
    EXPECT_FALSE(has_mockup_mark(history));
    EXPECT_FALSE(has_mockup_mark(QByteArray()));
}

}  // namespace
}  // namespace km::nml
