/*
 * Asks a service for its model list and boils the result down to one line of success or failure.
 * check_ai_service stops early when a required key is missing, then hands over to check, which
 * settles on a model name and holds it against the list. check has no error handling of its own:
 * what it throws is put into words by the handlers in check_ai_service.
 */
#include "services/service_check.h"

#include "base/error.h"
#include "services/api_key_store.h"
#include "services/https_post.h"
#include "services/model_lists.h"
#include "services/service_answers.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace km::names {

namespace {

ServiceCheck works(int count, const QString& model, const QString& note = {})
{
    // Both texts go into one arg() call, so a "%2" inside a model name is not taken for a
    // placeholder.
    return {true,
            QCoreApplication::translate(
                "km::names", "✓ works: %Ln model(s); names will come from %1%2", nullptr, count)
                .arg(model, note)};
}

ServiceCheck fails(const QString& what)
{
    return {false, u"✗ "_s + what};
}

// 401 and 403 count as a refused key for every service, a 400 only for Gemini and only when the
// body speaks of the key. Any other 400 keeps its own error text.
bool is_refused_key(AiServiceId id, const HttpError& error)
{
    if (error.status() == 401 || error.status() == 403) {
        return true;
    }
    // Gemini answers a bad key with 400 INVALID_ARGUMENT, reason API_KEY_INVALID.
    return id == AiServiceId::gemini && error.status() == 400 &&
           (error.body().contains("API_KEY_INVALID") ||
            service_error(error.body()).message.contains(u"API key"_s));
}

ServiceCheck check(AiServiceId id, const AiService& service)
{
    const AiServiceInfo& info = ai_service_info(id);
    const QStringList ids = list_models(id, service);
    const ModelChoice choice = model_choice(id, service.model);
    QString model = choice.id;
    // Only the built-in default gives way to a pick; a model the DJ has set is checked as it is.
    if (choice.source == ModelChoice::Source::built_in && service.picks) {
        model = service.picks->pick_for(choice.id).value_or(model);
    }
    if (model.isEmpty()) {
        if (ids.isEmpty()) {
            return fails(QCoreApplication::translate(
                "km::names", "the model server lists no model: load one first"));
        }
        return works(ids.size(), ids.first(),
                     QCoreApplication::translate("km::names", " (the first it lists)"));
    }
    // The list is searched first, so has_model is called only for a name that the list lacks.
    if (ids.contains(model) || has_model(id, service, model)) {
        return works(ids.size(), model);
    }
    if (choice.source == ModelChoice::Source::built_in) {
        if (const std::optional<QString> pick = newest_of_family(id, ids, {choice.id, model})) {
            return works(
                ids.size(), *pick,
                QCoreApplication::translate("km::names", " (%1 is no longer served)").arg(model));
        }
        return fails(
            QCoreApplication::translate(
                "km::names", "%1 is no longer served, and nothing like it is listed: set a model")
                .arg(model));
    }
    return fails(QCoreApplication::translate(
                     "km::names", "%1 answers, but has no model “%2” (%3): choose another")
                     .arg(info.name, model, choice.where(info)));
}

}  // namespace

ServiceCheck check_ai_service(AiServiceId id, const AiService& service)
{
    const AiServiceInfo& info = ai_service_info(id);
    if (info.key_required && get_api_key(info.key_name).isEmpty()) {
        return fails(
            QCoreApplication::translate("km::names", "no key: %1 is not set").arg(info.key_name));
    }
    // Handlers are tried from top to bottom, so the general std::exception one has to stay last or
    // it would take errors that have their own wording.
    try {
        return check(id, service);
    } catch (const AddressRefused& error) {
        return fails(
            QCoreApplication::translate("km::names", "address refused: %1").arg(error_text(error)));
    } catch (const HttpError& error) {
        if (is_refused_key(id, error)) {
            // Reached without a key only where key_required is false: such a service passes the
            // check at the top but may still answer 401, and "refused" would be wrong when no key
            // was sent.
            if (get_api_key(info.key_name).isEmpty()) {
                return fails(
                    QCoreApplication::translate("km::names", "the service wants a key: set %1")
                        .arg(info.key_name));
            }
            return fails(QCoreApplication::translate("km::names", "the key was refused (HTTP %1)")
                             .arg(error.status()));
        }
        return fails(error_text(error));
    } catch (const NetworkError& error) {
        return fails(
            QCoreApplication::translate("km::names", "no connection: %1").arg(error_text(error)));
    } catch (const std::exception& error) {
        return fails(error_text(error));
    }
}

}  // namespace km::names
