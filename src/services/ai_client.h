#pragma once

#include "base/error.h"
#include "base/log.h"
#include "services/ai_settings.h"

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

#include <memory>
#include <stop_token>

namespace km::names {

/// Where an AI service is reached, and how a request to it runs.
struct AiService {
    /// Scheme, host, port and base path ("https://api.anthropic.com"; for the
    /// OpenAI-compatible service the whole base, "/v1" included).
    QString base_url;
    /// Certificates trusted on top of the system trust store; only tests set them, to trust
    /// their own local server. Verification itself can never be turned off.
    QList<QSslCertificate> extra_ca;
    /// Bounds the connection and each wait for data (answer_timeout_ms bounds the whole).
    int timeout_ms = 30000;
    /// The job's stop: a request under way is aborted at once, and the call throws
    /// JobStopped. A default token never asks.
    std::stop_token stop;
    /// A model asked for above every setting (the terminal's --model); empty: the setting.
    QString model;
    /// The models picked in place of a retired default, shared for the program's run; none:
    /// each call looks again.
    std::shared_ptr<ModelPicks> picks;
    /// Where a call says which model it uses in place of a retired default (tag warn); none:
    /// nowhere.
    LogFn log;
    /// Bounds each whole answer, however it trickles in; the answer is then cut off in words.
    int answer_timeout_ms = 120000;
    /// Told the model that answered, once a call has its answer; none: nobody.
    std::function<void(const QString& model)> on_model;
};

/// An AI method chosen without the API key its service needs ("ANTHROPIC_API_KEY not set").
class MissingKey : public Error {
public:
    using Error::Error;
};

/// The Anthropic Messages API.
AiService claude_service();

/// The Google Gemini API.
AiService gemini_service();

/// The OpenAI-compatible chat endpoint at openai_base_url(), read now; a local model may
/// take minutes, so each wait for data may last 120 seconds.
AiService openai_service();

/// Sends `prompt` to Claude and gives the text of its answer. Looks up ANTHROPIC_API_KEY
/// first and fails with "ANTHROPIC_API_KEY not set" before anything else when it is empty.
/// The model is model_choice(claude, service.model); when that is the built-in default and
/// Claude answers that it has no such model, the newest Sonnet model that Claude lists is
/// asked instead, once, kept in `service.picks` and said through `service.log`. A model that
/// was set is never replaced: "Claude has no model “X” (set in …): choose another". Blocks on
/// a local event loop: worker threads only. Throws km::Error on any failure (key, network,
/// status, answer cut at the output limit, no text); its text never holds the address or key.
QString ask_claude(const QString& prompt, const AiService& service = claude_service());

/// As ask_claude, asking Gemini with GEMINI_API_KEY (sent in a header, never in the address)
/// and the newest Flash model in place of a retired default.
QString ask_gemini(const QString& prompt, const AiService& service = gemini_service());

/// As ask_claude, asking an OpenAI-compatible chat endpoint at `service.base_url` (the whole
/// base, "/v1" included). OPENAI_API_KEY is optional, sent only when set. With no model set,
/// the first model the server lists is asked. Plain http only to this computer; any other
/// address needs https, and is refused before any connection otherwise.
QString ask_openai_compatible(const QString& prompt, const AiService& service);

/// The ids of the models the service lists (one GET, with the service's key), newest first
/// where the service says. Throws as the calls do ("… not set" without a required key).
QStringList list_models(AiServiceId id, const AiService& service);

/// Whether the service knows the model `id`, asked by name (one GET); for a model that is
/// not in the list but has another name there, such as an alias. Throws as list_models,
/// except that an unknown model gives false.
bool has_model(AiServiceId id, const AiService& service, const QString& model);

}  // namespace km::names
