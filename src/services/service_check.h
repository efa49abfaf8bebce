#pragma once

#include "services/ai_client.h"
#include "services/ai_settings.h"

#include <QString>

namespace km::names {

/// Whether an AI service can make names, in one line a DJ reads.
struct ServiceCheck {
    bool works = false;
    /// "✓ works: 14 models; names will come from claude-sonnet-4-6", or "✗ " and what went
    /// wrong: no key, key refused, no connection, address refused, no such model.
    QString line;
};

/// Asks the service for its model list with its key, and says which model names would come
/// from (the set one, the default, the stand-in for a retired default, or the first a model
/// server lists). Never throws a failure of the service: that is the line. No key, address
/// or answer of the service is ever part of the line. Blocks on a local event loop: a worker
/// thread or a command's own.
ServiceCheck check_ai_service(AiServiceId id, const AiService& service);

}  // namespace km::names
