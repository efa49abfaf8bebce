/*
 * Builds the text and JSON forms of what a run did from plain result structs, without changing
 * them or keeping state. The names' source becomes either a sentence or an object, while the
 * generate and cleanup objects copy counts and lists and leave out keys for details that were not
 * asked for or do not exist yet. Optional texts go through one helper, so that an absent value has
 * one form in the JSON.
 */
#include "cli/result_json.h"

#include "names/name_methods.h"
#include "services/ai_settings.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace km::cli {

namespace {

// The method's words for a DJ: what made the names, not the id alone.
QString method_words(const QString& method)
{
    // AI services are looked up first and give their display name; the fixed ids follow, and an id
    // that none of them knows is returned unchanged, so the text never loses it.
    if (const std::optional<names::AiServiceId> id = names::ai_service_for_method(method)) {
        return names::ai_service_info(*id).name;
    }
    if (method == u"auto"_s) {
        return QCoreApplication::translate("km::cli", "swap rules (auto)");
    }
    if (method == u"shuffle_mix"_s) {
        return QCoreApplication::translate("km::cli", "a remix of this tracklist (shuffle_mix)");
    }
    if (method == u"word_scramble"_s) {
        return QCoreApplication::translate("km::cli", "word scramble (word_scramble)");
    }
    if (method == u"txt_default"_s) {
        return QCoreApplication::translate("km::cli", "the shipped list (txt_default)");
    }
    if (method == names::CUSTOM_LIST_METHOD) {
        return QCoreApplication::translate("km::cli", "your list file (txt_custom)");
    }
    if (method == u"names"_s) {
        return QCoreApplication::translate("km::cli", "your own names (--names)");
    }
    return method;
}

QJsonValue text_or_null(const QString& text)
{
    // A default QJsonValue is null, so a reader of the JSON can tell "no value" from a text
    // without comparing it with an empty string.
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

QString state_name(jobs::PlannedLink::State state)
{
    switch (state) {
        case jobs::PlannedLink::State::made:
            return u"new"_s;
        case jobs::PlannedLink::State::renumbered:
            return u"renumbered"_s;
        case jobs::PlannedLink::State::taken_over:
            return u"taken over"_s;
        case jobs::PlannedLink::State::missing:
            // Leaves the switch for the shared return below, which also gives a value outside the
            // enum a name. With no default case, compilers can warn when a new state is not
            // handled.
            break;
    }
    return u"missing"_s;
}

}  // namespace

QString names_by_text(const names::NamesSource& source)
{
    if (source.method.isEmpty()) {
        return {};
    }
    QString by = method_words(source.method);
    if (!source.model.isEmpty()) {
        by += u" ("_s + source.model + u')';
    }
    if (!source.fallback_reason.isEmpty()) {
        // Both texts go into one arg call, which fills the places in a single pass: a "%1" or "%2"
        // inside the method's words or the reason stays as it is.
        return QCoreApplication::translate("km::cli", "names by %1, since %2.")
            .arg(by, source.fallback_reason);
    }
    return QCoreApplication::translate("km::cli", "names by %1.").arg(by);
}

QJsonObject names_json(const names::NamesSource& source, const QString& chosen)
{
    // The fallback flag is derived from the reason, so the two cannot disagree: the flag is true
    // exactly when the reason is not null.
    return {
        {u"method"_s, text_or_null(source.method)},
        {u"model"_s, text_or_null(source.model)},
        {u"chosen"_s, text_or_null(chosen)},
        {u"fallback"_s, !source.fallback_reason.isEmpty()},
        {u"fallback_reason"_s, text_or_null(source.fallback_reason)},
    };
}

QJsonObject generate_json(const jobs::RunFacts& facts, bool each_link)
{
    QJsonArray missing;
    QSet<QString> missing_seen;
    QJsonArray links;
    for (const jobs::PlannedLink& link : facts.links) {
        // Several links can point to one missing file, which is listed once: targets A, B, A give
        // A, B. The set answers the lookup, while the array keeps the order of first appearance.
        if (link.state == jobs::PlannedLink::State::missing &&
            !missing_seen.contains(link.target)) {
            missing_seen.insert(link.target);
            missing.append(link.target);
        }
        if (each_link) {
            links.append(QJsonObject{{u"name"_s, link.name},
                                     {u"link"_s, text_or_null(link.link)},
                                     {u"target"_s, link.target},
                                     {u"state"_s, state_name(link.state)}});
        }
    }
    QJsonObject result{
        {u"mockup"_s, text_or_null(facts.mockup_path)},
        {u"links_made"_s, qint64(facts.links_made)},
        {u"links_taken_over"_s, qint64(facts.links_taken_over)},
        {u"links_missing"_s, qint64(facts.links_missing)},
        {u"missing_files"_s, missing},
    };
    // Without each_link the key is absent rather than an empty array, which would read as a run
    // with no links.
    if (each_link) {
        result.insert(u"links"_s, links);
    }
    return result;
}

QJsonObject cleanup_json(const jobs::CleanupTargets& targets, const jobs::CleanupOutcome* outcome)
{
    // "removed" tells whether an outcome was passed, not whether anything went: an outcome with 0
    // links removed still gives true. With a null outcome the keys added below are absent.
    QJsonObject result{
        {u"mockups"_s, QJsonArray::fromStringList(targets.set_names)},
        {u"links_found"_s, QJsonArray::fromStringList(targets.links)},
        {u"files_found"_s, QJsonArray::fromStringList(targets.mockup_files)},
        {u"removed"_s, outcome != nullptr},
    };
    if (outcome) {
        result.insert(u"links_removed"_s, outcome->links_removed);
        result.insert(u"files_deleted"_s, QJsonArray::fromStringList(outcome->deleted));
        result.insert(u"files_not_deleted"_s, QJsonArray::fromStringList(outcome->failed));
        result.insert(u"stopped"_s, outcome->stopped);
        result.insert(u"links_left"_s, qint64(outcome->links_left));
        result.insert(u"kept_mockups"_s, QJsonArray::fromStringList(outcome->kept_mockups));
    }
    return result;
}

}  // namespace km::cli
