/*
 * Sends one prompt to Claude or Gemini and reads the fake names out of the reply. Both calls take
 * the same path: fetch the key, build the address and JSON body, post, parse the service's
 * envelope, then walk down to the text inside it and hand that to parse_ai_response. The two
 * differ in where the key travels (a header or the query) and in the shape of the JSON. There is
 * thus JSON at two levels: the envelope, and the list of names inside its text.
 */
#include "names/ai_client.h"

#include "base/error.h"
#include "names/ai_answer.h"
#include "names/ai_prompt.h"
#include "names/api_key_store.h"
#include "names/https_post.h"

#include <QUrl>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

using namespace Qt::Literals::StringLiterals;
using nlohmann::ordered_json;

namespace km::names {

namespace {

// Shared by both services. A list of names that needs more tokens is cut short, and
// parse_ai_response then rejects it as a whole.
constexpr int MAX_OUTPUT_TOKENS = 1000;

QString required_key(const QString& name)
{
    QString key = get_api_key(name);
    if (key.isEmpty()) {
        throw Error(name + u" not set"_s);
    }
    return key;
}

// Puts the path behind whatever path the base address has. Trailing slashes go first: a base path
// of "/proxy/" and "/v1/messages" give "/proxy/v1/messages", not a double slash.
QUrl endpoint(const AiService& service, const QString& path)
{
    QUrl url(service.base_url);
    QString base_path = url.path();
    while (base_path.endsWith(u'/')) {
        base_path.chop(1);
    }
    url.setPath(base_path + path);
    return url;
}

// A line break in a header value would start a header of its own.
bool fits_in_header(const QString& value)
{
    // Tabs are refused as well; characters beyond ASCII pass.
    return std::none_of(value.begin(), value.end(),
                        [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// Takes and returns null, so lookups can be chained without a check at each step. The pointer
// leads into the given value, which must outlive it.
const ordered_json* member(const ordered_json* value, const char* name)
{
    if (value == nullptr || !value->is_object()) {
        return nullptr;
    }
    const auto it = value->find(name);
    return it == value->end() ? nullptr : &*it;
}

const ordered_json* first_element(const ordered_json* value)
{
    if (value == nullptr || !value->is_array() || value->empty()) {
        return nullptr;
    }
    return &value->front();
}

ordered_json parse_service_answer(const QByteArray& body)
{
    try {
        return ordered_json::parse(body.toStdString());
    } catch (const ordered_json::exception&) {
        // Also a well-formed answer that cannot be read, such as a number beyond a double.
        throw Error(u"the service's answer was not JSON"_s);
    }
}

// The one place where a failed lookup chain is noticed: a null from any step, or a value that is
// not a string, ends in the same error.
QString answer_text(const ordered_json* text)
{
    if (text == nullptr || !text->is_string()) {
        throw Error(u"the service's answer held no text where the names should be"_s);
    }
    return QString::fromStdString(text->get<std::string>());
}

QByteArray json_bytes(const ordered_json& value)
{
    return QByteArray::fromStdString(value.dump());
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

QStringList call_claude(const QStringList& real_names, const AiService& service)
{
    const QString key = required_key(u"ANTHROPIC_API_KEY"_s);
    if (!fits_in_header(key)) {
        throw Error(
            u"ANTHROPIC_API_KEY holds a line break or another control character; "
            u"enter it again"_s);
    }
    // nlohmann turns a brace list of pairs that start with a string into an object, so array() is
    // spelled out to keep the single message inside a list.
    const ordered_json body = {
        {"model", "claude-sonnet-4-20250514"},
        {"max_tokens", MAX_OUTPUT_TOKENS},
        {"messages", ordered_json::array({{{"role", "user"},
                                           {"content", build_prompt(real_names).toStdString()}}})},
    };
    const QByteArray answer = https_post(endpoint(service, u"/v1/messages"_s),
                                         {{"x-api-key", key.toUtf8()},
                                          {"anthropic-version", "2023-06-01"},
                                          {"content-type", "application/json"}},
                                         json_bytes(body), service.extra_ca, service.timeout_ms,
                                         service.stop);
    // Kept in a variable because the pointers that member and first_element return lead into it.
    const ordered_json root = parse_service_answer(answer);
    // Reads content[0].text; further content blocks are ignored.
    return parse_ai_response(answer_text(member(first_element(member(&root, "content")), "text")));
}

QStringList call_gemini(const QStringList& real_names, const AiService& service)
{
    const QString key = required_key(u"GEMINI_API_KEY"_s);
    // Here the key goes into the address, percent-encoded, so the header check of call_claude has
    // no counterpart.
    QUrl url = endpoint(service, u"/v1beta/models/gemini-2.0-flash:generateContent"_s);
    // Every character but the unreserved ones escaped, so no key can end the value early.
    url.setQuery(u"key="_s + QString::fromLatin1(QUrl::toPercentEncoding(key)), QUrl::StrictMode);
    const ordered_json body = {
        {"contents", ordered_json::array(
                         {{{"parts", ordered_json::array(
                                         {{{"text", build_prompt(real_names).toStdString()}}})}}})},
        {"generationConfig", {{"temperature", 0.9}, {"maxOutputTokens", MAX_OUTPUT_TOKENS}}},
    };
    const QByteArray answer = https_post(url, {{"content-type", "application/json"}},
                                         json_bytes(body), service.extra_ca, service.timeout_ms,
                                         service.stop);
    const ordered_json root = parse_service_answer(answer);
    // The names are at candidates[0].content.parts[0].text. A reply without candidates carries
    // null down to answer_text, which throws.
    const ordered_json* candidate = first_element(member(&root, "candidates"));
    const ordered_json* part = first_element(member(member(candidate, "content"), "parts"));
    return parse_ai_response(answer_text(member(part, "text")));
}

}  // namespace km::names
