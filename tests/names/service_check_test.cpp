/*
 * Runs the AI service check against a local server whose responder plays the provider, then
 * compares the whole line of text it returns and its verdict. Cases that need an answer go through
 * check_off_thread, because the test's own thread has to serve the requests; cases that end
 * without a server call the check directly. Each test first removes the settings directory, and
 * keys and models come from environment variables held for a scope, so the tests do not depend on
 * each other's leftovers.
 */
#include "services/service_check.h"
#include "ai_fixtures.h"
#include "local_https_server.h"
#include "services/api_key_store.h"
#include "support/qt_printers.h"
#include "support/scoped_env.h"

#include <QDir>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <future>

using namespace Qt::Literals::StringLiterals;

namespace km::names {
namespace {

using test::LocalHttpsServer;
using test::ReceivedRequest;

// A distinctive text, so that a search of the result line or of a request's query finds the key if
// it leaks there.
const QByteArray KEY = "sk-check-secret";

// Runs the check on a worker while this thread serves the local server.
ServiceCheck check_off_thread(AiServiceId id, const AiService& service)
{
    ServiceCheck check;
    // The worker writes its result through the captured reference, so check may be read only after
    // this call has returned. The empty list merely satisfies the callable's return type.
    const test::CallOutcome outcome = test::call_off_thread([&] {
        check = check_ai_service(id, service);
        return QStringList();
    });
    // EXPECT and not ASSERT: a fatal assertion returns from the function without a value, which
    // does not compile in one that returns a ServiceCheck.
    EXPECT_FALSE(outcome.failure);
    return check;
}

TEST(ServiceCheck, says_whether_names_can_come_and_from_which_model)
{
    QDir(settings_dir()).removeRecursively();
    // The expected default stands second, so a check that simply took the first listed model would
    // fail the first row. The first responder captures this list by reference, so it has to
    // outlive the cases.
    const QStringList claude_list = {u"claude-opus-5"_s, u"claude-sonnet-4-6"_s,
                                     u"claude-haiku-4"_s};
    // plain_http selects both the kind of server and the service description that goes with it;
    // works and line are what the check must report.
    const struct {
        const char* what;
        AiServiceId id;
        bool plain_http;
        test::Responder responder;
        bool works;
        QString line;
    } cases[] = {
        {"claude, the default listed", AiServiceId::claude, false,
         [&](const ReceivedRequest&) { return test::claude_models(claude_list); }, true,
         u"✓ works: 3 models; names will come from claude-sonnet-4-6"_s},
        {"claude, the default retired", AiServiceId::claude, false,
         [](const ReceivedRequest& request) {
             // The list lacks the default and any other path answers that it is unknown, so the
             // check has to settle on the listed model and name the one it gave up.
             return request.path == "/v1/models"
                        ? test::claude_models({u"claude-sonnet-5-5"_s})
                        : test::claude_unknown_model(u"claude-sonnet-4-6"_s);
         },
         true,
         u"✓ works: 1 model; names will come from claude-sonnet-5-5 (claude-sonnet-4-6 is no "
         u"longer served)"_s},
        {"gemini, key refused", AiServiceId::gemini, false,
         [](const ReceivedRequest&) {
             // Gemini reports a bad key with status 400, not 401, so the reason in the body is
             // what marks this as a refused key.
             return test::http_response(
                 "400 Bad Request",
                 R"({"error": {"code": 400, "message": "API key not valid. Please pass a valid API key.", "status": "INVALID_ARGUMENT", "details": [{"reason": "API_KEY_INVALID"}]}})");
         },
         false, u"✗ the key was refused (HTTP 400)"_s},
        {"claude, key refused", AiServiceId::claude, false,
         [](const ReceivedRequest&) {
             return test::http_response(
                 "401 Unauthorized",
                 R"({"type": "error", "error": {"type": "authentication_error", "message": "invalid x-api-key"}})");
         },
         false, u"✗ the key was refused (HTTP 401)"_s},
        {"openai, no model set", AiServiceId::openai, true,
         [](const ReceivedRequest&) { return test::openai_models({u"llama3.2:3b"_s}); }, true,
         u"✓ works: 1 model; names will come from llama3.2:3b (the first it lists)"_s},
        {"openai, nothing loaded", AiServiceId::openai, true,
         [](const ReceivedRequest&) { return test::openai_models({}); }, false,
         u"✗ the model server lists no model: load one first"_s},
    };
    // Both keys stay set for the whole loop; the openai rows have none and must work without one.
    const test::ScopedEnv claude("ANTHROPIC_API_KEY", KEY);
    const test::ScopedEnv gemini("GEMINI_API_KEY", KEY);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Given only a responder the server speaks plain http; given a certificate and key file it
        // speaks TLS.
        const auto server = c.plain_http ? std::make_unique<LocalHttpsServer>(c.responder)
                                         : std::make_unique<LocalHttpsServer>(
                                               u"localhost.pem"_s, u"localhost.key"_s, c.responder);
        const AiService service =
            c.plain_http ? test::local_openai_service(*server) : test::local_service(*server);
        const ServiceCheck check = check_off_thread(c.id, service);
        EXPECT_EQ(check.works, c.works);
        EXPECT_EQ(check.line, c.line);
        // The line is meant to be shown, so it must not carry the key, even when the key was
        // refused.
        EXPECT_FALSE(check.line.contains(QString::fromUtf8(KEY)));
        // Holds for each request the server saw: a check only reads, and the key never travels in
        // the address.
        for (const ReceivedRequest& request : server->requests()) {
            EXPECT_EQ(request.method, "GET");
            EXPECT_FALSE(request.query.contains(KEY));
        }
    }
}

// Unlike a retired default, a model the user has set is not replaced by one from the list: the
// check fails and names the variable to change.
TEST(ServiceCheck, a_set_model_that_is_not_served_fails_the_check)
{
    QDir(settings_dir()).removeRecursively();
    const test::ScopedEnv key("GEMINI_API_KEY", KEY);
    const test::ScopedEnv model("KESTRINE_MOCKUP_GEMINI_MODEL", QByteArray("gemini-0-gone"));
    LocalHttpsServer server(u"localhost.pem"_s, u"localhost.key"_s,
                            [](const ReceivedRequest& request) {
                                return request.path == "/v1beta/models"
                                           ? test::gemini_models({u"gemini-flash-latest"_s})
                                           : test::gemini_unknown_model(u"gemini-0-gone"_s);
                            });
    const ServiceCheck check = check_off_thread(AiServiceId::gemini, test::local_service(server));
    EXPECT_FALSE(check.works);
    EXPECT_EQ(check.line,
              u"✗ Gemini answers, but has no model “gemini-0-gone” (set in "
              u"KESTRINE_MOCKUP_GEMINI_MODEL): choose another"_s);
    // Asked by name too, for a model known under another name than the list's.
    ASSERT_EQ(server.requests().size(), 2);
    // The size is asserted fatally above because this index would otherwise run past the end of
    // the list.
    EXPECT_EQ(server.requests()[1].path, "/v1beta/models/gemini-0-gone");
}

TEST(ServiceCheck, no_key_and_no_connection_are_said_without_asking)
{
    QDir(settings_dir()).removeRecursively();
    // With no key the check ends before any request, so the ordinary service description can be
    // used here. The line holds only while the variable is unset, which is why the key is set
    // further down.
    EXPECT_EQ(check_ai_service(AiServiceId::claude, claude_service()).line,
              u"✗ no key: ANTHROPIC_API_KEY is not set"_s);

    // Listening without a port number lets the system pick a free one. The number must be read
    // before close(), after which serverPort() returns 0; connecting to the closed port is then
    // refused at once.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    const test::ScopedEnv key("ANTHROPIC_API_KEY", KEY);
    const ServiceCheck claude = check_ai_service(
        AiServiceId::claude, AiService{u"https://127.0.0.1:%1"_s.arg(port), {}, 2000});
    EXPECT_FALSE(claude.works);
    EXPECT_EQ(claude.line, u"✗ no connection: the service refused the connection"_s);

    // The same closed port, but a model server gets its own wording, since the likely cause is
    // that it has not been started.
    const ServiceCheck openai = check_ai_service(
        AiServiceId::openai, AiService{u"http://127.0.0.1:%1/v1"_s.arg(port), {}, 2000});
    EXPECT_EQ(openai.line,
              u"✗ no connection: nothing answers at the model server's address: is the model "
              u"server running?"_s);

    // 0.0.0.0 is not this computer's loopback, but would reach it: nothing leaves the machine.
    const ServiceCheck remote = check_ai_service(
        AiServiceId::openai, AiService{u"http://0.0.0.0:%1/v1"_s.arg(port), {}, 2000});
    EXPECT_EQ(remote.line,
              u"✗ address refused: plain http is allowed only to this computer (localhost, "
              u"127.0.0.1, ::1); another computer needs an https:// address"_s);
}

}  // namespace
}  // namespace km::names
