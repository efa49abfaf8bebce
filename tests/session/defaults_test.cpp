#include "session/defaults.h"

#include "support/qt_printers.h"
#include "support/scoped_env.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace km::session {
namespace {

// The sandbox holds no key and no settings file: only what a case sets is there.
TEST(DefaultMethod, the_first_service_with_a_key_else_auto)
{
    const struct {
        const char* name;
        std::optional<QByteArray> claude, gemini, openai;
        QString method;
    } cases[] = {
        {"no key at all", {}, {}, {}, u"auto"_s},
        {"Gemini's key alone", {}, "g-key", {}, u"gemini"_s},
        {"Claude's before Gemini's", "c-key", "g-key", {}, u"claude"_s},
        {"the OpenAI-compatible key alone", {}, {}, "o-key", u"openai"_s},
    };
    for (const auto& c : cases) {
        const test::ScopedEnv claude("ANTHROPIC_API_KEY", c.claude);
        const test::ScopedEnv gemini("GEMINI_API_KEY", c.gemini);
        const test::ScopedEnv openai("OPENAI_API_KEY", c.openai);
        EXPECT_EQ(default_method(), c.method) << c.name;
        EXPECT_EQ(is_keyless_default(default_method()), c.method == u"auto"_s) << c.name;
    }
}

TEST(DateInName, the_stamp_of_a_history_name_else_nothing)
{
    const std::optional<DateFields> date =
        date_in_name(u"/music/History/history_2024y05m17d_23h41m07s.nml"_s);
    ASSERT_TRUE(date);
    EXPECT_EQ(date->year, u"2024"_s);
    EXPECT_EQ(date->month, u"05"_s);
    EXPECT_EQ(date->day, u"17"_s);
    EXPECT_FALSE(date_in_name(u"/music/History/my set.nml"_s));
    // The folder's name is not the playlist's.
    EXPECT_FALSE(date_in_name(u"/history_2024y05m17d_23h41m07s/set.nml"_s));
}

}  // namespace
}  // namespace km::session
