#include "ai_fixtures.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;
using nlohmann::ordered_json;

namespace km::test {

namespace {

QByteArray bytes_of(const ordered_json& value)
{
    return QByteArray::fromStdString(value.dump());
}

QByteArray ok(const ordered_json& body)
{
    return http_response("200 OK", bytes_of(body));
}

QList<QSslCertificate> test_ca()
{
    QFile file(cert_path(u"ca.pem"_s));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return {QSslCertificate(file.readAll())};
}

}  // namespace

names::AiService local_service(const LocalHttpsServer& server, int timeout_ms)
{
    return names::AiService{server.base_url(), test_ca(), timeout_ms};
}

names::AiService local_openai_service(const LocalHttpsServer& server, int timeout_ms)
{
    return names::AiService{server.base_url() + u"/v1"_s, test_ca(), timeout_ms};
}

QByteArray claude_answer(const std::string& text, const std::string& stop_reason)
{
    return ok({{"id", "msg_1"},
               {"type", "message"},
               {"content", ordered_json::array({{{"type", "text"}, {"text", text}}})},
               {"stop_reason", stop_reason}});
}

QByteArray gemini_answer(const std::string& text, const std::string& finish_reason)
{
    return ok({{"candidates",
                ordered_json::array(
                    {{{"content",
                       {{"parts", ordered_json::array({{{"text", text}}})}, {"role", "model"}}},
                      {"finishReason", finish_reason}}})}});
}

QByteArray openai_answer(const std::string& text, const std::string& finish_reason)
{
    return ok(
        {{"object", "chat.completion"},
         {"choices", ordered_json::array({{{"index", 0},
                                           {"message", {{"role", "assistant"}, {"content", text}}},
                                           {"finish_reason", finish_reason}}})}});
}

QByteArray claude_unknown_model(const QString& model)
{
    return http_response(
        "404 Not Found",
        bytes_of({{"type", "error"},
                  {"error",
                   {{"type", "not_found_error"}, {"message", "model: " + model.toStdString()}}}}));
}

QByteArray gemini_unknown_model(const QString& model)
{
    return http_response(
        "404 Not Found",
        bytes_of({{"error",
                   {{"code", 404},
                    {"message", "models/" + model.toStdString() +
                                    " is not found for API version v1beta, or is not supported "
                                    "for generateContent."},
                    {"status", "NOT_FOUND"}}}}));
}

QByteArray openai_unknown_model(const QString& model)
{
    return http_response(
        "404 Not Found",
        bytes_of({{"error",
                   {{"message", "The model `" + model.toStdString() + "` does not exist"},
                    {"type", "invalid_request_error"},
                    {"code", "model_not_found"}}}}));
}

QByteArray claude_models(const QStringList& ids_newest_first)
{
    ordered_json data = ordered_json::array();
    for (const QString& id : ids_newest_first) {
        data.push_back({{"type", "model"}, {"id", id.toStdString()}, {"display_name", "x"}});
    }
    return ok({{"data", data}, {"has_more", false}});
}

QByteArray gemini_models(const QStringList& ids)
{
    ordered_json models = ordered_json::array();
    for (const QString& id : ids) {
        models.push_back({{"name", "models/" + id.toStdString()},
                          {"supportedGenerationMethods", {"generateContent", "countTokens"}}});
    }
    return ok({{"models", models}});
}

QByteArray openai_models(const QStringList& ids)
{
    ordered_json data = ordered_json::array();
    for (const QString& id : ids) {
        data.push_back({{"id", id.toStdString()}, {"object", "model"}});
    }
    return ok({{"object", "list"}, {"data", data}});
}

QString requested_model(const ReceivedRequest& request)
{
    static const QRegularExpression gemini_path(u"^/v1beta/models/([^:]+):generateContent$"_s);
    const QRegularExpressionMatch match = gemini_path.match(QString::fromUtf8(request.path));
    if (match.hasMatch()) {
        return match.captured(1);
    }
    try {
        return QString::fromStdString(
            ordered_json::parse(request.body.toStdString()).at("model").get<std::string>());
    } catch (const ordered_json::exception&) {
        return QString();
    }
}

}  // namespace km::test
