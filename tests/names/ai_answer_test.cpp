#include "names/ai_answer.h"

#include "base/error.h"
#include "support/qt_printers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using testing::HasSubstr;

namespace km::names {
namespace {

TEST(ParseAiResponse, arrays_of_names_parse_with_or_without_fences)
{
    const QStringList two = {u"Madonka - Like a Wish"_s, u"Čolak - Vino 🎧"_s};
    const QString array = uR"~(["Madonka - Like a Wish", "Čolak - Vino \ud83c\udfa7"])~"_s;
    const struct {
        QString answer;
        QStringList names;
    } cases[] = {
        {array, two},
        {u"```json\n"_s + array + u"\n```"_s, two},
        {u"\n  ```\n"_s + array + u"```\t\n"_s, two},
        {u"```"_s + array + u"```"_s, two},
        {u"  [ ]  "_s, {}},
        {u"[]"_s, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        EXPECT_EQ(parse_ai_response(c.answer), c.names);
    }
}

TEST(ParseAiResponse, anything_but_a_bare_array_of_strings_fails)
{
    const struct {
        QString answer;
        const char* failure;
    } cases[] = {
        {u"```JSON\n[\"A - B\"]\n```"_s, "not a JSON list of names"},
        {uR"~({"names": ["A - B"]})~"_s, "not a JSON list of names"},
        {u"Here are your names: [\"A - B\"]"_s, "not a JSON list of names"},
        {u"[\"A - B\"]\nHope this helps!"_s, "not a JSON list of names"},
        {u"Sure!\n```json\n[\"A - B\"]\n```"_s, "not a JSON list of names"},
        {u"[\"A - B\", 7]"_s, "held something other than names"},
        {u"[\"A - B\", 51E501]"_s, "not a JSON list of names"},
        {u"[\"A - B\", \"C - "_s, "broke off before its list of names was complete"},
        {u"```json\n[\"A - B\",\n"_s, "broke off before its list of names was complete"},
        {u"  \n "_s, "the answer was empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        try {
            parse_ai_response(c.answer);
            ADD_FAILURE() << "parsed";
        } catch (const Error& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.failure));
        }
    }
}

}  // namespace
}  // namespace km::names
