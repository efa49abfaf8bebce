/*
 * Supplies the method and the date that a run starts from, read from the stored keys and the
 * playlist's file name.
 */
#include "session/defaults.h"

#include "nml/file_names.h"
#include "services/ai_settings.h"
#include "services/api_key_store.h"

#include <QFileInfo>
#include <QRegularExpressionMatch>

using namespace Qt::Literals::StringLiterals;

namespace km::session {

namespace {

const QString KEYLESS_METHOD = u"auto"_s;

}  // namespace

QString default_method()
{
    // The first id with a key wins. key_required is not consulted, so a service that can work
    // without a key is still passed over until one is set. The dereference below needs every
    // listed id to belong to a service.
    for (const QString& id : names::ai_method_ids()) {
        const names::AiServiceInfo& info =
            names::ai_service_info(*names::ai_service_for_method(id));
        if (!names::get_api_key(info.key_name).isEmpty()) {
            return id;
        }
    }
    return KEYLESS_METHOD;
}

bool is_keyless_default(const QString& method)
{
    return method == KEYLESS_METHOD;
}

std::optional<DateFields> date_in_name(const QString& nml_path)
{
    // Only the file name is searched, so a date in a folder's name is not picked up. The fields
    // stay text, which keeps the zero in "05".
    const QRegularExpressionMatch stamp =
        nml::stamp_fields_pattern().match(QFileInfo(nml_path).fileName());
    if (!stamp.hasMatch()) {
        return std::nullopt;
    }
    return DateFields{stamp.captured(1), stamp.captured(2), stamp.captured(3)};
}

}  // namespace km::session
