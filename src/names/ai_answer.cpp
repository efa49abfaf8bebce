/*
 * Turns a service's reply into names in two stages: the code fences are stripped, then the rest
 * must parse as a JSON array of strings. A failure at either stage throws, so the caller gets the
 * whole list or nothing.
 */
#include "names/ai_answer.h"

#include "base/error.h"
#include "base/text_rules.h"

#include <QCoreApplication>

#include <nlohmann/json.hpp>

#include <string>

using namespace Qt::Literals::StringLiterals;

namespace km::names {

QStringList parse_ai_response(const QString& text)
{
    static const QRegularExpression opening_fence = unicode_regex(uR"~(^```[a-z]*\n?)~"_s);
    static const QRegularExpression closing_fence = unicode_regex(uR"~(\n?```$)~"_s);

    // Outer blanks go first, because the two patterns are anchored to the ends of the text.
    QString body = replace_literal(text.trimmed(), opening_fence, QString());
    body = replace_literal(body, closing_fence, QString());
    const std::string bytes = body.toStdString();
    // A reply of bare fences ends here too. Left to the parser, empty input would fail at byte 1
    // of 0 and be reported as broken off.
    if (bytes.empty()) {
        throw Error(QCoreApplication::translate("km::names", "the answer was empty"));
    }

    nlohmann::json answer;
    try {
        answer = nlohmann::json::parse(bytes);
    } catch (const nlohmann::json::parse_error& error) {
        // A reply that hit the output limit stops in the middle of the array.
        if (error.byte >= bytes.size()) {
            // Bytes count from 1 and the end of input lies one past the last: ["a", has 5 bytes
            // and fails at byte 6.
            throw Error(QCoreApplication::translate(
                "km::names", "the answer broke off before its list of names was complete"));
        }
        throw Error(
            QCoreApplication::translate("km::names", "the answer was not a JSON list of names"));
    } catch (const nlohmann::json::exception&) {
        // Well-formed but unreadable, such as a number too large for a double ("1e999").
        throw Error(
            QCoreApplication::translate("km::names", "the answer was not a JSON list of names"));
    }
    if (!answer.is_array()) {
        throw Error(
            QCoreApplication::translate("km::names", "the answer was not a JSON list of names"));
    }
    QStringList names;
    names.reserve(static_cast<qsizetype>(answer.size()));
    for (const nlohmann::json& entry : answer) {
        if (!entry.is_string()) {
            throw Error(QCoreApplication::translate(
                "km::names", "the answer's list held something other than names"));
        }
        names.append(QString::fromStdString(entry.get<std::string>()));
    }
    return names;
}

}  // namespace km::names
