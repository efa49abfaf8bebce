#pragma once

#include "services/ai_settings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace km::names {

/// The model ids in a service's model-list answer, newest first where the service dates
/// them: Anthropic's `data[].id` by `created_at` (else in its order, which is newest first),
/// Gemini's `models[].name` without "models/" for the models that can generate content, an
/// OpenAI-compatible server's `data[].id` in its order. Throws km::Error when the body is no
/// such list. Pure.
QStringList model_ids_in(AiServiceId service, const QByteArray& body);

/// The newest model of the family of the service's built-in default, leaving out `failed`:
/// for Claude an id holding "sonnet", in list order; for Gemini an id holding "flash" and
/// none of "lite", "image", "tts", "live", "audio", "embedding", one without "preview" or
/// "exp" first, then by its version number. Nothing when none is listed, and always
/// nothing for the OpenAI-compatible service (which has no default). Pure.
std::optional<QString> newest_of_family(AiServiceId service, const QStringList& ids,
                                        const QStringList& failed);

}  // namespace km::names
