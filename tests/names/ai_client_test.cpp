#include "services/ai_client.h"
#include "names/ai_names.h"

#include "base/job_stop.h"
#include "local_https_server.h"
#include "names/ai_prompt.h"
#include "support/qt_printers.h"
#include "support/scoped_env.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>

using namespace Qt::Literals::StringLiterals;
using nlohmann::ordered_json;
using testing::HasSubstr;

namespace km::names {
namespace {

using test::LocalHttpsServer;

// Characters that would end a query value or a header early if sent as they are.
const QByteArray CLAUDE_KEY = "sk-ant-test+key/=&x";
const QByteArray GEMINI_KEY = "AIza+te st&key=1#frag%2F/ü";

const QStringList REAL_NAMES = {u"01_Deep_Water - Low Tide"_s, u"Björk - Army of Me"_s};

enum class Service { claude, gemini };

const char* name_of(Service service)
{
    return service == Service::claude ? "claude" : "gemini";
}

QByteArray ca_certificate()
{
    QFile file(test::cert_path(u"ca.pem"_s));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

AiService local_service(const LocalHttpsServer& server, int timeout_ms = 10000)
{
    return AiService{server.base_url(), {QSslCertificate(ca_certificate())}, timeout_ms};
}

// Each service's answer envelope around the text that holds the names.
QByteArray answer_body(Service service, const std::string& text)
{
    const ordered_json body =
        service == Service::claude
            ? ordered_json{{"id", "msg_1"},
                           {"content", ordered_json::array({{{"type", "text"}, {"text", text}}})}}
            : ordered_json{
                  {"candidates",
                   ordered_json::array({{{"content",
                                          {{"parts", ordered_json::array({{{"text", text}}})},
                                           {"role", "model"}}}}})}};
    return QByteArray::fromStdString(body.dump());
}

class AiClient : public testing::Test {
protected:
    test::CallOutcome call(Service service, const AiService& where,
                           const QStringList& names = REAL_NAMES)
    {
        return test::call_off_thread([service, where, names] {
            return service == Service::claude ? call_claude(names, where)
                                              : call_gemini(names, where);
        });
    }

    // A failure text may be logged and shown: it must never carry the key or the address.
    static void expect_discreet(const QString& failure, const QString& base_url)
    {
        for (const QString& secret :
             {QString::fromUtf8(CLAUDE_KEY), QString::fromUtf8(GEMINI_KEY),
              QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(GEMINI_KEY))), base_url,
              u"127.0.0.1"_s, u"key="_s, u"generateContent"_s, u"/v1"_s}) {
            EXPECT_FALSE(failure.contains(secret)) << failure.toStdString();
        }
    }

    const test::ScopedEnv m_claude_key{"ANTHROPIC_API_KEY", CLAUDE_KEY};
    const test::ScopedEnv m_gemini_key{"GEMINI_API_KEY", GEMINI_KEY};
};

std::vector<std::string> member_names(const ordered_json& object)
{
    std::vector<std::string> names;
    for (auto it = object.begin(); it != object.end(); ++it) {
        names.push_back(it.key());
    }
    return names;
}

void expect_prompt_for_real_names(const std::string& prompt)
{
    const QStringList lines = QString::fromStdString(prompt).split(u'\n');
    ASSERT_EQ(lines.size(), 28);
    EXPECT_EQ(lines[0], build_prompt({}).split(u'\n')[0]);
    EXPECT_EQ(lines.mid(24),
              (QStringList{u"Now transform these tracks:"_s, u""_s,
                           u"1. 01_Deep_Water - Low Tide"_s, u"2. Björk - Army of Me"_s}));
}

TEST_F(AiClient, claude_request_sends_key_headers_and_body_in_order)
{
    LocalHttpsServer server(
        u"localhost.pem"_s, u"localhost.key"_s,
        test::http_response(
            "200 OK", answer_body(Service::claude, R"(["Bjerk - Navy of You", "Ice - Cube"])")));
    const test::CallOutcome outcome = call(Service::claude, local_service(server));

    ASSERT_FALSE(outcome.failure) << outcome.failure->toStdString();
    EXPECT_EQ(outcome.names, (QStringList{u"Bjerk - Navy of You"_s, u"Ice - Cube"_s}));
    ASSERT_EQ(server.requests().size(), 1);
    const test::ReceivedRequest& request = server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/v1/messages");
    EXPECT_EQ(request.query, "");
    EXPECT_EQ(request.header("x-api-key"), CLAUDE_KEY);
    EXPECT_EQ(request.header("anthropic-version"), "2023-06-01");
    EXPECT_EQ(request.header("content-type"), "application/json");

    const ordered_json body = ordered_json::parse(request.body.toStdString());
    EXPECT_EQ(member_names(body), (std::vector<std::string>{"model", "max_tokens", "messages"}));
    EXPECT_EQ(body["model"], "claude-sonnet-4-6");
    // The answer's 1000 and room for thinking; no sampling settings, which newer models refuse.
    EXPECT_EQ(body["max_tokens"], 4000);
    ASSERT_EQ(body["messages"].size(), 1u);
    EXPECT_EQ(member_names(body["messages"][0]), (std::vector<std::string>{"role", "content"}));
    EXPECT_EQ(body["messages"][0]["role"], "user");
    expect_prompt_for_real_names(body["messages"][0]["content"].get<std::string>());
}

TEST_F(AiClient, gemini_request_sends_key_in_a_header_and_body_in_order)
{
    LocalHttpsServer server(
        u"localhost.pem"_s, u"localhost.key"_s,
        test::http_response(
            "200 OK", answer_body(Service::gemini, "```json\n[\"Bjerk - Navy of You\"]\n```")));
    const test::CallOutcome outcome = call(Service::gemini, local_service(server));

    ASSERT_FALSE(outcome.failure) << outcome.failure->toStdString();
    EXPECT_EQ(outcome.names, QStringList{u"Bjerk - Navy of You"_s});
    ASSERT_EQ(server.requests().size(), 1);
    const test::ReceivedRequest& request = server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/v1beta/models/gemini-flash-latest:generateContent");
    // The key never travels in the address, where proxies and error texts would keep it.
    EXPECT_EQ(request.query, "");
    EXPECT_EQ(request.header("x-goog-api-key"), GEMINI_KEY);
    EXPECT_FALSE(request.has_header("x-api-key"));
    EXPECT_EQ(request.header("content-type"), "application/json");

    const ordered_json body = ordered_json::parse(request.body.toStdString());
    EXPECT_EQ(member_names(body), (std::vector<std::string>{"contents", "generationConfig"}));
    ASSERT_EQ(body["contents"].size(), 1u);
    EXPECT_EQ(member_names(body["contents"][0]), std::vector<std::string>{"parts"});
    ASSERT_EQ(body["contents"][0]["parts"].size(), 1u);
    EXPECT_EQ(member_names(body["contents"][0]["parts"][0]), std::vector<std::string>{"text"});
    expect_prompt_for_real_names(body["contents"][0]["parts"][0]["text"].get<std::string>());
    EXPECT_EQ(member_names(body["generationConfig"]),
              (std::vector<std::string>{"temperature", "maxOutputTokens", "thinkingConfig"}));
    EXPECT_EQ(body["generationConfig"]["temperature"], 0.9);
    EXPECT_EQ(body["generationConfig"]["maxOutputTokens"], 4000);
    EXPECT_EQ(body["generationConfig"]["thinkingConfig"],
              ordered_json({{"thinkingLevel", "minimal"}}));
}

TEST_F(AiClient, answers_are_read_from_each_services_text_path)
{
    const struct {
        std::string text;
        std::optional<QStringList> names;
        const char* failure;
    } cases[] = {
        {R"(["A - B", "C - D", "E - F"])", QStringList{u"A - B"_s, u"C - D"_s, u"E - F"_s}, ""},
        {"```json\n[\"A - B\"]\n```", QStringList{u"A - B"_s}, ""},
        {"[]", QStringList{}, ""},
        {"Here are your fake names:\n1. A - B\n2. C - D", std::nullopt, "not a JSON list of names"},
        {"[\"A - B\", \"C", std::nullopt, "broke off"},
    };
    for (const Service service : {Service::claude, Service::gemini}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(name_of(service)) + ": " + c.text);
            LocalHttpsServer server(u"localhost.pem"_s, u"localhost.key"_s,
                                    test::http_response("200 OK", answer_body(service, c.text)));
            const test::CallOutcome outcome = call(service, local_service(server));
            if (c.names) {
                EXPECT_FALSE(outcome.failure);
                EXPECT_EQ(outcome.names, *c.names);
            } else {
                ASSERT_TRUE(outcome.failure);
                EXPECT_THAT(outcome.failure->toStdString(), HasSubstr(c.failure));
            }
        }
    }
}

TEST_F(AiClient, bodies_without_json_or_without_the_text_fail)
{
    const struct {
        Service service;
        QByteArray body;
        const char* failure;
    } cases[] = {
        {Service::claude, "<html>Bad gateway</html>", "the service's answer was not JSON"},
        {Service::gemini, "", "the service's answer was not JSON"},
        {Service::claude, R"({"content": [{"text": "[]"}], "usage": {"input_tokens": 1e999}})",
         "the service's answer was not JSON"},
        {Service::claude, R"({"content": []})", "held no text where the names should be"},
        {Service::claude, R"({"content": [{"type": "tool_use", "input": {}}]})", "held no text"},
        {Service::claude, R"({"content": [{"text": ["A - B"]}]})", "held no text"},
        {Service::claude, answer_body(Service::gemini, "[]"), "held no text"},
        {Service::gemini, R"({"promptFeedback": {"blockReason": "SAFETY"}})", "held no text"},
        {Service::gemini, R"({"candidates": [{"content": {"parts": "A"}}]})", "held no text"},
        {Service::gemini, R"([{"candidates": []}])", "held no text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(name_of(c.service)) + ": " + c.body.toStdString());
        LocalHttpsServer server(u"localhost.pem"_s, u"localhost.key"_s,
                                test::http_response("200 OK", c.body));
        const test::CallOutcome outcome = call(c.service, local_service(server));
        ASSERT_TRUE(outcome.failure);
        EXPECT_THAT(outcome.failure->toStdString(), HasSubstr(c.failure));
    }
}

TEST_F(AiClient, error_status_fails_with_code_and_reason_and_is_never_followed)
{
    const QByteArray error_body =
        R"({"type": "error", "error": {"type": "authentication_error", "message": "bad key"}})";
    const struct {
        QByteArray status_line;
        QByteArray extra_headers;
        QString failure;
    } cases[] = {
        {"401 Unauthorized", {}, u"HTTP Error 401: Unauthorized"_s},
        {"400 Key Not Valid", {}, u"HTTP Error 400: Key Not Valid"_s},
        {"401 ", {}, u"HTTP Error 401: Unauthorized"_s},
        {"429 ", {}, u"HTTP Error 429: Too Many Requests"_s},
        {"529 ", {}, u"HTTP Error 529: Site Overloaded"_s},
        {"503 ", {}, u"HTTP Error 503: Service Unavailable"_s},
        {"599 ", {}, u"HTTP Error 599: Server Error"_s},
        {"302 Found", "Location: /elsewhere\r\n", u"HTTP Error 302: Found"_s},
    };
    for (const Service service : {Service::claude, Service::gemini}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(name_of(service)) + ": " + c.status_line.toStdString());
            LocalHttpsServer server(
                u"localhost.pem"_s, u"localhost.key"_s,
                test::http_response(c.status_line, error_body, c.extra_headers));
            const test::CallOutcome outcome = call(service, local_service(server));
            ASSERT_TRUE(outcome.failure);
            EXPECT_EQ(*outcome.failure, c.failure);
            EXPECT_EQ(server.requests().size(), 1);
        }
    }
}

TEST_F(AiClient, network_failures_are_described_without_address_or_key)
{
    const QByteArray answer = test::http_response("200 OK", "{}");
    const struct {
        const char* what;
        QString certificate;
        QString key;
        std::optional<QByteArray> response;
        bool trusts_test_ca;
        QString failure;
        qsizetype requests;
    } cases[] = {
        {"never answers", u"localhost.pem"_s, u"localhost.key"_s, std::nullopt, true,
         u"the connection timed out (no data for 0.4 seconds)"_s, 1},
        // Qt would send the request a second time here unless told it cannot.
        {"closes without answering", u"localhost.pem"_s, u"localhost.key"_s, QByteArray(), true,
         u"the service closed the connection before it answered"_s, 1},
        {"self-signed", u"self_signed.pem"_s, u"self_signed.key"_s, answer, true,
         u"the service's certificate is not trusted"_s, 0},
        {"unknown CA", u"localhost.pem"_s, u"localhost.key"_s, answer, false,
         u"the service's certificate is not trusted"_s, 0},
        {"another host", u"other_host.pem"_s, u"other_host.key"_s, answer, true,
         u"the service's certificate is made out to another host"_s, 0},
    };
    for (const Service service : {Service::claude, Service::gemini}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(name_of(service)) + ": " + c.what);
            LocalHttpsServer server(c.certificate, c.key, c.response);
            AiService where = local_service(server, 400);
            if (!c.trusts_test_ca) {
                where.extra_ca.clear();
            }
            const test::CallOutcome outcome = call(service, where);
            ASSERT_TRUE(outcome.failure);
            EXPECT_EQ(*outcome.failure, c.failure);
            expect_discreet(*outcome.failure, server.base_url());
            // Nothing, the key least of all, goes to a server that failed the checks.
            EXPECT_EQ(server.requests().size(), c.requests);
        }
    }
}

TEST_F(AiClient, refused_connection_is_described_without_address_or_key)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString base_url = u"https://127.0.0.1:%1"_s.arg(closed.serverPort());
    closed.close();
    for (const Service service : {Service::claude, Service::gemini}) {
        SCOPED_TRACE(name_of(service));
        const test::CallOutcome outcome = call(service, AiService{base_url, {}, 2000});
        ASSERT_TRUE(outcome.failure);
        EXPECT_EQ(*outcome.failure, u"the service refused the connection"_s);
        expect_discreet(*outcome.failure, base_url);
    }
}

TEST_F(AiClient, missing_or_unsendable_key_fails_before_any_request)
{
    LocalHttpsServer server(u"localhost.pem"_s, u"localhost.key"_s,
                            test::http_response("200 OK", "{}"));
    {
        const test::ScopedEnv claude("ANTHROPIC_API_KEY", std::nullopt);
        const test::ScopedEnv gemini("GEMINI_API_KEY", QByteArray());
        EXPECT_EQ(call(Service::claude, local_service(server)).failure,
                  u"ANTHROPIC_API_KEY not set"_s);
        EXPECT_EQ(call(Service::gemini, local_service(server)).failure,
                  u"GEMINI_API_KEY not set"_s);
    }
    {
        const test::ScopedEnv claude("ANTHROPIC_API_KEY", QByteArray("sk-1\r\nx-evil: 1"));
        const std::optional<QString> failure = call(Service::claude, local_service(server)).failure;
        ASSERT_TRUE(failure);
        EXPECT_THAT(failure->toStdString(), HasSubstr("ANTHROPIC_API_KEY holds a line break"));
        EXPECT_FALSE(failure->contains(u"sk-1"_s));
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(AiServices, published_hosts_over_https_and_a_local_model_server_by_default)
{
    EXPECT_EQ(claude_service().base_url, u"https://api.anthropic.com"_s);
    EXPECT_EQ(gemini_service().base_url, u"https://generativelanguage.googleapis.com"_s);
    EXPECT_EQ(openai_service().base_url, u"http://127.0.0.1:11434/v1"_s);
    EXPECT_TRUE(claude_service().extra_ca.isEmpty());
    EXPECT_TRUE(gemini_service().extra_ca.isEmpty());
    EXPECT_EQ(claude_service().timeout_ms, 30000);
    EXPECT_EQ(gemini_service().timeout_ms, 30000);
    EXPECT_EQ(openai_service().timeout_ms, 120000);
    const test::ScopedEnv base("KESTRINE_MOCKUP_OPENAI_BASE_URL",
                               QByteArray("https://llm.example/v1"));
    EXPECT_EQ(openai_service().base_url, u"https://llm.example/v1"_s);
}

TEST_F(AiClient, a_stop_aborts_a_request_under_way_at_once)
{
    for (const Service service : {Service::claude, Service::gemini}) {
        SCOPED_TRACE(name_of(service));
        LocalHttpsServer server(u"localhost.pem"_s, u"localhost.key"_s, std::nullopt);
        std::stop_source stop;
        AiService where = local_service(server, 60000);
        where.stop = stop.get_token();
        std::future<bool> stopped = std::async(std::launch::async, [service, where] {
            try {
                service == Service::claude ? call_claude(REAL_NAMES, where)
                                           : call_gemini(REAL_NAMES, where);
            } catch (const JobStopped&) {
                return true;
            } catch (const std::exception&) {
            }
            return false;
        });
        // Serve until the request is in, then ask to stop; the call must end long before its
        // 60-second time-out.
        QEventLoop loop;
        QTimer poll;
        QElapsedTimer waited;
        waited.start();
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!server.requests().isEmpty()) {
                stop.request_stop();
            }
            if (stopped.wait_for(std::chrono::seconds(0)) == std::future_status::ready ||
                waited.elapsed() > 20000) {
                loop.quit();
            }
        });
        poll.start(5);
        loop.exec();
        ASSERT_EQ(stopped.wait_for(std::chrono::seconds(0)), std::future_status::ready);
        EXPECT_TRUE(stopped.get());
        EXPECT_EQ(server.requests().size(), 1);
    }
}

}  // namespace
}  // namespace km::names
