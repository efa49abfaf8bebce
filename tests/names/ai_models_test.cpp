#include "ai_fixtures.h"
#include "base/error.h"
#include "local_https_server.h"
#include "names/ai_names.h"
#include "services/ai_client.h"
#include "services/api_key_store.h"
#include "services/model_lists.h"
#include "support/qt_printers.h"
#include "support/scoped_env.h"

#include <QDir>

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using nlohmann::ordered_json;

namespace km::names {
namespace {

using test::LocalHttpsServer;
using test::ReceivedRequest;

const QByteArray CLAUDE_KEY = "sk-ant-secret-1";
const QByteArray GEMINI_KEY = "AIza-secret-2";
const QByteArray OPENAI_KEY = "sk-openai-secret-3";
const QStringList NAMES = {u"Deep Water - Low Tide"_s};

struct ServiceCase {
    const char* label;
    AiServiceId id;
    bool plain_http;
    QByteArray (*answer)(const std::string&, const std::string&);
    QByteArray (*unknown_model)(const QString&);
    QByteArray (*models)(const QStringList&);
    const char* model_variable;
    const char* model_member;
};

const ServiceCase CLAUDE{"claude",
                         AiServiceId::claude,
                         false,
                         test::claude_answer,
                         test::claude_unknown_model,
                         test::claude_models,
                         "KESTRINE_MOCKUP_CLAUDE_MODEL",
                         "claude_model"};
const ServiceCase GEMINI{"gemini",
                         AiServiceId::gemini,
                         false,
                         test::gemini_answer,
                         test::gemini_unknown_model,
                         test::gemini_models,
                         "KESTRINE_MOCKUP_GEMINI_MODEL",
                         "gemini_model"};
const ServiceCase OPENAI{"openai",
                         AiServiceId::openai,
                         true,
                         test::openai_answer,
                         test::openai_unknown_model,
                         test::openai_models,
                         "KESTRINE_MOCKUP_OPENAI_MODEL",
                         "openai_model"};

std::unique_ptr<LocalHttpsServer> server_for(const ServiceCase& service, test::Responder responder)
{
    return service.plain_http ? std::make_unique<LocalHttpsServer>(std::move(responder))
                              : std::make_unique<LocalHttpsServer>(
                                    u"localhost.pem"_s, u"localhost.key"_s, std::move(responder));
}

AiService where(const ServiceCase& service, const LocalHttpsServer& server)
{
    return service.plain_http ? test::local_openai_service(server) : test::local_service(server);
}

QStringList call(AiServiceId id, const AiService& service)
{
    switch (id) {
        case AiServiceId::claude:
            return call_claude(NAMES, service);
        case AiServiceId::gemini:
            return call_gemini(NAMES, service);
        case AiServiceId::openai:
            break;
    }
    return call_openai_compatible(NAMES, service);
}

bool is_list_request(const ReceivedRequest& request)
{
    return request.method == "GET";
}

class AiModels : public testing::Test {
protected:
    void SetUp() override { QDir(settings_dir()).removeRecursively(); }
    void TearDown() override { QDir(settings_dir()).removeRecursively(); }

    LogFn log()
    {
        return [this](const QString& text, LogTag tag) { logged.append({text, tag}); };
    }

    // A key, an address or a query may end up in a log, an error text or a proxy's records:
    // none of them may ever hold a key.
    void expect_no_key_anywhere(const LocalHttpsServer& server, const test::CallOutcome& outcome)
    {
        QStringList texts{outcome.failure.value_or(QString())};
        for (const LogLine& line : logged) {
            texts.append(line.text);
        }
        for (const ReceivedRequest& request : server.requests()) {
            texts.append(QString::fromUtf8(request.path + '?' + request.query));
        }
        for (const QString& text : texts) {
            for (const QByteArray& key : {CLAUDE_KEY, GEMINI_KEY, OPENAI_KEY}) {
                EXPECT_FALSE(text.contains(QString::fromUtf8(key))) << text.toStdString();
            }
        }
    }

    QList<LogLine> logged;
    const test::ScopedEnv m_claude{"ANTHROPIC_API_KEY", CLAUDE_KEY};
    const test::ScopedEnv m_gemini{"GEMINI_API_KEY", GEMINI_KEY};
    const test::ScopedEnv m_openai{"OPENAI_API_KEY", OPENAI_KEY};
};

TEST_F(AiModels, a_retired_default_gives_way_to_the_newest_of_its_family_once_per_run)
{
    const struct {
        const ServiceCase& service;
        QString retired;
        QStringList listed;
        QString pick;
    } cases[] = {
        {CLAUDE,
         u"claude-sonnet-4-6"_s,
         {u"claude-opus-5-1"_s, u"claude-sonnet-5-5"_s, u"claude-haiku-5-0"_s,
          u"claude-sonnet-5-0"_s},
         u"claude-sonnet-5-5"_s},
        {GEMINI,
         u"gemini-flash-latest"_s,
         {u"gemini-3.5-flash-lite"_s, u"gemini-4.0-flash-preview"_s, u"gemini-3.5-flash"_s,
          u"gemini-3.5-flash-image"_s, u"gemini-3.0-flash"_s, u"gemini-3.5-pro"_s},
         u"gemini-3.5-flash"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service.label);
        logged.clear();
        const auto server = server_for(c.service, [&c](const ReceivedRequest& request) {
            if (is_list_request(request)) {
                return c.service.models(c.listed);
            }
            return test::requested_model(request) == c.pick
                       ? c.service.answer(R"(["Copper Owls - Minute Hand"])", "")
                       : c.service.unknown_model(test::requested_model(request));
        });
        AiService service = where(c.service, *server);
        service.picks = std::make_shared<ModelPicks>();
        service.log = log();

        const test::CallOutcome first =
            test::call_off_thread([&] { return call(c.service.id, service); });
        ASSERT_FALSE(first.failure) << first.failure->toStdString();
        EXPECT_EQ(first.names, QStringList{u"Copper Owls - Minute Hand"_s});
        ASSERT_EQ(server->requests().size(), 3);
        EXPECT_EQ(test::requested_model(server->requests()[0]), c.retired);
        EXPECT_TRUE(is_list_request(server->requests()[1]));
        EXPECT_EQ(test::requested_model(server->requests()[2]), c.pick);
        EXPECT_EQ(
            logged,
            (QList<LogLine>{{u"%1 is no longer served; using %2 instead."_s.arg(c.retired, c.pick),
                             LogTag::warn}}));
        EXPECT_EQ(service.picks->pick_for(c.retired), c.pick);

        // The rest of the run asks the pick at once.
        const test::CallOutcome second =
            test::call_off_thread([&] { return call(c.service.id, service); });
        EXPECT_FALSE(second.failure);
        ASSERT_EQ(server->requests().size(), 4);
        EXPECT_EQ(test::requested_model(server->requests()[3]), c.pick);
        EXPECT_EQ(logged.size(), 1);
        expect_no_key_anywhere(*server, second);
    }
}

TEST_F(AiModels, a_model_the_dj_set_is_never_replaced)
{
    enum class Where { environment, config_file, request };
    const struct {
        const ServiceCase& service;
        Where where;
        QString failure;
    } cases[] = {
        {CLAUDE, Where::config_file,
         u"Claude has no model “retired-1” (set in config.json as claude_model): choose another"_s},
        {CLAUDE, Where::environment,
         u"Claude has no model “retired-1” (set in KESTRINE_MOCKUP_CLAUDE_MODEL): choose another"_s},
        {GEMINI, Where::request,
         u"Gemini has no model “retired-1” (given with --model): choose another"_s},
        {GEMINI, Where::config_file,
         u"Gemini has no model “retired-1” (set in config.json as gemini_model): choose another"_s},
        {OPENAI, Where::config_file,
         u"the model server has no model “retired-1” (set in config.json as openai_model): "
         u"choose another"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.service.label) + " " + std::to_string(int(c.where)));
        QDir(settings_dir()).removeRecursively();
        logged.clear();
        const auto server = server_for(c.service, [&c](const ReceivedRequest& request) {
            return is_list_request(request) ? c.service.models({u"newer-2"_s})
                                            : c.service.unknown_model(u"retired-1"_s);
        });
        AiService service = where(c.service, *server);
        service.log = log();
        std::optional<test::ScopedEnv> variable;
        if (c.where == Where::environment) {
            variable.emplace(c.service.model_variable, QByteArray("retired-1"));
        } else if (c.where == Where::config_file) {
            save_setting(QString::fromUtf8(c.service.model_member), u"retired-1"_s);
        } else {
            service.model = u"retired-1"_s;
        }
        const test::CallOutcome outcome =
            test::call_off_thread([&] { return call(c.service.id, service); });
        EXPECT_EQ(outcome.failure, c.failure);
        ASSERT_EQ(server->requests().size(), 1);  // no list asked, no other model tried
        EXPECT_EQ(test::requested_model(server->requests()[0]), u"retired-1"_s);
        EXPECT_TRUE(logged.isEmpty());
    }
}

TEST_F(AiModels, thinking_comes_first_and_only_the_answer_is_read)
{
    const ordered_json claude = {
        {"content",
         ordered_json::array(
             {{{"type", "thinking"}, {"thinking", "[\"Not - This\"]"}, {"signature", "x"}},
              {{"type", "redacted_thinking"}, {"data", "abc"}},
              {{"type", "text"}, {"text", "[\"Copper Owls - Minute Hand\", "}},
              {{"type", "text"}, {"text", "\"Ice - Cube\"]"}}})},
        {"stop_reason", "end_turn"}};
    const ordered_json gemini = {
        {"candidates",
         ordered_json::array(
             {{{"content",
                {{"parts", ordered_json::array({{{"text", "[\"Not - This\"]"}, {"thought", true}},
                                                {{"text", "[\"Copper Owls - Minute Hand\", "},
                                                 {"thoughtSignature", "c2ln"}},
                                                {{"text", "\"Ice - Cube\"]"}}})}}},
               {"finishReason", "STOP"}}})}};
    const std::string think =
        "<think>\nThe DJ wants [\"Not - This\"]\n</think>\n\n"
        "[\"Copper Owls - Minute Hand\", \"Ice - Cube\"]";
    const struct {
        const ServiceCase& service;
        QByteArray response;
    } cases[] = {
        {CLAUDE, test::http_response("200 OK", QByteArray::fromStdString(claude.dump()))},
        {GEMINI, test::http_response("200 OK", QByteArray::fromStdString(gemini.dump()))},
        {OPENAI, test::openai_answer(think, "stop")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service.label);
        const test::ScopedEnv model("KESTRINE_MOCKUP_OPENAI_MODEL", QByteArray("local-1"));
        const auto server =
            server_for(c.service, [&c](const ReceivedRequest&) { return c.response; });
        const test::CallOutcome outcome =
            test::call_off_thread([&] { return call(c.service.id, where(c.service, *server)); });
        ASSERT_FALSE(outcome.failure) << outcome.failure->toStdString();
        EXPECT_EQ(outcome.names, (QStringList{u"Copper Owls - Minute Hand"_s, u"Ice - Cube"_s}));
    }
}

TEST_F(AiModels, an_answer_cut_at_the_output_limit_says_so)
{
    const struct {
        const ServiceCase& service;
        QByteArray response;
    } cases[] = {
        {CLAUDE, test::claude_answer(R"(["Copper Owls - Minute Hand", "Ice)", "max_tokens")},
        // A thinking model that used up its room answers with no text at all.
        {GEMINI,
         test::http_response(
             "200 OK",
             R"({"candidates": [{"content": {"role": "model"}, "finishReason": "MAX_TOKENS"}]})")},
        {OPENAI, test::openai_answer(R"(["Copper Owls - Minute Hand", )", "length")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service.label);
        const test::ScopedEnv model("KESTRINE_MOCKUP_OPENAI_MODEL", QByteArray("local-1"));
        const auto server =
            server_for(c.service, [&c](const ReceivedRequest&) { return c.response; });
        const test::CallOutcome outcome =
            test::call_off_thread([&] { return call(c.service.id, where(c.service, *server)); });
        EXPECT_EQ(outcome.failure, u"the answer was cut at the output limit"_s);
    }
}

TEST_F(AiModels, gemini_asks_for_the_least_thinking_each_generation_accepts)
{
    const struct {
        const char* model;
        ordered_json thinking;
    } cases[] = {
        {"gemini-flash-latest", {{"thinkingLevel", "minimal"}}},
        {"gemini-3-pro-preview", {{"thinkingLevel", "low"}}},
        {"gemini-2.5-flash", {{"thinkingBudget", 0}}},
        {"gemini-2.5-pro", {{"thinkingBudget", 128}}},
        {"gemini-2.0-flash", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        const test::ScopedEnv model("KESTRINE_MOCKUP_GEMINI_MODEL", QByteArray(c.model));
        const auto server = server_for(
            GEMINI, [](const ReceivedRequest&) { return test::gemini_answer("[]", "STOP"); });
        EXPECT_FALSE(test::call_off_thread([&] {
                         return call_gemini(NAMES, where(GEMINI, *server));
                     }).failure);
        ASSERT_EQ(server->requests().size(), 1);
        const ordered_json config =
            ordered_json::parse(server->requests()[0].body.toStdString())["generationConfig"];
        EXPECT_EQ(config.value("thinkingConfig", ordered_json()), c.thinking);
    }

    // A model that does not know the setting refuses it; asked once more without it.
    const auto server = server_for(GEMINI, [](const ReceivedRequest& request) {
        return request.body.contains("thinkingConfig")
                   ? test::http_response(
                         "400 Bad Request",
                         R"({"error": {"code": 400, "message": "Thinking level is not supported for this model.", "status": "INVALID_ARGUMENT"}})")
                   : test::gemini_answer(R"(["Ice - Cube"])", "STOP");
    });
    const test::CallOutcome outcome =
        test::call_off_thread([&] { return call_gemini(NAMES, where(GEMINI, *server)); });
    ASSERT_FALSE(outcome.failure) << outcome.failure->toStdString();
    EXPECT_EQ(outcome.names, QStringList{u"Ice - Cube"_s});
    ASSERT_EQ(server->requests().size(), 2);
    EXPECT_EQ(ordered_json::parse(
                  server->requests()[1].body.toStdString())["generationConfig"]["maxOutputTokens"],
              4000);
}

TEST(ModelChoice, the_request_wins_then_the_environment_then_config_json_then_the_default)
{
    QDir(settings_dir()).removeRecursively();
    EXPECT_EQ(model_choice(AiServiceId::claude).id, u"claude-sonnet-4-6"_s);
    EXPECT_EQ(model_choice(AiServiceId::gemini).id, u"gemini-flash-latest"_s);
    EXPECT_EQ(model_choice(AiServiceId::openai).id, QString());
    EXPECT_EQ(model_choice(AiServiceId::claude).source, ModelChoice::Source::built_in);

    save_setting(u"claude_model"_s, u"from-file"_s);
    EXPECT_EQ(model_choice(AiServiceId::claude).id, u"from-file"_s);
    EXPECT_EQ(model_choice(AiServiceId::claude).source, ModelChoice::Source::config_file);
    {
        const test::ScopedEnv variable("KESTRINE_MOCKUP_CLAUDE_MODEL", QByteArray("from-env"));
        EXPECT_EQ(model_choice(AiServiceId::claude).id, u"from-env"_s);
        EXPECT_EQ(model_choice(AiServiceId::claude, u"asked"_s).id, u"asked"_s);
        EXPECT_EQ(model_choice(AiServiceId::claude, u"asked"_s).source,
                  ModelChoice::Source::request);
    }
    {
        const test::ScopedEnv empty("KESTRINE_MOCKUP_CLAUDE_MODEL", QByteArray());
        EXPECT_EQ(model_choice(AiServiceId::claude).id, u"from-file"_s);
    }
    save_setting(u"claude_model"_s, QString());  // an emptied field means the default again
    EXPECT_EQ(model_choice(AiServiceId::claude).id, u"claude-sonnet-4-6"_s);
    QDir(settings_dir()).removeRecursively();
}

TEST(ModelLists, the_newest_of_the_defaults_family_is_picked)
{
    const struct {
        const char* what;
        AiServiceId service;
        QStringList ids;
        std::optional<QString> pick;
    } cases[] = {
        {"claude: first sonnet in the list's order",
         AiServiceId::claude,
         {u"claude-opus-5"_s, u"claude-sonnet-5-5"_s, u"claude-sonnet-5-0"_s},
         u"claude-sonnet-5-5"_s},
        {"claude: the failed one left out",
         AiServiceId::claude,
         {u"claude-sonnet-4-6"_s, u"claude-sonnet-4-5"_s},
         u"claude-sonnet-4-5"_s},
        {"claude: no sonnet", AiServiceId::claude, {u"claude-opus-5"_s}, std::nullopt},
        {"gemini: lite, image, tts, live, audio and embedding are not the family",
         AiServiceId::gemini,
         {u"gemini-9-flash-lite"_s, u"gemini-9-flash-image"_s, u"gemini-9-flash-tts"_s,
          u"gemini-9-flash-live"_s, u"gemini-9-flash-native-audio"_s, u"gemini-embedding-9-flash"_s,
          u"gemini-2.5-flash"_s},
         u"gemini-2.5-flash"_s},
        {"gemini: a stable model before a newer preview",
         AiServiceId::gemini,
         {u"gemini-3-flash-preview"_s, u"gemini-2.0-flash-exp"_s, u"gemini-2.5-flash"_s},
         u"gemini-2.5-flash"_s},
        {"gemini: the highest version, its plain id first",
         AiServiceId::gemini,
         {u"gemini-2.0-flash"_s, u"gemini-2.5-flash-001"_s, u"gemini-2.5-flash"_s,
          u"gemini-10-flash"_s, u"gemini-2.0-flash-001"_s},
         u"gemini-10-flash"_s},
        {"gemini: only previews",
         AiServiceId::gemini,
         {u"gemini-3-flash-preview"_s, u"gemini-2.5-flash-preview-05-20"_s},
         u"gemini-3-flash-preview"_s},
        {"openai has no default to replace", AiServiceId::openai, {u"llama3"_s}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(newest_of_family(c.service, c.ids, {u"claude-sonnet-4-6"_s}), c.pick);
    }
}

TEST(ModelLists, lists_are_read_in_each_services_shape)
{
    EXPECT_EQ(
        model_ids_in(
            AiServiceId::claude,
            R"({"data": [{"id": "old", "created_at": "2025-01-01T00:00:00Z"}, {"id": "undated"},
                         {"id": "new", "created_at": "2026-05-01T00:00:00Z"}], "has_more": false})"),
        (QStringList{u"new"_s, u"old"_s, u"undated"_s}));
    EXPECT_EQ(
        model_ids_in(
            AiServiceId::gemini,
            R"({"models": [{"name": "models/gemini-x", "supportedGenerationMethods": ["generateContent"]},
                                          {"name": "models/embedding-1", "supportedGenerationMethods": ["embedContent"]}]})"),
        QStringList{u"gemini-x"_s});
    EXPECT_EQ(
        model_ids_in(AiServiceId::openai, R"({"object": "list", "data": [{"id": "qwen3:8b"}]})"),
        QStringList{u"qwen3:8b"_s});
    EXPECT_THROW(model_ids_in(AiServiceId::openai, R"({"models": []})"), Error);
    EXPECT_THROW(model_ids_in(AiServiceId::claude, "<html>"), Error);
}

}  // namespace
}  // namespace km::names
