#include "ai_fixtures.h"
#include "local_https_server.h"
#include "names/ai_names.h"
#include "services/ai_client.h"
#include "services/https_post.h"
#include "support/qt_printers.h"
#include "support/scoped_env.h"

#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using nlohmann::ordered_json;

namespace km::names {
namespace {

using test::LocalHttpsServer;
using test::ReceivedRequest;

const QStringList NAMES = {u"Deep Water - Low Tide"_s};

TEST(OpenAiCompatible, a_local_server_over_plain_http_with_or_without_key_and_model)
{
    const struct {
        const char* what;
        std::optional<QByteArray> key;
        std::optional<QByteArray> model;
    } cases[] = {
        {"no key, no model", std::nullopt, std::nullopt},
        {"key and model", QByteArray("sk-local-1"), QByteArray("qwen3:8b")},
        {"key, no model", QByteArray("sk-local-1"), std::nullopt},
        {"model, empty key", QByteArray(), QByteArray("qwen3:8b")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const test::ScopedEnv key("OPENAI_API_KEY", c.key);
        const test::ScopedEnv model("KESTRINE_MOCKUP_OPENAI_MODEL", c.model);
        LocalHttpsServer server([](const ReceivedRequest& request) {
            return request.method == "GET"
                       ? test::openai_models({u"llama3.2:3b"_s, u"qwen3:8b"_s})
                       : test::openai_answer(R"(["Copper Owls - Minute Hand"])");
        });
        const test::CallOutcome outcome = test::call_off_thread(
            [&] { return call_openai_compatible(NAMES, test::local_openai_service(server)); });
        ASSERT_FALSE(outcome.failure) << outcome.failure->toStdString();
        EXPECT_EQ(outcome.names, QStringList{u"Copper Owls - Minute Hand"_s});

        const QList<ReceivedRequest>& requests = server.requests();
        ASSERT_EQ(requests.size(), c.model ? 1 : 2);
        if (!c.model) {
            EXPECT_EQ(requests[0].method, "GET");
            EXPECT_EQ(requests[0].path, "/v1/models");
        }
        for (const ReceivedRequest& request : requests) {
            if (c.key && !c.key->isEmpty()) {
                EXPECT_EQ(request.header("authorization"), "Bearer " + *c.key);
            } else {
                EXPECT_FALSE(request.has_header("authorization"));
            }
        }
        const ReceivedRequest& chat = requests.last();
        EXPECT_EQ(chat.method, "POST");
        EXPECT_EQ(chat.path, "/v1/chat/completions");
        const ordered_json body = ordered_json::parse(chat.body.toStdString());
        // With no model set, the first the server lists: the one a local server has loaded.
        EXPECT_EQ(body["model"], c.model ? "qwen3:8b" : "llama3.2:3b");
        ASSERT_EQ(body["messages"].size(), 1u);
        EXPECT_EQ(body["messages"][0]["role"], "user");
        EXPECT_THAT(body["messages"][0]["content"].get<std::string>(),
                    testing::EndsWith("1. Deep Water - Low Tide"));
        EXPECT_EQ(body["max_tokens"], 1000);
        EXPECT_EQ(body["temperature"], 0.9);
    }
}

TEST(OpenAiCompatible, addresses_other_than_this_computer_need_https)
{
    const struct {
        const char* address;
        bool allowed;
    } cases[] = {
        {"http://127.0.0.1:11434/v1", true},
        {"http://127.8.9.10/v1", true},
        {"http://[::1]:8080/v1", true},
        {"http://localhost:1234/v1", true},
        {"HTTP://LOCALHOST:1234/v1", true},
        {"https://api.openai.com/v1", true},
        {"https://192.168.1.20:8443/v1", true},
        {"http://192.168.1.20:11434/v1", false},
        {"http://10.0.0.2/v1", false},
        {"http://0.0.0.0:11434/v1", false},
        {"http://localhost.example.com/v1", false},
        {"http://api.openai.com/v1", false},
        {"ftp://127.0.0.1/v1", false},
        {"127.0.0.1:11434/v1", false},
        {"http://user:secret@127.0.0.1/v1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        if (c.allowed) {
            EXPECT_NO_THROW(check_address(QUrl(QString::fromUtf8(c.address))));
        } else {
            try {
                check_address(QUrl(QString::fromUtf8(c.address)));
                ADD_FAILURE() << "allowed";
            } catch (const AddressRefused& error) {
                EXPECT_FALSE(error_text(error).contains(u"secret"_s));
            }
        }
    }
}

TEST(OpenAiCompatible, plain_http_to_another_computer_is_refused_before_any_connection)
{
    // 0.0.0.0 reaches this computer's own listeners, so a connection would show here.
    LocalHttpsServer server([](const ReceivedRequest&) { return test::openai_models({u"m"_s}); });
    AiService service = test::local_openai_service(server);
    service.base_url.replace(u"127.0.0.1"_s, u"0.0.0.0"_s);
    const test::ScopedEnv key("OPENAI_API_KEY", QByteArray("sk-never-sent"));
    const test::CallOutcome outcome =
        test::call_off_thread([&] { return call_openai_compatible(NAMES, service); });
    EXPECT_EQ(outcome.failure,
              u"plain http is allowed only to this computer (localhost, 127.0.0.1, ::1); another "
              u"computer needs an https:// address"_s);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(OpenAiCompatible, a_model_server_that_is_not_running_is_said_so)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString base_url = u"http://127.0.0.1:%1/v1"_s.arg(closed.serverPort());
    closed.close();
    const test::CallOutcome outcome = test::call_off_thread([&] {
        return call_openai_compatible(NAMES, AiService{base_url, {}, 2000});
    });
    EXPECT_EQ(outcome.failure,
              u"nothing answers at the model server's address: is the model server running?"_s);
}

TEST(OpenAiCompatible, a_model_that_refuses_the_classic_settings_is_asked_once_more_without)
{
    const test::ScopedEnv model("KESTRINE_MOCKUP_OPENAI_MODEL", QByteArray("reasoner-1"));
    LocalHttpsServer server([](const ReceivedRequest& request) {
        return request.body.contains("\"max_tokens\"")
                   ? test::http_response(
                         "400 Bad Request",
                         R"({"error": {"message": "Unsupported parameter: 'max_tokens'", "type": "invalid_request_error", "param": "max_tokens", "code": "unsupported_parameter"}})")
                   : test::openai_answer(R"(["Ice - Cube"])");
    });
    const test::CallOutcome outcome = test::call_off_thread(
        [&] { return call_openai_compatible(NAMES, test::local_openai_service(server)); });
    ASSERT_FALSE(outcome.failure) << outcome.failure->toStdString();
    ASSERT_EQ(server.requests().size(), 2);
    const ordered_json retry = ordered_json::parse(server.requests()[1].body.toStdString());
    EXPECT_FALSE(retry.contains("temperature"));
    EXPECT_EQ(retry["max_completion_tokens"], 4000);
}

}  // namespace
}  // namespace km::names

namespace km::names {
namespace {

// A name is only a promise: where it resolves decides, and the request goes to the address
// that was checked.
TEST(OpenAiCompatible, plain_http_goes_only_to_a_loopback_address_that_was_checked)
{
    const QHash<QString, QList<QHostAddress>> table = {
        {u"localhost"_s, {QHostAddress(u"127.0.0.1"_s), QHostAddress(u"::1"_s)}},
        {u"localhost."_s, {QHostAddress(u"127.0.0.1"_s)}},
        {u"models.localhost"_s, {QHostAddress(u"10.9.9.9"_s)}},
        {u"mixed.localhost"_s, {QHostAddress(u"127.0.0.1"_s), QHostAddress(u"10.9.9.9"_s)}},
        {u"ok.localhost"_s, {QHostAddress(u"127.0.0.2"_s)}},
        {u"nothing.localhost"_s, {}},
    };
    const HostResolver resolve = [&table](const QString& host) { return table.value(host); };
    const struct {
        const char* address;
        const char* connects_to;  // nullptr: refused
    } cases[] = {
        {"http://localhost:11434/v1", "127.0.0.1"},
        {"http://localhost.:11434/v1", "127.0.0.1"},
        {"http://ok.localhost/v1", "127.0.0.2"},
        {"http://models.localhost:11434/v1", nullptr},
        {"http://mixed.localhost/v1", nullptr},
        {"http://nothing.localhost/v1", nullptr},
        {"http://127.0.0.1:8080/v1", "127.0.0.1"},
        {"http://[::1]:8080/v1", "::1"},
        {"http://[::ffff:127.0.0.1]/v1", "::ffff:127.0.0.1"},
        {"http://[::ffff:10.9.9.9]/v1", nullptr},
        {"http://2130706433/v1", "127.0.0.1"},  // the address itself, as decimal
        {"http://0x7f000001/v1", "127.0.0.1"},  // and as hex
        {"http://167381257/v1", nullptr},       // 9.249.9.9
        {"http://10.9.9.9/v1", nullptr},
        {"https://models.localhost/v1", "models.localhost"},  // checked by its certificate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        try {
            const QUrl target = plain_http_target(QUrl(QString::fromUtf8(c.address)), resolve);
            ASSERT_TRUE(c.connects_to) << "allowed to " << target.host().toStdString();
            EXPECT_EQ(target.host(), QString::fromUtf8(c.connects_to));
        } catch (const AddressRefused&) {
            EXPECT_FALSE(c.connects_to) << "refused";
        }
    }
}

// A plain http server that answers every request with the head of a chunked answer and then
// sends a chunk of `chunk` bytes every `every_ms`, without end.
class EndlessServer {
public:
    EndlessServer(qsizetype chunk, int every_ms) : m_chunk(chunk, 'x')
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this, every_ms] {
            QTcpSocket* socket = m_server.nextPendingConnection();
            socket->write(
                "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                "Transfer-Encoding: chunked\r\n\r\n");
            auto* timer = new QTimer(socket);
            QObject::connect(timer, &QTimer::timeout, socket, [this, socket] {
                if (socket->bytesToWrite() < 4 * m_chunk.size()) {
                    socket->write(QByteArray::number(m_chunk.size(), 16) + "\r\n" + m_chunk +
                                  "\r\n");
                }
            });
            timer->start(every_ms);
        });
    }
    QString base_url() const { return u"http://127.0.0.1:%1/v1"_s.arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
    QByteArray m_chunk;
};

TEST(OpenAiCompatible, an_answer_without_end_or_one_that_drips_is_cut_off_in_words)
{
    const test::ScopedEnv model("KESTRINE_MOCKUP_OPENAI_MODEL", QByteArray("m"));
    {
        EndlessServer endless(64 * 1024, 1);
        AiService service{endless.base_url(), {}, 10000};
        const test::CallOutcome outcome =
            test::call_off_thread([&] { return call_openai_compatible(NAMES, service); });
        EXPECT_EQ(outcome.failure,
                  u"the service's answer was larger than 8 MB, so it was cut off"_s);
    }
    {
        EndlessServer drip(1, 100);
        AiService service{drip.base_url(), {}, 1000};
        service.answer_timeout_ms = 1500;
        const test::CallOutcome outcome =
            test::call_off_thread([&] { return call_openai_compatible(NAMES, service); });
        EXPECT_EQ(outcome.failure, u"the service gave no whole answer within 1.5 seconds"_s);
    }
}

TEST(OpenAiCompatible, a_private_certificate_authority_is_trusted_through_ssl_cert_file)
{
    LocalHttpsServer server(u"localhost.pem"_s, u"localhost.key"_s, [](const ReceivedRequest&) {
        return test::openai_answer(R"(["Copper Owls - Minute Hand"])");
    });
    const test::ScopedEnv model("KESTRINE_MOCKUP_OPENAI_MODEL", QByteArray("m"));
    AiService service{server.base_url() + u"/v1"_s, {}, 10000};
    {
        const test::ScopedEnv ca("SSL_CERT_FILE", std::nullopt);
        const test::CallOutcome untrusted =
            test::call_off_thread([&] { return call_openai_compatible(NAMES, service); });
        EXPECT_EQ(untrusted.failure, u"the service's certificate is not trusted"_s);
    }
    const test::ScopedEnv ca("SSL_CERT_FILE", test::cert_path(u"ca.pem"_s).toUtf8());
    const test::CallOutcome trusted =
        test::call_off_thread([&] { return call_openai_compatible(NAMES, service); });
    ASSERT_FALSE(trusted.failure) << trusted.failure->toStdString();
    EXPECT_EQ(trusted.names, QStringList{u"Copper Owls - Minute Hand"_s});
}

}  // namespace
}  // namespace km::names
