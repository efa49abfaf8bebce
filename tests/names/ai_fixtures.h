#pragma once

#include "local_https_server.h"
#include "services/ai_client.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>

namespace km::test {

// What the AI services send, played by the local server.

/// The local server as a service, trusted through the test CA.
names::AiService local_service(const LocalHttpsServer& server, int timeout_ms = 10000);

/// The local server as the OpenAI-compatible service, "/v1" included.
names::AiService local_openai_service(const LocalHttpsServer& server, int timeout_ms = 10000);

/// A 200 answer of the service around `text`: Claude's content blocks, Gemini's parts of the
/// first candidate, OpenAI's first choice.
QByteArray claude_answer(const std::string& text, const std::string& stop_reason = "end_turn");
QByteArray gemini_answer(const std::string& text, const std::string& finish_reason = "STOP");
QByteArray openai_answer(const std::string& text, const std::string& finish_reason = "stop");

/// Each service's "no such model" answer (HTTP 404).
QByteArray claude_unknown_model(const QString& model);
QByteArray gemini_unknown_model(const QString& model);
QByteArray openai_unknown_model(const QString& model);

/// Each service's model list.
QByteArray claude_models(const QStringList& ids_newest_first);
QByteArray gemini_models(const QStringList& ids);
QByteArray openai_models(const QStringList& ids);

/// The model a request asked for: from the body, or from Gemini's path.
QString requested_model(const ReceivedRequest& request);

}  // namespace km::test
