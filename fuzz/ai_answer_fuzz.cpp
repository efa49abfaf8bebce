// AI answer parsing: any answer text either fails with km::Error or gives the strings of the
// JSON array left once one opening and one closing fence are taken off, exactly as reading
// the rule plainly gives them; and the names it gives come back the same when sent again,
// bare or fenced.

#include "base/error.h"
#include "names/ai_answer.h"
#include "support/fuzz_check.h"
#include "support/fuzz_text.h"

#include <nlohmann/json.hpp>

#include <string>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace km;

// The rule read plainly: trim, drop "```" with a lower-case tag and one line feed at the
// start, drop "```" with one line feed before it at the end, read a JSON array of strings.
std::optional<QStringList> parse_plainly(const QString& text)
{
    QString body = text.trimmed();
    if (body.startsWith(u"```"_s)) {
        qsizetype i = 3;
        while (i < body.size() && body[i] >= u'a' && body[i] <= u'z') {
            ++i;
        }
        if (i < body.size() && body[i] == u'\n') {
            ++i;
        }
        body = body.sliced(i);
    }
    if (body.endsWith(u"```"_s)) {
        body.chop(body.endsWith(u"\n```"_s) ? 4 : 3);
    }
    const nlohmann::json answer = nlohmann::json::parse(body.toStdString(), nullptr, false);
    if (answer.is_discarded() || !answer.is_array()) {
        return std::nullopt;
    }
    QStringList names;
    for (const nlohmann::json& entry : answer) {
        if (!entry.is_string()) {
            return std::nullopt;
        }
        names.append(QString::fromStdString(entry.get<std::string>()));
    }
    return names;
}

std::optional<QStringList> parse(const QString& text)
{
    try {
        return names::parse_ai_response(text);
    } catch (const Error&) {
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The answer's text arrives inside the service's JSON, so it is always whole UTF-8.
    const std::optional<QString> text =
        fuzz::utf8_text(std::string(reinterpret_cast<const char*>(data), size));
    if (!text) {
        return 0;
    }
    const std::optional<QStringList> names = parse(*text);
    FUZZ_CHECK_SAYING(names == parse_plainly(*text), fuzz::shown(*text));
    if (!names) {
        return 0;
    }

    nlohmann::json again = nlohmann::json::array();
    for (const QString& name : *names) {
        again.push_back(name.toStdString());
    }
    const QString sent = QString::fromStdString(again.dump());
    FUZZ_CHECK_SAYING(parse(sent) == names, fuzz::shown(sent));
    FUZZ_CHECK_SAYING(parse(u"```json\n"_s + sent + u"\n```"_s) == names, fuzz::shown(sent));
    return 0;
}
