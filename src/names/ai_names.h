#pragma once

#include "services/ai_client.h"

#include <QStringList>

namespace km::names {

// Fake names from an AI service: the prompt built from the real names, sent through the
// service's client, and the names read from its answer.

/// Asks Claude for one fake name per real name and gives the names of its answer in its
/// order, however many there are. Fails as ask_claude does, and when the answer is not a
/// list of names. Worker threads only.
QStringList call_claude(const QStringList& real_names, const AiService& service = claude_service());

/// As call_claude, asking Gemini (see ask_gemini).
QStringList call_gemini(const QStringList& real_names, const AiService& service = gemini_service());

/// As call_claude, asking an OpenAI-compatible chat endpoint (see ask_openai_compatible).
QStringList call_openai_compatible(const QStringList& real_names, const AiService& service);

}  // namespace km::names
