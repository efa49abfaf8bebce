#include "services/ai_settings.h"

#include "services/api_key_store.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace km::names {

namespace {

// The index is the enumerator's value, so the rows must stand in the order of AiServiceId: gemini
// is 1 and finds the second row. There is no range check. The table is built once, at the first
// call, and lives until the program ends, so callers may keep the reference.
const AiServiceInfo& info_at(int index)
{
    static const AiServiceInfo services[] = {
        {AiServiceId::claude, u"claude"_s, u"Claude"_s, u"ANTHROPIC_API_KEY"_s, true,
         u"KESTRINE_MOCKUP_CLAUDE_MODEL"_s, u"claude_model"_s, u"claude-sonnet-4-6"_s},
        // Google's alias for its newest Flash model, so a Flash model's retirement passes
        // unnoticed.
        {AiServiceId::gemini, u"gemini"_s, u"Gemini"_s, u"GEMINI_API_KEY"_s, true,
         u"KESTRINE_MOCKUP_GEMINI_MODEL"_s, u"gemini_model"_s, u"gemini-flash-latest"_s},
        // A local server has the model it loaded, and no name for it is known in advance.
        {AiServiceId::openai, u"openai"_s, u"the model server"_s, u"OPENAI_API_KEY"_s, false,
         u"KESTRINE_MOCKUP_OPENAI_MODEL"_s, u"openai_model"_s, QString()},
    };
    return services[index];
}

}  // namespace

const AiServiceInfo& ai_service_info(AiServiceId id)
{
    return info_at(static_cast<int>(id));
}

std::optional<AiServiceId> ai_service_for_method(const QString& method)
{
    // The comparison is exact and case-sensitive: "claude" is found, "Claude" gives nothing.
    for (const AiServiceId id : {AiServiceId::claude, AiServiceId::gemini, AiServiceId::openai}) {
        if (ai_service_info(id).method == method) {
            return id;
        }
    }
    return std::nullopt;
}

QStringList setting_names()
{
    QStringList names;
    const QList<AiServiceId> services = {AiServiceId::claude, AiServiceId::gemini,
                                         AiServiceId::openai};
    for (const AiServiceId id : services) {
        names.append(ai_service_info(id).key_name);
    }
    for (const AiServiceId id : services) {
        names.append(ai_service_info(id).model_member);
    }
    names.append(OPENAI_BASE_URL_MEMBER);
    return names;
}

bool is_key_name(const QString& name)
{
    for (const AiServiceId id : {AiServiceId::claude, AiServiceId::gemini, AiServiceId::openai}) {
        if (ai_service_info(id).key_name == name) {
            return true;
        }
    }
    return false;
}

// A key's name is its own variable, while "claude_model" gives "KESTRINE_MOCKUP_CLAUDE_MODEL". An
// unknown name gives an empty string.
QString setting_variable(const QString& name)
{
    for (const AiServiceId id : {AiServiceId::claude, AiServiceId::gemini, AiServiceId::openai}) {
        const AiServiceInfo& info = ai_service_info(id);
        if (info.key_name == name) {
            return info.key_name;
        }
        if (info.model_member == name) {
            return info.model_variable;
        }
    }
    return name == OPENAI_BASE_URL_MEMBER ? OPENAI_BASE_URL_VARIABLE : QString();
}

QString openai_base_url()
{
    const QString base = get_setting(OPENAI_BASE_URL_VARIABLE, OPENAI_BASE_URL_MEMBER).trimmed();
    return base.isEmpty() ? OPENAI_DEFAULT_BASE_URL : base;
}

QString ModelChoice::where(const AiServiceInfo& service) const
{
    switch (source) {
        case Source::config_file:
            return QCoreApplication::translate("km::names", "set in config.json as %1")
                .arg(service.model_member);
        case Source::environment:
            return QCoreApplication::translate("km::names", "set in %1")
                .arg(service.model_variable);
        case Source::request:
            return QCoreApplication::translate("km::names", "given with --model");
        case Source::built_in:
            break;
    }
    return QString();
}

// Each source is trimmed before it is tested, so one of spaces only counts as not set and the next
// is tried: a request of "  " with the variable at " m1 " gives "m1" from the environment.
ModelChoice model_choice(AiServiceId service, const QString& requested)
{
    const AiServiceInfo& info = ai_service_info(service);
    if (!requested.trimmed().isEmpty()) {
        return {requested.trimmed(), ModelChoice::Source::request};
    }
    const QByteArray variable = info.model_variable.toUtf8();
    const QString from_environment = qEnvironmentVariable(variable.constData()).trimmed();
    if (!from_environment.isEmpty()) {
        return {from_environment, ModelChoice::Source::environment};
    }
    // The variable is looked at above; a name no variable has leaves the file alone to ask.
    const QString stored = get_setting(QString(), info.model_member).trimmed();
    if (!stored.isEmpty()) {
        return {stored, ModelChoice::Source::config_file};
    }
    // For the openai service this id is empty, which callers must expect.
    return {info.default_model, ModelChoice::Source::built_in};
}

std::optional<QString> ModelPicks::pick_for(const QString& retired) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_picks.constFind(retired);
    // The pick is copied out while the lock is held, so a later keep cannot disturb the caller's
    // value.
    return found == m_picks.cend() ? std::nullopt : std::optional(*found);
}

void ModelPicks::keep(const QString& retired, const QString& pick)
{
    const std::lock_guard lock(m_mutex);
    // A second pick for the same retired model replaces the first.
    m_picks.insert(retired, pick);
}

}  // namespace km::names
