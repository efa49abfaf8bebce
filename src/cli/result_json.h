#pragma once

#include "jobs/cleanup.h"
#include "jobs/job_report.h"
#include "names/name_dispatch.h"

#include <QJsonObject>
#include <QString>

namespace km::cli {

/// Who made the names, as the text summary says it: "names by Claude (claude-sonnet-4-6)",
/// "names by swap rules (auto), since Claude failed: …". Empty when no method was told. Pure.
QString names_by_text(const names::NamesSource& source);

/// The names' source as the JSON result holds it: method, model, chosen, fallback and its
/// reason. Pure.
QJsonObject names_json(const names::NamesSource& source, const QString& chosen);

/// What a generate run made or would make, as the JSON result holds it: the mockup's path,
/// the counts of links made, taken over and missing, the missing files, and with `each_link`
/// every link with its name, path, target and state. Pure.
QJsonObject generate_json(const jobs::RunFacts& facts, bool each_link);

/// What a cleanup found, and with `outcome` what it removed, as the JSON result holds it.
/// Pure.
QJsonObject cleanup_json(const jobs::CleanupTargets& targets, const jobs::CleanupOutcome* outcome);

}  // namespace km::cli
