/*
 * Turns a service's model-list answer into plain ids and picks from them a model to use by
 * default. model_ids_in parses the body and hands it to the reader for that service's JSON shape;
 * newest_of_family then takes such a list, drops the ids that failed and keeps one family. The two
 * are tied by order: for Claude the second simply takes the first match, so it counts on the
 * sorting done by the first. An entry of the wrong shape is skipped, while a missing list is an
 * error.
 */
#include "services/model_lists.h"

#include "base/error.h"
#include "base/text_rules.h"

#include <QCoreApplication>
#include <QDateTime>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <string>
#include <tuple>

using namespace Qt::Literals::StringLiterals;
using nlohmann::json;

namespace km::names {

namespace {

// Gives null both for a missing key and for a value that is no object, so callers can probe an
// unknown shape without exceptions. The pointer leads into value and lasts only as long as it
// does.
const json* member(const json& value, const char* name)
{
    if (!value.is_object()) {
        return nullptr;
    }
    const auto found = value.find(name);
    return found == value.end() ? nullptr : &*found;
}

// A missing member and one of another type both come back as an empty string, which the readers
// below take as a reason to skip the entry.
QString string_member(const json& value, const char* name)
{
    const json* found = member(value, name);
    return found && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                       : QString();
}

// Returns a reference into root, so root must outlive the loop over it. An empty array is accepted
// and gives an empty id list.
const json& list_member(const json& root, const char* name)
{
    const json* list = member(root, name);
    if (list == nullptr || !list->is_array()) {
        throw Error(
            QCoreApplication::translate("km::names", "the service's model list could not be read"));
    }
    return *list;
}

QStringList claude_ids(const json& root)
{
    struct Dated {
        QString id;
        QDateTime created;
    };
    QList<Dated> models;
    for (const json& model : list_member(root, "data")) {
        const QString id = string_member(model, "id");
        if (!id.isEmpty()) {
            // A missing or unreadable date gives an invalid QDateTime, which keeps the model in
            // the list but marks it as undated for the sort.
            models.append(
                {id, QDateTime::fromString(string_member(model, "created_at"), Qt::ISODateWithMs)});
        }
    }
    // Undated models keep their place after the dated ones: the list comes newest first.
    std::stable_sort(models.begin(), models.end(), [](const Dated& a, const Dated& b) {
        // Two undated models compare as equal in both directions, as the sort requires. Undated A,
        // B of May 2024 and C of February 2025 come out as C, B, A.
        return a.created.isValid() && (!b.created.isValid() || a.created > b.created);
    });
    QStringList ids;
    for (const Dated& model : models) {
        ids.append(model.id);
    }
    return ids;
}

QStringList gemini_ids(const json& root)
{
    QStringList ids;
    for (const json& model : list_member(root, "models")) {
        const json* methods = member(model, "supportedGenerationMethods");
        const bool generates =
            methods && methods->is_array() &&
            std::any_of(methods->begin(), methods->end(),
                        [](const json& method) { return method == "generateContent"; });
        QString name = string_member(model, "name");
        if (name.startsWith(u"models/"_s)) {
            // Drops the 7 characters of "models/", so "models/gemini-2.5-flash" becomes
            // "gemini-2.5-flash".
            name = name.sliced(7);
        }
        if (generates && !name.isEmpty()) {
            ids.append(name);
        }
    }
    return ids;
}

QStringList openai_ids(const json& root)
{
    QStringList ids;
    for (const json& model : list_member(root, "data")) {
        const QString id = string_member(model, "id");
        if (!id.isEmpty()) {
            ids.append(id);
        }
    }
    return ids;
}

// Matches anywhere in the id and in either case, not only whole words between dashes.
bool holds_any(const QString& id, std::initializer_list<const char16_t*> words)
{
    return std::any_of(words.begin(), words.end(), [&id](const char16_t* word) {
        return id.contains(QStringView(word), Qt::CaseInsensitive);
    });
}

// How new a Gemini id looks: a model that is not a preview first, then its version ("2.5"
// in "gemini-2.5-flash"; an alias "-latest" above every number), then the plain id before
// its dated or numbered variants.
auto gemini_rank(const QString& id)
{
    static const QRegularExpression version = unicode_regex(uR"(gemini-(\d+)(?:\.(\d+))?)"_s);
    const bool preview = holds_any(id, {u"preview", u"exp"});
    // An id without a readable version keeps -1 and so ranks below any numbered one.
    int major = -1;
    int minor = -1;
    if (id.contains(u"latest"_s, Qt::CaseInsensitive)) {
        major = std::numeric_limits<int>::max();
    } else if (const QRegularExpressionMatch match = version.match(id); match.hasMatch()) {
        major = match.captured(1).toInt();
        // Compared as numbers, so 2.10 ranks above 2.5, which a text comparison would reverse.
        // "gemini-3-flash" counts as 3.0.
        minor = match.captured(2).isEmpty() ? 0 : match.captured(2).toInt();
    }
    // Compared from left to right, larger meaning newer, so a released 1.5 beats a preview of 3.
    // The length is negated to let the shorter id win: "gemini-2.5-flash" gives (true, 2, 5, -16)
    // and "gemini-2.5-flash-001" gives (true, 2, 5, -20).
    return std::make_tuple(!preview, major, minor, -id.size());
}

}  // namespace

QStringList model_ids_in(AiServiceId service, const QByteArray& body)
{
    json root;
    try {
        // An empty body is a parse error too and ends in the same message.
        root = json::parse(body.constData(), body.constData() + body.size());
    } catch (const json::exception&) {
        throw Error(
            QCoreApplication::translate("km::names", "the service's model list was not JSON"));
    }
    switch (service) {
        case AiServiceId::claude:
            return claude_ids(root);
        case AiServiceId::gemini:
            return gemini_ids(root);
        case AiServiceId::openai:
            break;
    }
    return openai_ids(root);
}

std::optional<QString> newest_of_family(AiServiceId service, const QStringList& ids,
                                        const QStringList& failed)
{
    QStringList family;
    for (const QString& id : ids) {
        // Compared exactly, case included, so failed must hold the ids as the list spells them.
        if (failed.contains(id)) {
            continue;
        }
        const bool sonnet =
            service == AiServiceId::claude && id.contains(u"sonnet"_s, Qt::CaseInsensitive);
        // The excluded words name variants that share "flash" in their id but are smaller or made
        // for other kinds of input or output.
        const bool flash =
            service == AiServiceId::gemini && id.contains(u"flash"_s, Qt::CaseInsensitive) &&
            !holds_any(id, {u"lite", u"image", u"tts", u"live", u"audio", u"embedding"});
        if (sonnet || flash) {
            family.append(id);
        }
    }
    if (family.isEmpty()) {
        return std::nullopt;
    }
    if (service == AiServiceId::gemini) {
        // Stable, so equal ranks keep the service's order.
        std::stable_sort(family.begin(), family.end(), [](const QString& a, const QString& b) {
            return gemini_rank(a) > gemini_rank(b);
        });
    }
    // For Claude the order of ids is untouched, so this is the first id that matched and has not
    // failed.
    return family.first();
}

}  // namespace km::names
