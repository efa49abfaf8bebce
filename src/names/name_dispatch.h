#pragma once

#include "base/log.h"
#include "services/ai_client.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace km::names {

/// The one place where a fake-name method id becomes a list of fake names: "claude",
/// "gemini", "openai" (the AI service, falling back to "auto" when the request fails), "auto"
/// (swap rules with the default list file as pool), "shuffle_mix", "word_scramble",
/// "txt_default" and "txt_custom" (the lines of a list file); any other id gives no names.
/// The chaos boosters then run on whatever list the method made. `raw_names` are the track
/// names as read, `real_names` the same cleaned, both plain text. No name that a method
/// invents or remixes, nor one a booster made, shows one of those real names: such a name is
/// drawn again, and after a few draws taken from the shipped list (its names, then pairings
/// of their artists and titles); a list file of the DJ's own is used as written. The list is
/// not cut or extended to the number of tracks. Gives nothing when a list file the method
/// needs does not exist, after logging "txt not found: " and where it looked. Throws
/// km::Error when a list file exists but cannot be read, or when the shipped list is needed
/// and missing (naming where it looked). Runs on a job's worker thread; blocks while an AI
/// request is under way.
std::optional<QStringList> _generate_names(const QString& method, const QString& custom_txt,
                                           const QStringList& raw_names,
                                           const QStringList& real_names, bool post_cross,
                                           bool post_scramble, const LogFn& log);

/// Which method made a run's names, and with which model, as a front end reports it.
struct NamesSource {
    QString method;  ///< the id of the method that made them: "claude", "auto", ...
    QString model;   ///< the model that answered, for an AI method; empty otherwise
    /// Why the chosen AI method gave way to auto (method is then "auto"); empty when it did
    /// not.
    QString fallback_reason;
};

/// Where the AI methods send their requests; tests point them at a local server.
struct AiServices {
    AiService claude = claude_service();
    AiService gemini = gemini_service();
    AiService openai = openai_service();
    /// A chosen AI method that fails ends the dispatch with its reason, rather than falling
    /// back to auto: for a DJ or a script that wants that service's names or none.
    bool no_fallback = false;
    /// Told which method made the names, once they are made; none: nobody.
    std::function<void(const NamesSource&)> on_source;
};

/// As above, asking the given services. A service without a log of its own says which
/// model stands in for a retired one through `log`.
std::optional<QStringList> _generate_names(const QString& method, const QString& custom_txt,
                                           const QStringList& raw_names,
                                           const QStringList& real_names, bool post_cross,
                                           bool post_scramble, const LogFn& log,
                                           const AiServices& services);

}  // namespace km::names
