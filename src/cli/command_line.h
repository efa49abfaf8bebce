#pragma once

#include "jobs/generate_job.h"
#include "jobs/preview_job.h"
#include "services/ai_settings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace km::cli {

/// The exit statuses of the commands. An interrupted job ends the process by its signal.
enum ExitStatus : int { success = 0, failure = 1, usage_error = 2 };

/// `generate`: the job's values, the editor names still unread in `names_file`. The method
/// is "" when none was chosen.
struct GenerateCommand {
    jobs::GenerateArgs args;
    std::optional<QString> names_file;  ///< "-" for standard input
    bool quiet = false;                 ///< only the result, warnings and errors
    std::optional<quint64> seed;        ///< where the shared random generator starts
    bool json = false;                  ///< the result as one JSON object on standard output
    /// Every history named, in order, `args.nml_path` first; each gets `args` with its own
    /// path and the date in its own name.
    QStringList histories;
};

/// `preview`: the job's values; the method is "" when none was chosen.
struct PreviewCommand {
    jobs::PreviewArgs args;
    bool quiet = false;
    std::optional<quint64> seed;  ///< where the shared random generator starts
    bool json = false;            ///< the result as one JSON object on standard output
};

/// `cleanup`: what to clean up after (a history playlist, there or not any more, a mockup,
/// or a History folder; empty with `lost`), and whether to remove what is found or only to
/// show it.
struct CleanupCommand {
    QString nml_path;
    bool yes = false;
    bool quiet = false;
    bool all = false;   ///< every mockup of the folder, not only the history's
    bool lost = false;  ///< the links of mockups that no longer exist, from the ledger
    bool json = false;  ///< the result as one JSON object on standard output
    /// Everything named, in order, `nml_path` first; empty with `lost`.
    QStringList targets;
};

/// `verify`: the mockup to check.
struct VerifyCommand {
    QString mockup_path;
    bool quiet = false;
    bool json = false;  ///< the result as one JSON object on standard output
};

/// `config`: show the settings, or set or unset one. A key's value comes from standard input,
/// never from the command line.
struct ConfigCommand {
    enum class Action { show, set, unset };
    Action action = Action::show;
    QString name;                  ///< the setting, for set and unset
    std::optional<QString> value;  ///< set's value when given on the line (not for keys)
    bool quiet = false;
};

/// `check`: the AI services to ask, in order.
struct CheckCommand {
    QList<names::AiServiceId> services;
    bool quiet = false;
    bool json = false;  ///< the result as one JSON object on standard output
};

/// A text to print instead of running anything: a help text or the version (status
/// success, for standard output), or a one-line usage error (status usage_error, for
/// standard error).
struct Reply {
    QString text;
    int status = success;
};

using Command = std::variant<GenerateCommand, PreviewCommand, CleanupCommand, CheckCommand,
                             VerifyCommand, ConfigCommand, Reply>;

/// Reads a command line: the program first, then the options any command takes (help,
/// version, quiet), the command and its arguments, as the table of command_syntax.h has
/// them. Paths are kept as given; no file is looked at. Every choice of a run has its option,
/// with the defaults of session/defaults.h: nml::DEFAULT_TRACKS tracks, the date in the
/// playlist's name; the method is left to the commands when none is chosen. `check
/// [claude|gemini|openai]` asks one AI service, or all three; `help [COMMAND]` and --help show a
/// help text, and
/// --version anywhere the version. A usage error names the argument at fault. Pure.
Command parse_command_line(const QStringList& arguments);

/// The fake prefix of a mockup of `nml_path` from the date in the playlist's name, as the
/// window fills its date fields; none when the name holds no date. Pure.
std::optional<QString> fake_prefix_from_name(const QString& nml_path);

/// Whether a program started with these arguments runs a command rather than the window:
/// any argument but the process serial number that older macOS hands a program started
/// from the Finder.
bool wants_command_line(int argc, const char* const argv[]);

}  // namespace km::cli
