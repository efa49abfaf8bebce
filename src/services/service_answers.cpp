/*
 * Pulls the model's text, or the details of an error, out of the JSON that each AI service sends.
 * The three answer readers work alike: parse the envelope, refuse an answer cut at the output
 * limit, walk down to the text and throw an Error when there is none. They walk with helpers that
 * accept null and return null, so a missing step anywhere on the path shows up once, at its end.
 * service_error never throws for a malformed body, since it serves a failure already under way.
 */
#include "services/service_answers.h"

#include "base/error.h"
#include "base/text_rules.h"

#include <QCoreApplication>

#include <nlohmann/json.hpp>

#include <string>

using namespace Qt::Literals::StringLiterals;
using nlohmann::ordered_json;

namespace km::names {

namespace {

// Taking and returning a pointer lets calls be nested: member(member(candidate, "content"),
// "parts") is null if either step is missing. The result points into the parsed root, which must
// stay alive while it is used.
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

// Anything but a string, null included, reads as empty text, so a comparison with a word such as
// "max_tokens" is simply false.
QString text_of(const ordered_json* value)
{
    return value && value->is_string() ? QString::fromStdString(value->get<std::string>())
                                       : QString();
}

ordered_json parse_envelope(const QByteArray& body)
{
    try {
        return ordered_json::parse(body.constData(), body.constData() + body.size());
    } catch (const ordered_json::exception&) {
        // Also a well-formed answer that cannot be read, such as a number beyond a double.
        throw Error(QCoreApplication::translate("km::names", "the service's answer was not JSON"));
    }
}

// Marked noreturn because callers dereference their pointer right after a branch that ends here.
[[noreturn]] void no_text()
{
    throw Error(QCoreApplication::translate(
        "km::names", "the service's answer held no text where the names should be"));
}

[[noreturn]] void cut_at_limit()
{
    throw Error(QCoreApplication::translate("km::names", "the answer was cut at the output limit"));
}

}  // namespace

QString claude_answer_text(const QByteArray& body)
{
    const ordered_json root = parse_envelope(body);
    // Tested before the content is read, so text that was cut short is never returned as a whole
    // answer.
    if (text_of(member(&root, "stop_reason")) == u"max_tokens"_s) {
        cut_at_limit();
    }
    const ordered_json* content = member(&root, "content");
    if (content == nullptr || !content->is_array()) {
        no_text();
    }
    QString text;
    bool found = false;
    for (const ordered_json& block : *content) {
        const ordered_json* piece = member(&block, "text");
        if (text_of(member(&block, "type")) == u"text"_s && piece && piece->is_string()) {
            // Blocks are joined without a separator: "Ab" and "cd" give "Abcd". Blocks of another
            // type are passed over.
            text += text_of(piece);
            // Kept apart from the text itself, so a text block that is present but empty counts as
            // an answer and does not end in no_text().
            found = true;
        }
    }
    if (!found) {
        if (text_of(member(&root, "stop_reason")) == u"refusal"_s) {
            throw Error(QCoreApplication::translate("km::names", "Claude declined to answer"));
        }
        no_text();
    }
    return text;
}

QString gemini_answer_text(const QByteArray& body)
{
    const ordered_json root = parse_envelope(body);
    // Only the first candidate is used. With no candidates this is null, the reason below reads as
    // empty and the missing parts lead to no_text().
    const ordered_json* candidate = first_element(member(&root, "candidates"));
    // A thinking model given too little room stops here with no text at all.
    if (text_of(member(candidate, "finishReason")) == u"MAX_TOKENS"_s) {
        cut_at_limit();
    }
    const ordered_json* parts = member(member(candidate, "content"), "parts");
    if (parts == nullptr || !parts->is_array()) {
        no_text();
    }
    QString text;
    bool found = false;
    for (const ordered_json& part : *parts) {
        const ordered_json* thought = member(&part, "thought");
        const ordered_json* piece = member(&part, "text");
        // Parts marked as thoughts hold the model's reasoning and must not mix with the names. A
        // "thought" that is absent, false or not a boolean leaves the part in.
        if ((thought && thought->is_boolean() && thought->get<bool>()) || !piece ||
            !piece->is_string()) {
            continue;
        }
        text += text_of(piece);
        found = true;
    }
    if (!found) {
        no_text();
    }
    return text;
}

QString openai_answer_text(const QByteArray& body)
{
    // Some models served this way put their reasoning in front of the answer. The pattern is tied
    // to the start and stops at the first closing tag, so a later "<think>" stays, as does a block
    // that is never closed. The dot has to match line breaks, since the reasoning may span several
    // lines.
    static const QRegularExpression thinking = unicode_regex(
        uR"(^\s*<think>.*?</think>)"_s, QRegularExpression::DotMatchesEverythingOption);
    const ordered_json root = parse_envelope(body);
    const ordered_json* choice = first_element(member(&root, "choices"));
    if (text_of(member(choice, "finish_reason")) == u"length"_s) {
        cut_at_limit();
    }
    const ordered_json* message = member(choice, "message");
    const ordered_json* content = member(message, "content");
    // An empty string is still a string and is returned as it is; the reasons below are looked at
    // only when the content is absent, null or of another type.
    if (content == nullptr || !content->is_string()) {
        if (!text_of(member(message, "refusal")).isEmpty()) {
            throw Error(QCoreApplication::translate("km::names", "the model declined to answer"));
        }
        if (text_of(member(choice, "finish_reason")) == u"content_filter"_s) {
            throw Error(QCoreApplication::translate(
                "km::names", "the service's content filter held the answer back"));
        }
        no_text();
    }
    return text_of(content).remove(thinking);
}

ServiceError service_error(const QByteArray& body)
{
    ordered_json root;
    try {
        root = ordered_json::parse(body.constData(), body.constData() + body.size());
    } catch (const ordered_json::exception&) {
        // An error page in HTML is a common case here; the caller gets empty fields and still has
        // the HTTP status to go by.
        return {};
    }
    const ordered_json* error = member(&root, "error");
    // The values are matched to the fields of ServiceError by position, so the order must follow
    // its declaration. A numeric code such as 429 is not a string and comes out empty.
    return {text_of(member(error, "type")), text_of(member(error, "status")),
            text_of(member(error, "code")), text_of(member(error, "param")),
            text_of(member(error, "message"))};
}

}  // namespace km::names
