#pragma once

#include <QByteArray>
#include <QString>

namespace km::names {

// The envelopes that the AI services wrap their answers in. A detail of the AI clients; not
// part of the umbrella header.

/// The text of a Claude answer: every content block of type "text", joined, thinking and
/// every other block skipped. Throws km::Error when the body is not JSON, holds no text, or
/// stopped at its output limit ("the answer was cut at the output limit").
QString claude_answer_text(const QByteArray& body);

/// The text of a Gemini answer: every part of the first candidate not marked "thought",
/// joined. Fails as claude_answer_text.
QString gemini_answer_text(const QByteArray& body);

/// The text of an OpenAI-compatible answer: choices[0].message.content, without a leading
/// <think>…</think> block that some local models write first. Fails as claude_answer_text,
/// and when the model declined to answer.
QString openai_answer_text(const QByteArray& body);

/// What a service says in an error answer, as far as it says it: Anthropic's error.type,
/// Gemini's error.status, OpenAI's error.code and error.param, and error.message. Empty
/// texts for what the body does not hold.
struct ServiceError {
    QString type, status, code, param, message;
};
ServiceError service_error(const QByteArray& body);

}  // namespace km::names
