#pragma once

#include <QHash>
#include <QString>

#include <mutex>
#include <optional>

namespace km::names {

/// The three AI services.
enum class AiServiceId { claude, gemini, openai };

/// What tells one AI service apart: the names it goes by and where its settings live. Each
/// setting is an environment variable first, then a member of config.json, then a built-in
/// default.
struct AiServiceInfo {
    AiServiceId id;
    QString method;          ///< the fake-name method id: "claude"
    QString name;            ///< for log lines and the window: "Claude"
    QString key_name;        ///< variable and member of the API key: "ANTHROPIC_API_KEY"
    bool key_required;       ///< false where a server may want no key (a local one)
    QString model_variable;  ///< "KESTRINE_MOCKUP_CLAUDE_MODEL"
    QString model_member;    ///< "claude_model"
    QString default_model;   ///< "" where the server is asked for its first model
};

/// The service's descriptor. Callable from any thread.
const AiServiceInfo& ai_service_info(AiServiceId id);

/// The service whose method id this is ("claude", "gemini", "openai"), if any.
std::optional<AiServiceId> ai_service_for_method(const QString& method);

/// Every setting the settings file holds, by its member's name: the three keys, the three
/// models and the OpenAI-compatible address. Any thread.
QStringList setting_names();

/// Whether a setting is an API key, which is never shown and never taken from a command line.
bool is_key_name(const QString& name);

/// The environment variable that stands above a setting of the file. Any thread.
QString setting_variable(const QString& name);

/// The OpenAI-compatible service's base address: KESTRINE_MOCKUP_OPENAI_BASE_URL, else the
/// member openai_base_url, else OPENAI_DEFAULT_BASE_URL. Reads afresh on every call.
QString openai_base_url();
inline const QString OPENAI_DEFAULT_BASE_URL = QStringLiteral("http://127.0.0.1:11434/v1");
inline const QString OPENAI_BASE_URL_VARIABLE = QStringLiteral("KESTRINE_MOCKUP_OPENAI_BASE_URL");
inline const QString OPENAI_BASE_URL_MEMBER = QStringLiteral("openai_base_url");

/// The settings file's member that holds the window's "no fallback" choice: "true" when a
/// chosen AI method that fails ends the run rather than giving way to auto.
inline const QString NO_FALLBACK_MEMBER = QStringLiteral("no_fallback");

/// A model to ask for, and where it was chosen.
struct ModelChoice {
    enum class Source { built_in, config_file, environment, request };
    QString id;  ///< empty only for a service that asks its server (no default)
    Source source = Source::built_in;

    /// Where the model was set, for a message: "set in config.json as claude_model",
    /// "set in KESTRINE_MOCKUP_CLAUDE_MODEL", "given with --model"; "" for the default.
    QString where(const AiServiceInfo& service) const;
};

/// The model a request to `service` asks for: `requested` when not empty (the terminal's
/// --model), else the service's variable, else its member of config.json, else its default.
/// Reads afresh on every call. Callable from any thread.
ModelChoice model_choice(AiServiceId service, const QString& requested = {});

/// The models picked in place of a built-in default that a service no longer serves, kept
/// for the rest of the program's run. A front end owns one and shares it with its jobs, so
/// that one run asks the service's model list once. Thread-safe.
class ModelPicks {
public:
    /// The model that stands in for `retired`, if one was picked.
    std::optional<QString> pick_for(const QString& retired) const;
    /// Keeps `pick` in place of `retired`.
    void keep(const QString& retired, const QString& pick);

private:
    mutable std::mutex m_mutex;
    QHash<QString, QString> m_picks;
};

}  // namespace km::names
