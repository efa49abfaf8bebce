#include "names/name_dispatch.h"

#include "ai_fixtures.h"
#include "base/error.h"
#include "base/random.h"
#include "base/safe_text.h"
#include "base/utf8_file.h"
#include "jobs/host_probes.h"
#include "local_https_server.h"
#include "names/track_name_cleaning.h"
#include "support/qt_printers.h"
#include "support/scoped_env.h"
#include "support/test_environment.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTcpServer>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km::names {
namespace {

class NameDispatch : public testing::Test {
protected:
    std::optional<QStringList> generate(const QString& method, const QStringList& raw,
                                        bool cross = false, bool scramble = false,
                                        const QString& custom = {})
    {
        QStringList real;
        for (const QString& name : raw) {
            real.append(sanitize_track_name(name));
        }
        return _generate_names(method, custom, raw, real, cross, scramble, log());
    }

    LogFn log()
    {
        return [this](const QString& text, LogTag tag) { logged.append({text, tag}); };
    }

    QString list_file(const QByteArray& bytes)
    {
        const QString path = dir.filePath(u"names %1.txt"_s.arg(++files));
        test::write_file(path, bytes);
        return path;
    }

    static QStringList shipped_names()
    {
        return non_blank_lines(read_utf8_file(jobs::resource_path(u"mockup-fake-names.txt"_s)));
    }

    QTemporaryDir dir;
    int files = 0;
    QList<LogLine> logged;
};

TEST_F(NameDispatch, ai_methods_without_a_key_fall_back_to_auto_with_its_pool)
{
    const QStringList raw = {u"01 Queen - Tipsy (Radio Edit)"_s, u"Silver Lanterns - Paper Moon"_s};
    const struct {
        QString method;
        QString service;
        QString key;
    } cases[] = {{u"claude"_s, u"Claude"_s, u"ANTHROPIC_API_KEY"_s},
                 {u"gemini"_s, u"Gemini"_s, u"GEMINI_API_KEY"_s}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method.toStdString());
        logged.clear();
        const QStringList names = *generate(c.method, raw);
        ASSERT_EQ(names.size(), 2);
        EXPECT_EQ(names[0], u"Kings - Sober"_s);
        EXPECT_TRUE(shipped_names().contains(names[1])) << names[1].toStdString();
        EXPECT_EQ(logged,
                  (QList<LogLine>{
                      {u"asking %1 for fake names..."_s.arg(c.service), LogTag::normal},
                      {u"%1 has no API key: set %2 (in “AI services”, or in the environment), "
                       u"or choose another method — names come from auto."_s.arg(c.service, c.key),
                       LogTag::warn}}));
    }
}

TEST_F(NameDispatch, claude_answers_are_split_cleaned_and_repaired)
{
    const std::string answer =
        R"~(```json
["Velvet Engine - Static Bloom - Copper Owls - Minute Hand", "Queen - Night (Radio Edit)", "Extra - Name"]
```)~";
    const nlohmann::ordered_json body = {
        {"content", nlohmann::ordered_json::array({{{"type", "text"}, {"text", answer}}})}};
    test::LocalHttpsServer server(
        u"localhost.pem"_s, u"localhost.key"_s,
        test::http_response("200 OK", QByteArray::fromStdString(body.dump())));
    QFile ca(test::cert_path(u"ca.pem"_s));
    ASSERT_TRUE(ca.open(QIODevice::ReadOnly));
    AiServices services;
    services.claude = AiService{server.base_url(), {QSslCertificate(ca.readAll())}, 10000};
    const test::ScopedEnv key("ANTHROPIC_API_KEY", QByteArray("sk-test"));

    const QStringList raw = {u"Deep Water - Low Tide"_s, u"Queen - Bohemian Rhapsody"_s};
    const test::CallOutcome outcome = test::call_off_thread(
        [&] { return *_generate_names(u"claude"_s, {}, raw, raw, false, false, log(), services); });
    ASSERT_FALSE(outcome.failure);
    ASSERT_EQ(outcome.names.size(), 2);  // the third name has no track to pair with
    EXPECT_EQ(outcome.names[0], u"Copper Owls - Minute Hand"_s);
    // "Queen" stayed the artist: the vowel rule changes its first "u" (its first vowel).
    EXPECT_THAT(outcome.names[1].toStdString(), testing::MatchesRegex("Q[aeio]een - Night"));
    EXPECT_EQ(logged, (QList<LogLine>{{u"asking Claude for fake names..."_s, LogTag::normal}}));
}

TEST_F(NameDispatch, the_model_server_and_a_retired_model_speak_in_the_jobs_log)
{
    const test::ScopedEnv key("ANTHROPIC_API_KEY", QByteArray("sk-test"));
    test::LocalHttpsServer claude(u"localhost.pem"_s, u"localhost.key"_s,
                                  [](const test::ReceivedRequest& request) {
                                      if (request.method == "GET") {
                                          return test::claude_models({u"claude-sonnet-9"_s});
                                      }
                                      return test::requested_model(request) == u"claude-sonnet-9"_s
                                                 ? test::claude_answer(R"(["Ice - Cube"])")
                                                 : test::claude_unknown_model(u"x"_s);
                                  });
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    AiServices services;
    services.claude = test::local_service(claude);
    services.openai = AiService{u"http://127.0.0.1:%1/v1"_s.arg(closed.serverPort()), {}, 2000};
    closed.close();

    const QStringList raw = {u"Deep Water - Low Tide"_s};
    const test::CallOutcome outcome = test::call_off_thread(
        [&] { return *_generate_names(u"claude"_s, {}, raw, raw, false, false, log(), services); });
    EXPECT_EQ(outcome.names, QStringList{u"Ice - Cube"_s});
    EXPECT_EQ(
        logged,
        (QList<LogLine>{{u"asking Claude for fake names..."_s, LogTag::normal},
                        {u"claude-sonnet-4-6 is no longer served; using claude-sonnet-9 instead."_s,
                         LogTag::warn}}));

    logged.clear();
    const QStringList fallback =
        *_generate_names(u"openai"_s, {}, raw, raw, false, false, log(), services);
    EXPECT_EQ(fallback.size(), 1);
    EXPECT_EQ(logged,
              (QList<LogLine>{{u"asking the model server for fake names..."_s, LogTag::normal},
                              {u"The model server failed: nothing answers at the model server's "
                               u"address: is the model server running? — falling back to auto."_s,
                               LogTag::warn}}));
}

TEST_F(NameDispatch, auto_hands_out_the_shipped_list_to_names_no_rule_touches)
{
    const QStringList pool = shipped_names();
    ASSERT_GE(pool.size(), 150);
    QStringList raw = {u"AC/DC - Night Shift"_s, u"Queen - Tipsy"_s, u"Unknown &amp; Co - A"_s};
    for (int i = 0; i < pool.size(); ++i) {
        raw.append(u"Nobody %1 - Nothing"_s.arg(i));
    }
    const QStringList names = *generate(u"auto"_s, raw);
    ASSERT_EQ(names.size(), raw.size());
    EXPECT_EQ(names[1], u"Kings - Sober"_s);
    // "AC/DC" is cleaned to "AC-DC" before the rules see it, so it takes a pool name too;
    // every pool name is handed out once, in a fresh order each run.
    QStringList handed_out = QStringList{names[0], names[2]} + names.mid(3, pool.size() - 2);
    EXPECT_EQ(QSet<QString>(handed_out.begin(), handed_out.end()),
              QSet<QString>(pool.begin(), pool.end()));
    // Once the list is used up, its artists are paired with its titles: never a real name.
    for (qsizetype i = pool.size() + 1; i < names.size(); ++i) {
        EXPECT_FALSE(pool.contains(names[i])) << names[i].toStdString();
        EXPECT_FALSE(names[i].startsWith(u"Nobody"_s)) << names[i].toStdString();
        EXPECT_TRUE(names[i].contains(u" - "_s)) << names[i].toStdString();
    }
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
    EXPECT_TRUE(logged.isEmpty());
    const QStringList again = *generate(u"auto"_s, raw);
    EXPECT_NE(again.mid(3, 20), names.mid(3, 20));
}

TEST_F(NameDispatch, list_methods_give_the_file_lines_or_nothing_when_it_is_missing)
{
    const QStringList raw = {u"A - B"_s};
    EXPECT_EQ(generate(u"txt_default"_s, raw), shipped_names());
    EXPECT_EQ(generate(u"txt_custom"_s, raw, false, false,
                       list_file("  One - 1 \r\n\r\nTwo - 2\rThree - 3\n")),
              (QStringList{u"One - 1"_s, u"Two - 2"_s, u"Three - 3"_s}));
    EXPECT_EQ(generate(u"txt_custom"_s, raw, false, false, list_file(" \n\n\t\n")), QStringList());
    EXPECT_TRUE(logged.isEmpty());

    const QString missing = dir.filePath(u"gone.txt"_s);
    EXPECT_EQ(generate(u"txt_custom"_s, raw, true, true, missing), std::nullopt);
    EXPECT_EQ(logged, (QList<LogLine>{{u"txt not found: "_s + missing, LogTag::warn}}));
}

TEST_F(NameDispatch, unreadable_list_files_fail_with_a_clear_error)
{
    QDir(dir.path()).mkdir(u"folder.txt"_s);
    EXPECT_THAT(
        [&] { generate(u"txt_custom"_s, {u"A"_s}, false, false, dir.filePath(u"folder.txt"_s)); },
        testing::ThrowsMessage<Error>(testing::HasSubstr("“folder.txt” is a folder")));
    const QString latin = list_file("Caf\xe9 - Noir\n");
    EXPECT_THAT([&] { generate(u"txt_custom"_s, {u"A"_s}, false, false, latin); },
                testing::ThrowsMessage<Error>(testing::HasSubstr("is not UTF-8 text")));
}

TEST_F(NameDispatch, remix_methods_make_one_name_per_track)
{
    const QStringList raw = {u"01 - Deep Water - Low Tide"_s, u"Glass Harbour - Open Road"_s,
                             u"Intro"_s};
    EXPECT_EQ(generate(u"shuffle_mix"_s, raw)->size(), 3);
    EXPECT_EQ(generate(u"word_scramble"_s, raw)->size(), 3);
    // One word cannot be scrambled: a name of the shipped list takes its place.
    const QStringList intro = *generate(u"word_scramble"_s, {u"Intro"_s});
    ASSERT_EQ(intro.size(), 1);
    EXPECT_TRUE(shipped_names().contains(intro.first())) << intro.first().toStdString();
    EXPECT_EQ(generate(u"Claude"_s, raw), QStringList());  // ids are matched exactly
    EXPECT_TRUE(logged.isEmpty());
}

TEST_F(NameDispatch, no_method_that_invents_or_remixes_gives_a_real_name)
{
    const QStringList two = {u"Glass Harbour - Open Road"_s, u"Deep Water - Low Tide"_s};
    const QStringList three = two + QStringList{u"Silver Lanterns - Paper Moon"_s};
    const QStringList lone_words = {u"Intro"_s, u"Outro"_s};
    const struct {
        const char* what;
        QString method;
        QStringList raw;
        bool cross = false;
        bool scramble = false;
    } cases[] = {
        {"mix of two", u"shuffle_mix"_s, two},
        {"mix of three", u"shuffle_mix"_s, three},
        {"scramble of single words", u"word_scramble"_s, lone_words},
        {"auto with a real name that reads like a parody",
         u"auto"_s,
         {u"Queen - Tipsy"_s, u"Kings - Sober"_s}},
        {"both boosters on two", u"auto"_s, two, true, true},
        {"mix booster on the AI fallback", u"claude"_s, three, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList cleaned;
        for (const QString& name : c.raw) {
            cleaned.append(sanitize_track_name(name));
        }
        QSet<QString> real;
        for (const QString& name : c.raw + cleaned) {
            real.insert(name.toCaseFolded());
        }
        for (int run = 0; run < 40; ++run) {
            const QStringList names =
                *_generate_names(c.method, {}, c.raw, cleaned, c.cross, c.scramble, log());
            ASSERT_EQ(names.size(), c.raw.size());
            for (const QString& name : names) {
                QString bare = name;
                bare.remove(QRegularExpression(u" \\[Version [^\\]]*\\]$"_s));
                ASSERT_FALSE(real.contains(bare.toCaseFolded())) << name.toStdString();
            }
        }
    }
    // A list of the DJ's own is used as written, real names and all.
    const QString list = list_file("Glass Harbour - Open Road\n");
    EXPECT_EQ(generate(u"txt_custom"_s, two, false, false, list), QStringList{two.first()});
}

TEST_F(NameDispatch, boosters_log_what_they_do_and_work_on_the_whole_list)
{
    QByteArray two_hundred;
    for (int i = 0; i < 200; ++i) {
        two_hundred += "Artist" + QByteArray::number(i) + " - Title" + QByteArray::number(i) + "\n";
    }
    const QString list = list_file(two_hundred);
    const QStringList mixed = *generate(u"txt_custom"_s, {u"A - B"_s}, true, false, list);
    EXPECT_EQ(mixed.size(), 200);
    EXPECT_EQ(logged, (QList<LogLine>{{u"\napplying chaos boosters..."_s, LogTag::section},
                                      {u"  🔀 cross-track mix"_s, LogTag::ok}}));

    logged.clear();
    generate(u"no_such_method"_s, {u"A - B"_s}, false, true);
    EXPECT_EQ(logged, (QList<LogLine>{{u"\napplying chaos boosters..."_s, LogTag::section},
                                      {u"  🎲 word scramble"_s, LogTag::ok}}));
}

}  // namespace
}  // namespace km::names

namespace km::names {
namespace {

// Names as outside sources send them: every control character class, marks no one sees, line
// breaks inside a name, names that are no names, and one longer than a file name may be.
const QStringList HOSTILE_NAMES = {
    u"Null\u0000Byte - Title"_s,
    u"Start\u0001Of - Heading"_s,
    u"\u001B[31mRed\u001B[0m - Escape"_s,
    u"Bell\u0007 - Ring"_s,
    u"Del\u007F - Ete"_s,
    u"C1\u0085Next - Line\u009B"_s,
    u"\uFEFFMarked - Order"_s,
    u"Carriage\rReturn - Split"_s,
    u"Line\nFeed - Split"_s,
    u"Tab\tbed - Name"_s,
    u"."_s,
    u".."_s,
    u"   "_s,
    QString(100, u'x').replace(u'x', u"🎛"_s) + u" - Long"_s,
};

bool is_safe(const QString& name)
{
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || c == QChar(0xFEFF) ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            return false;
        }
    }
    return is_usable_name(name) && name == name.trimmed();
}

TEST_F(NameDispatch, hostile_names_from_every_source_come_out_as_safe_names)
{
    const QStringList raw = {u"Deep Water - Low Tide"_s, u"Queen - Bohemian Rhapsody"_s};
    // An AI service's answer holding them.
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const QString& name : HOSTILE_NAMES) {
        array.push_back(name.toStdString());
    }
    test::LocalHttpsServer server(u"localhost.pem"_s, u"localhost.key"_s,
                                  test::http_response("200 OK", test::claude_answer(array.dump())));
    QFile ca(test::cert_path(u"ca.pem"_s));
    ASSERT_TRUE(ca.open(QIODevice::ReadOnly));
    AiServices services;
    services.claude = AiService{server.base_url(), {QSslCertificate(ca.readAll())}, 10000};
    const test::ScopedEnv key("ANTHROPIC_API_KEY", QByteArray("sk-test"));
    QStringList many;
    for (qsizetype i = 0; i < HOSTILE_NAMES.size(); ++i) {
        many.append(raw[i % 2] + QString::number(i));
    }
    const test::CallOutcome outcome = test::call_off_thread([&] {
        return *_generate_names(u"claude"_s, {}, many, many, false, false, log(), services);
    });
    ASSERT_FALSE(outcome.failure);
    ASSERT_EQ(outcome.names.size(), HOSTILE_NAMES.size());

    // A list file of them, the DJ's own and the boosters over it.
    QByteArray list = "\xEF\xBB\xBF";  // a byte-order mark, as some editors save
    for (const QString& name : HOSTILE_NAMES) {
        list += name.toUtf8() + '\n';
    }
    const QString file = list_file(list);
    const QStringList from_list = *generate(u"txt_custom"_s, raw, false, false, file);
    const QStringList boosted = *generate(u"txt_custom"_s, raw, true, true, file);
    EXPECT_EQ(from_list.first(), u"NullByte - Title"_s);
    EXPECT_FALSE(from_list.contains(u"."_s));
    EXPECT_TRUE(from_list.contains(u"Marked - Order"_s));
    EXPECT_TRUE(from_list.contains(u"Carriage"_s) && from_list.contains(u"Return - Split"_s));

    for (const QStringList& names : {outcome.names, from_list, boosted}) {
        for (const QString& name : names) {
            EXPECT_TRUE(is_safe(name)) << name.toStdString();
        }
    }
}

}  // namespace
}  // namespace km::names
