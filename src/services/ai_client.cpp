/*
 * Sends a prompt to Claude, Gemini or an OpenAI-compatible server and returns the text of the
 * answer; it also lists a service's models and tells whether one exists. Each ask function looks
 * up the key, wraps its request in a lambda that takes a model id, and passes that to
 * ask_served_model, which picks the model and may call the lambda a second time with a
 * replacement. Retries therefore nest: a refused setting is handled inside the lambda, an unknown
 * model outside it. Failures leave as exceptions, and the raw answer is read only once a request
 * has succeeded.
 */
#include "services/ai_client.h"

#include "base/error.h"
#include "base/text_rules.h"
#include "services/api_key_store.h"
#include "services/https_post.h"
#include "services/model_lists.h"
#include "services/service_answers.h"

#include <QCoreApplication>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

using namespace Qt::Literals::StringLiterals;
using nlohmann::ordered_json;

namespace km::names {

namespace {

using Headers = QList<QPair<QByteArray, QByteArray>>;

// Room for the names themselves: 35 names fit in well under half of it.
constexpr int ANSWER_TOKENS = 1000;
// Room for thinking on top, which newer models do before they answer and which counts
// against the same limit; only what is used is paid for.
constexpr int THINKING_TOKENS = 3000;
// Four times what the other two services get, as a local server may have to load the model before
// it can answer.
constexpr int OPENAI_TIMEOUT_MS = 120000;

const AiServiceInfo& info(AiServiceId id)
{
    return ai_service_info(id);
}

// A line break in a header value would start a header of its own.
void check_fits_in_header(const AiServiceInfo& service, const QString& key)
{
    const bool fits = std::none_of(
        key.begin(), key.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    if (!fits) {
        throw Error(
            QCoreApplication::translate("km::names",
                                        "%1 holds a line break or another control character; enter "
                                        "it again")
                .arg(service.key_name));
    }
}

// The result may be empty for a service that does not require a key, and headers_for allows for
// that. A missing or malformed key throws here, before a request is made.
QString key_for(const AiServiceInfo& service)
{
    const QString key = get_api_key(service.key_name);
    if (key.isEmpty() && service.key_required) {
        throw MissingKey(
            QCoreApplication::translate("km::names", "%1 not set").arg(service.key_name));
    }
    check_fits_in_header(service, key);
    return key;
}

// Each service takes the key under a header of its own. The OpenAI case leaves the switch and is
// built below, because its key is optional.
Headers headers_for(AiServiceId id, const QString& key)
{
    switch (id) {
        case AiServiceId::claude:
            return {{"x-api-key", key.toUtf8()},
                    {"anthropic-version", "2023-06-01"},
                    {"content-type", "application/json"}};
        case AiServiceId::gemini:
            return {{"x-goog-api-key", key.toUtf8()}, {"content-type", "application/json"}};
        case AiServiceId::openai:
            break;
    }
    Headers headers{{"content-type", "application/json"}};
    // A server used without a key gets no authorization header at all, rather than a "Bearer" with
    // nothing after it.
    if (!key.isEmpty()) {
        headers.append({"authorization", "Bearer " + key.toUtf8()});
    }
    return headers;
}

// The base address with `path` (already percent-encoded) after its own path.
QUrl endpoint(const AiService& service, const QString& path, const QString& query = {})
{
    QUrl url(service.base_url.trimmed());
    QString base_path = url.path(QUrl::FullyEncoded);
    // Without this a base path of "/v1/" and a path of "/models" would give "/v1//models".
    while (base_path.endsWith(u'/')) {
        base_path.chop(1);
    }
    // Both parts are percent-encoded already, and TolerantMode keeps them so; DecodedMode would
    // encode the percent sign again and turn "%2F" into "%252F".
    url.setPath(base_path + path, QUrl::TolerantMode);
    // A null query removes the question mark too, where an empty one would leave it at the end.
    // Any query or fragment in the base address is dropped.
    url.setQuery(query.isEmpty() ? QString() : query);
    url.setFragment(QString());
    return url;
}

// Encodes the slash as well, so that an id such as "group/name" stays one segment and cannot
// change the path.
QString path_segment(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// Gemini's own lists name a model "models/<id>"; either form is taken.
QString gemini_model_id(const QString& model)
{
    return model.startsWith(u"models/"_s) ? model.sliced(7) : model;
}

QByteArray json_bytes(const ordered_json& value)
{
    // dump throws for a string that is not valid UTF-8, so text should go into the value through
    // toStdString, as the callers here do.
    return QByteArray::fromStdString(value.dump());
}

// A plain http address is refused before the key is even looked up.
void check_service_address(const AiService& service)
{
    check_address(QUrl(service.base_url.trimmed()));
}

// Asks to stop a model server that is not running, in the words of one that is not.
template <class Request>
auto with_server_hint(AiServiceId id, const Request& request)
{
    try {
        return request();
    } catch (const NetworkError& error) {
        // Only a refused connection means that nothing listens there. Timeouts and other network
        // errors keep their own message, as do all errors of the other two services.
        if (id == AiServiceId::openai && error.connection_refused()) {
            throw NetworkError(
                QCoreApplication::translate(
                    "km::names",
                    "nothing answers at the model server's address: is the model server running?"),
                true);
        }
        throw;
    }
}

// Takes the key from the caller, so a request that falls back to the list does not look it up
// again. The ids come back as model_ids_in gives them; ask_served_model relies on their order when
// it takes the first.
QStringList list_from(AiServiceId id, const AiService& service, const QString& key)
{
    QUrl url;
    switch (id) {
        case AiServiceId::claude:
            // One request is made and no further page is fetched, hence the large page size here
            // and for Gemini.
            url = endpoint(service, u"/v1/models"_s, u"limit=1000"_s);
            break;
        case AiServiceId::gemini:
            url = endpoint(service, u"/v1beta/models"_s, u"pageSize=1000"_s);
            break;
        case AiServiceId::openai:
            url = endpoint(service, u"/models"_s);
            break;
    }
    Headers headers = headers_for(id, key);
    // A GET sends no body, so it has no content type to declare.
    headers.removeIf([](const auto& header) { return header.first == "content-type"; });
    return with_server_hint(id, [&] {
        return model_ids_in(id, https_get(url, headers, service.extra_ca, service.timeout_ms,
                                          service.stop, service.answer_timeout_ms));
    });
}

// Whether a failed request was answered "no such model".
bool is_unknown_model(AiServiceId id, const HttpError& error)
{
    // The status alone is not enough: a wrong base address can also answer 404, and that must not
    // get the model replaced. The body has to say that it is the model that is missing.
    if (error.status() != 404) {
        return false;
    }
    const ServiceError said = service_error(error.body());
    switch (id) {
        case AiServiceId::claude:
            return said.type == u"not_found_error"_s;
        case AiServiceId::gemini:
            return said.status == u"NOT_FOUND"_s;
        case AiServiceId::openai:
            break;
    }
    // Local servers word it their own way ("model \"x\" not found, try pulling it first").
    return said.code == u"model_not_found"_s ||
           said.message.contains(u"model"_s, Qt::CaseInsensitive);
}

// Sends the names request to the model chosen for the service. A built-in default that the
// service no longer serves is replaced once by the newest model of its family that the
// service lists; a model that was set is never replaced.
template <class Ask>
QByteArray ask_served_model(AiServiceId id, const AiService& service, const QString& key,
                            const Ask& ask)
{
    const AiServiceInfo& service_info = info(id);
    const ModelChoice choice = model_choice(id, service.model);
    QString model = choice.id;
    // A replacement found earlier is tried straight away, which saves a request that would fail. A
    // model that was set skips this and is used as it stands.
    if (choice.source == ModelChoice::Source::built_in && service.picks) {
        model = service.picks->pick_for(choice.id).value_or(model);
    }
    if (model.isEmpty()) {
        // No model set and no default: the one the server has loaded, listed first.
        const QStringList listed = list_from(id, service, key);
        if (listed.isEmpty()) {
            throw Error(QCoreApplication::translate(
                            "km::names", "the model server lists no model: load one, or set %1")
                            .arg(service_info.model_member));
        }
        model = listed.first();
    }
    // The answer is an argument, so the request has already succeeded when this runs; on_model
    // hears only of a model that answered, not of one that was refused.
    const auto answered_by = [&service](const QString& id, QByteArray answer) {
        if (service.on_model) {
            service.on_model(id);
        }
        return answer;
    };
    try {
        return answered_by(model, ask(model));
    } catch (const HttpError& error) {
        if (!is_unknown_model(id, error)) {
            throw;
        }
        // The id is empty when the model came from the server's own list. Such a model, like one
        // that was set, is reported and not replaced.
        if (choice.source != ModelChoice::Source::built_in || choice.id.isEmpty()) {
            const QString where = choice.where(service_info);
            throw Error(
                QCoreApplication::translate("km::names", "%1 has no model “%2”%3: choose another")
                    .arg(service_info.name, model,
                         where.isEmpty() ? QString() : u" ("_s + where + u')'));
        }
        // The default and the id just refused differ when a pick kept earlier was tried, so both
        // are handed over.
        const std::optional<QString> pick =
            newest_of_family(id, list_from(id, service, key), {choice.id, model});
        if (!pick) {
            throw Error(QCoreApplication::translate(
                            "km::names",
                            "%1 is no longer served, and %2 lists no model to use instead: set one "
                            "as %3")
                            .arg(model, service_info.name, service_info.model_member));
        }
        // Kept under the default's id and not the refused one's, because pick_for above looks it
        // up by the default.
        if (service.picks) {
            service.picks->keep(choice.id, *pick);
        }
        if (service.log) {
            service.log(QCoreApplication::translate("km::names",
                                                    "%1 is no longer served; using %2 instead.")
                            .arg(model, *pick),
                        LogTag::warn);
        }
        // This call stands in the handler, outside the try block, so a replacement that fails as
        // well throws to the caller and the search cannot loop.
        return answered_by(*pick, ask(*pick));
    }
}

ordered_json user_message(const QString& prompt)
{
    // The explicit array matters: a braced list whose items are all pairs starting with a string
    // becomes an object, which is right for the message but not for the list around it.
    return ordered_json::array({{{"role", "user"}, {"content", prompt.toStdString()}}});
}

// The least thinking each generation of Gemini accepts: 2.0 and older do not think, 2.5
// takes a budget (0 turns it off on Flash; Pro needs 128 at least), later ones a level
// ("minimal" on Flash only).
ordered_json gemini_thinking(const QString& model)
{
    // By example, "gemini-1.5-pro" and "gemini-2.0-flash" give null, "gemini-2.5-flash" a budget
    // of 0, "gemini-2.5-pro" one of 128, "gemini-3-pro" the level "low". An id without a version
    // number falls through to the levels. Null tells ask_gemini to leave the setting out.
    const QString id = model.toLower();
    static const QRegularExpression older = unicode_regex(uR"(gemini-(1[.-]|2\.0))"_s);
    if (older.match(id).hasMatch()) {
        return nullptr;
    }
    if (id.contains(u"gemini-2.5"_s)) {
        return {{"thinkingBudget", id.contains(u"pro"_s) ? 128 : 0}};
    }
    return {{"thinkingLevel", id.contains(u"flash"_s) ? "minimal" : "low"}};
}

// A model that does not know the thinking setting refuses it with 400 INVALID_ARGUMENT.
bool refuses_thinking(const HttpError& error)
{
    // Other mistakes in a request share this status, so the message must also mention thinking;
    // otherwise the retry would only repeat the same failure.
    const ServiceError said = service_error(error.body());
    return error.status() == 400 && said.status == u"INVALID_ARGUMENT"_s &&
           said.message.contains(u"think"_s, Qt::CaseInsensitive);
}

// Newer OpenAI models refuse max_tokens and any temperature but their own.
bool refuses_sampling(const HttpError& error)
{
    // Goes by the parameter the error names and not by its wording. Any other 400 is left to the
    // caller.
    const ServiceError said = service_error(error.body());
    return error.status() == 400 &&
           (said.param == u"max_tokens"_s || said.param == u"temperature"_s);
}

}  // namespace

AiService claude_service()
{
    return AiService{u"https://api.anthropic.com"_s, {}, 30000};
}

AiService gemini_service()
{
    return AiService{u"https://generativelanguage.googleapis.com"_s, {}, 30000};
}

AiService openai_service()
{
    // The base address is asked for at each call, whereas the other two services have a fixed one.
    return AiService{openai_base_url(), {}, OPENAI_TIMEOUT_MS};
}

// The one ask function with no retry of its own: its body holds no optional setting to take out,
// so each HttpError goes straight to ask_served_model.
QString ask_claude(const QString& prompt_text, const AiService& service)
{
    const QString key = key_for(info(AiServiceId::claude));
    const std::string prompt = prompt_text.toStdString();
    const QByteArray answer =
        ask_served_model(AiServiceId::claude, service, key, [&](const QString& model) {
            // No temperature, top_p or top_k: newer models refuse them.
            const ordered_json body = {
                {"model", model.toStdString()},
                {"max_tokens", ANSWER_TOKENS + THINKING_TOKENS},
                {"messages", user_message(QString::fromStdString(prompt))},
            };
            return https_post(endpoint(service, u"/v1/messages"_s),
                              headers_for(AiServiceId::claude, key), json_bytes(body),
                              service.extra_ca, service.timeout_ms, service.stop,
                              service.answer_timeout_ms);
        });
    return claude_answer_text(answer);
}

QString ask_gemini(const QString& prompt_text, const AiService& service)
{
    // Looked up once, before the lambda, so that a retry and a replacement model use the same key.
    const QString key = key_for(info(AiServiceId::gemini));
    const std::string prompt = prompt_text.toStdString();
    const QByteArray answer =
        ask_served_model(AiServiceId::gemini, service, key, [&](const QString& model) {
            // Takes only the thinking setting, as the rest of the request is the same in both
            // attempts.
            const auto send = [&](const ordered_json& thinking) {
                ordered_json config = {{"temperature", 0.9},
                                       {"maxOutputTokens", ANSWER_TOKENS + THINKING_TOKENS}};
                // Null stands for "leave it out"; the member must be absent, not sent as null.
                if (!thinking.is_null()) {
                    config["thinkingConfig"] = thinking;
                }
                const ordered_json body = {
                    {"contents",
                     ordered_json::array({{{"parts", ordered_json::array({{{"text", prompt}}})}}})},
                    {"generationConfig", config},
                };
                // Gemini takes the model in the path and not in the body, so the id loses its
                // "models/" prefix and is encoded as one segment.
                return https_post(endpoint(service, u"/v1beta/models/%1:generateContent"_s.arg(
                                                        path_segment(gemini_model_id(model)))),
                                  headers_for(AiServiceId::gemini, key), json_bytes(body),
                                  service.extra_ca, service.timeout_ms, service.stop,
                                  service.answer_timeout_ms);
            };
            // Worked out inside the lambda from the model it is given, so a replacement of another
            // generation gets its own setting.
            const ordered_json thinking = gemini_thinking(model);
            // An unknown model also arrives here as an HttpError. It must be thrown on unchanged,
            // since ask_served_model reads its status and body to decide on a replacement.
            try {
                return send(thinking);
            } catch (const HttpError& error) {
                // Once more without the setting; the room for thinking stays.
                if (thinking.is_null() || !refuses_thinking(error)) {
                    throw;
                }
                return send(nullptr);
            }
        });
    return gemini_answer_text(answer);
}

QString ask_openai_compatible(const QString& prompt_text, const AiService& service)
{
    check_service_address(service);
    const QString key = key_for(info(AiServiceId::openai));
    const std::string prompt = prompt_text.toStdString();
    const QByteArray answer =
        ask_served_model(AiServiceId::openai, service, key, [&](const QString& model) {
            const auto send = [&](const ordered_json& body) {
                // Wrapped around the single post, so that both attempts give the hint when the
                // server is not running; list_from wraps its own request in the same way.
                return with_server_hint(AiServiceId::openai, [&] {
                    return https_post(endpoint(service, u"/chat/completions"_s),
                                      headers_for(AiServiceId::openai, key), json_bytes(body),
                                      service.extra_ca, service.timeout_ms, service.stop,
                                      service.answer_timeout_ms);
                });
            };
            try {
                // The settings that most compatible servers know are tried first, with room for
                // the names alone.
                return send({{"model", model.toStdString()},
                             {"messages", user_message(QString::fromStdString(prompt))},
                             {"max_tokens", ANSWER_TOKENS},
                             {"temperature", 0.9}});
            } catch (const HttpError& error) {
                // The error names one parameter, but the retry changes both: a model that refuses
                // max_tokens would otherwise be able to refuse the temperature next.
                if (!refuses_sampling(error)) {
                    throw;
                }
                // Reasoning models count their thinking in this limit, and keep their own
                // temperature.
                return send({{"model", model.toStdString()},
                             {"messages", user_message(QString::fromStdString(prompt))},
                             {"max_completion_tokens", ANSWER_TOKENS + THINKING_TOKENS}});
            }
        });
    return openai_answer_text(answer);
}

QStringList list_models(AiServiceId id, const AiService& service)
{
    // Stands before the return because key_for is called there, and the address has to pass first.
    if (id == AiServiceId::openai) {
        check_service_address(service);
    }
    return list_from(id, service, key_for(info(id)));
}

bool has_model(AiServiceId id, const AiService& service, const QString& model)
{
    // Looks through the whole list, by exact and case-sensitive match, instead of asking for one
    // model by its path. The other two services are asked for the single model below.
    if (id == AiServiceId::openai) {
        return list_models(id, service).contains(model);
    }
    const QString key = key_for(info(id));
    const QString path = id == AiServiceId::claude
                             ? u"/v1/models/"_s + path_segment(model)
                             : u"/v1beta/models/"_s + path_segment(gemini_model_id(model));
    Headers headers = headers_for(id, key);
    headers.removeIf([](const auto& header) { return header.first == "content-type"; });
    try {
        // The answer itself is not needed: a model that does not exist shows as an HttpError, so
        // coming back at all means yes.
        https_get(endpoint(service, path), headers, service.extra_ca, service.timeout_ms,
                  service.stop, service.answer_timeout_ms);
        return true;
    } catch (const HttpError& error) {
        // The status is enough here and the body is not read. Other errors, such as a refused key,
        // are thrown on, so that they do not pass for a missing model.
        if (error.status() == 404) {
            return false;
        }
        throw;
    }
}

}  // namespace km::names
