/*
 * Describes the command line as data: the options, the commands, the environment variables and the
 * exit statuses, each row with its help text. The option and command tables are built by
 * file-local functions on first use, then kept for the rest of the process, so the references and
 * pointers handed out from them stay valid. Commands refer to options by long name, and that
 * string is the one tie between the two tables. Kept texts stay in the language of the first call,
 * which is why option help has its own route that builds it again. The environment and exit tables
 * are built on every call and follow the current language.
 */
#include "cli/command_syntax.h"

#include "names/name_methods.h"
#include "nml/history_tracks.h"
#include "services/ai_settings.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace km::cli {

namespace {

// Builds the whole option table from scratch, its texts in the language set at that moment. It is
// called once for the kept table behind option_syntaxes and again for each option_help, so it must
// stay free of side effects and give the same names each time. Long names have to be unique,
// because both lookups stop at the first match.
QList<OptionSyntax> make_options()
{
    // Rows are filled by position: long name, one-letter form, name of the value, kind of value,
    // help; an empty {} means there is none. Names and value names are left untranslated, only the
    // help goes through translate. Values are put in with arg after the lookup, so the text looked
    // up keeps its %1 and does not change with MAX_TRACKS or the list of methods. The kind holds
    // no range: --tracks, --date and --seed are all plain text here, and the limit of --tracks
    // appears in its help alone.
    return {
        {u"help"_s,
         u'h',
         {},
         ValueKind::none,
         QCoreApplication::translate("km::cli", "Shows this help.")},
        {u"version"_s,
         u'v',
         {},
         ValueKind::none,
         QCoreApplication::translate("km::cli", "Shows the version.")},
        {u"quiet"_s,
         u'q',
         {},
         ValueKind::none,
         QCoreApplication::translate(
             "km::cli",
             "Prints only the result (the mockup's path, the names, the paths found), and "
             "warnings and errors on standard error.")},
        {u"tracks"_s, u't', u"N"_s, ValueKind::text,
         QCoreApplication::translate(
             "km::cli",
             "Number of tracks in the mockup, 1 to %1 (default 35); the playlist is cut, or its "
             "tracks repeated.")
             .arg(nml::MAX_TRACKS)},
        {u"method"_s, u'm', u"ID"_s, ValueKind::method,
         QCoreApplication::translate(
             "km::cli",
             "How fake names are made: %1. Default: the first AI service with an API key, else "
             "auto.")
             .arg(names::name_method_ids().join(u", "_s))},
        {u"model"_s,
         {},
         u"ID"_s,
         ValueKind::text,
         QCoreApplication::translate(
             "km::cli",
             "The model of the AI method, above its setting (claude_model, gemini_model or "
             "openai_model).")},
        {u"list"_s,
         {},
         u"FILE"_s,
         ValueKind::file,
         QCoreApplication::translate(
             "km::cli",
             "The list file of txt_custom, one name per line; alone it chooses txt_custom.")},
        {u"names"_s, u'n', u"FILE"_s, ValueKind::file,
         QCoreApplication::translate(
             "km::cli",
             "Use these names, one per line (a preview's output, edited or not); - reads "
             "standard input. The method is then not asked.")},
        {u"cross"_s,
         {},
         {},
         ValueKind::none,
         QCoreApplication::translate("km::cli",
                                     "Chaos booster: mix artists and titles across the tracks.")},
        {u"scramble"_s,
         {},
         {},
         ValueKind::none,
         QCoreApplication::translate("km::cli",
                                     "Chaos booster: scramble the words within each name.")},
        {u"date"_s,
         {},
         u"YYYY-MM-DD"_s,
         ValueKind::text,
         QCoreApplication::translate(
             "km::cli",
             "The date in the mockup's name (default: the date in the playlist's name).")},
        {u"start-nudge"_s,
         {},
         u"MIN"_s,
         ValueKind::text,
         QCoreApplication::translate(
             "km::cli", "Move every start time by MIN minutes, earlier when negative.")},
        {u"end-nudge"_s,
         {},
         u"MIN"_s,
         ValueKind::text,
         QCoreApplication::translate("km::cli", "Move the last start time by MIN more minutes.")},
        {u"no-fallback"_s,
         {},
         {},
         ValueKind::none,
         QCoreApplication::translate(
             "km::cli",
             "When the AI method fails, end with its reason (status 1, nothing written) instead "
             "of taking names from auto.")},
        {u"links-in-one-folder"_s,
         {},
         {},
         ValueKind::none,
         QCoreApplication::translate(
             "km::cli",
             "Put every link in one folder of the tool's on this computer's drive "
             "(~/Music/kestrine-mockup links/MOCKUP), not beside its audio, so that the mockup "
             "shows no folder of your music. Tracks of a drive that cannot hold links (exFAT, "
             "FAT32, many shares) go there in any case.")},
        {u"seed"_s,
         {},
         u"N"_s,
         ValueKind::text,
         QCoreApplication::translate(
             "km::cli",
             "Start the chance of the methods that run here (not the AI services') from N, so "
             "that the same N gives the same names again.")},
        {u"dry-run"_s,
         {},
         {},
         ValueKind::none,
         QCoreApplication::translate(
             "km::cli",
             "Say what would be made (the mockup's path, each link with its name and the file it "
             "leads to, names taken and renumbered, missing files) and change nothing.")},
        {u"json"_s,
         {},
         {},
         ValueKind::none,
         QCoreApplication::translate(
             "km::cli",
             "Print the result as one JSON object on standard output, and the log on standard "
             "error; with several histories, one object per history, one per line.")},
        {u"yes"_s,
         u'y',
         {},
         ValueKind::none,
         QCoreApplication::translate("km::cli",
                                     "Remove what was found; without it nothing is removed.")},
        {u"all"_s,
         {},
         {},
         ValueKind::none,
         QCoreApplication::translate(
             "km::cli",
             "Every mockup in the playlist's folder, not only those made from this playlist.")},
        {u"lost"_s,
         {},
         {},
         ValueKind::none,
         QCoreApplication::translate(
             "km::cli",
             "The links of mockups that no longer exist (deleted by hand), as the tool's ledger "
             "lists them; takes no playlist.")},
    };
}

// Builds the command table, again by position: name, usage of the arguments, kind of argument,
// one-line summary, full description, then the long names of the options that are the command's
// own. Each name in that last list needs a row in make_options, since option_syntax has no answer
// for an unknown one. The options of common_options are left out of these lists.
QList<CommandSyntax> make_commands()
{
    // The "..." in a usage marks the commands that take several paths, generate and cleanup, whose
    // structs carry a list of them; preview and verify take one. The kind alone does not tell
    // whether a command has arguments: config is ValueKind::none, yet its usage shows set and
    // unset. --json is listed per command rather than as a common option because config and help
    // do not have it; ConfigCommand has no json member, and run_command_line then takes it as
    // false.
    return {
        {u"generate"_s,
         u"HISTORY.nml..."_s,
         ValueKind::history,
         QCoreApplication::translate(
             "km::cli",
             "Write a mockup beside the playlist and a link with each fake name beside the real "
             "audio file."),
         QCoreApplication::translate(
             "km::cli",
             "Writes a mockup of a history playlist beside it, with a sidecar of its fake names "
             "and a record of its links, and beside each real audio file a link with the track's "
             "fake name. Prints the log; the last line is the mockup's path alone. Several "
             "histories (history_2024y05m*.nml) are made one after the other with the same "
             "options, each with the date in its own name: each gets its log and its result "
             "line (the mockup's path, or ✗ and why), one failing does not stop the others, "
             "and the exit status is the worst of them; --names and --date go with one history "
             "only. Ctrl+C stops after the history under way and lists those not made."),
         {u"tracks"_s, u"method"_s, u"model"_s, u"list"_s, u"names"_s, u"cross"_s, u"scramble"_s,
          u"date"_s, u"start-nudge"_s, u"end-nudge"_s, u"no-fallback"_s, u"links-in-one-folder"_s,
          u"seed"_s, u"dry-run"_s, u"json"_s}},
        {u"preview"_s,
         u"HISTORY.nml"_s,
         ValueKind::history,
         QCoreApplication::translate("km::cli",
                                     "Print the fake names a mockup would get, one per line."),
         QCoreApplication::translate(
             "km::cli",
             "Prints the fake names that generate would use, one per line, and the log on "
             "standard error. Writes nothing."),
         {u"tracks"_s, u"method"_s, u"model"_s, u"list"_s, u"cross"_s, u"scramble"_s,
          u"no-fallback"_s, u"seed"_s, u"json"_s}},
        {u"cleanup"_s,
         u"HISTORY.nml..."_s,
         ValueKind::history,
         QCoreApplication::translate(
             "km::cli", "Show, and with --yes remove, the playlist's mockups and their links."),
         QCoreApplication::translate(
             "km::cli",
             "Shows the mockups made from the playlist (mockup_*.nml, with its .fakenames.txt and "
             ".links.tsv), by their names, and the links each recorded when it made them, never "
             "links of your own; the playlist itself may be gone. A mockup names that mockup "
             "alone, a History folder every mockup in it, and --all every mockup beside the "
             "playlist. --lost, without a playlist, finds the links of mockups deleted by hand. "
             "Removes them only with --yes; never the files the links lead to. A link on a drive "
             "that is not connected stays listed, and a later cleanup removes it. Several "
             "playlists are cleaned up after one by one, each with its result, then the totals; "
             "the exit status is the worst of them."),
         {u"yes"_s, u"all"_s, u"lost"_s, u"json"_s}},
        {u"verify"_s,
         u"MOCKUP.nml"_s,
         ValueKind::history,
         QCoreApplication::translate(
             "km::cli", "Check that a mockup is safe to share: no real name, every entry whole."),
         QCoreApplication::translate(
             "km::cli",
             "Reads a mockup as any reader of the file would and checks it against the history "
             "beside it that it was made from: well-formed XML, each entry with one collection "
             "entry, no real title, artist, album or file name of the set in it (only the folders "
             "of its paths stay real), times in order, and each link leading to its own audio. "
             "Prints “✓ safe to share” or what is wrong; exits with 0 when it is "
             "safe."),
         {u"json"_s}},
        {u"config"_s,
         u"[set|unset NAME [VALUE]]"_s,
         ValueKind::none,
         QCoreApplication::translate(
             "km::cli",
             "Show the settings, or set or unset one; a key is read from standard input."),
         QCoreApplication::translate(
             "km::cli",
             "Without arguments, shows the settings file's path and each setting (keys only as "
             "set or not, and where from). `config set NAME VALUE` stores a model or the "
             "address; `config set KEY_NAME` reads a key from standard input, never from the "
             "command line, and shows nothing of it; `config unset NAME` removes one. The "
             "settings are %1.")
             .arg(names::setting_names().join(u", "_s)),
         {}},
        {u"check"_s,
         u"[SERVICE]"_s,
         ValueKind::service,
         QCoreApplication::translate(
             "km::cli",
             "Ask an AI service (%1; all when none is named) whether names can come from it.")
             .arg(names::ai_method_ids().join(u", "_s)),
         QCoreApplication::translate(
             "km::cli",
             "Asks an AI service for its list of models with its key, and says in one line "
             "whether names can come from it and from which model. SERVICE is one of %1; all of "
             "them when none is named. Exits with 0 when every service asked works.")
             .arg(names::ai_method_ids().join(u", "_s)),
         {u"json"_s}},
        {u"help"_s,
         u"[COMMAND]"_s,
         ValueKind::command,
         QCoreApplication::translate("km::cli", "Show this help, or the options of a command."),
         QCoreApplication::translate("km::cli",
                                     "Shows the help of the program, or of the command named."),
         {}},
    };
}

}  // namespace

// The kept option table, for names, letters and kinds. Its help texts are in the language of the
// first call, so text to be shown should come from option_help.
const QList<OptionSyntax>& option_syntaxes()
{
    // Built when first asked for, not at static initialisation; the language makes this
    // initialisation happen once even if threads race for it.
    static const QList<OptionSyntax> options = make_options();
    return options;
}

// Finds an option by its exact long name, without dashes: "tracks", not "--tracks" or "t". The
// name must be in the table, so this suits names written in the code, not words typed by a user.
// The reference points into the kept table and stays valid after the call.
const OptionSyntax& option_syntax(const QString& name)
{
    for (const OptionSyntax& option : option_syntaxes()) {
        if (option.name == name) {
            return option;
        }
    }
    // Reaching this is undefined behaviour, not an error that is reported: a misspelt name in a
    // command's option list or at a call may show itself in strange ways in a release build.
    Q_UNREACHABLE();
}

// Gives an option's help in the current language, under the same precondition as option_syntax:
// the name must exist. Each call builds the full table to take one text from it, which is fine for
// printing help but not for a busy loop.
QString option_help(const QString& name)
{
    // Worded anew: the table is made before the language is chosen (the parser's options are
    // made from it when the program starts).
    for (const OptionSyntax& option : make_options()) {
        if (option.name == name) {
            // Returned as a QString of its own; a reference would dangle, because this table is a
            // temporary that goes when the loop is left.
            return option.help;
        }
    }
    Q_UNREACHABLE();
}

// The long names of the options that every command takes. They have ordinary rows in make_options,
// but a command's own list does not repeat them, so the full set for preview, for instance, is its
// nine names plus these three.
QStringList common_options()
{
    return {u"help"_s, u"version"_s, u"quiet"_s};
}

// The kept command table, in the order of make_commands.
const QList<CommandSyntax>& command_syntaxes()
{
    // Summaries and descriptions are fixed in the language of the first call. A first call before
    // use_language would leave them untranslated for the rest of the run, as commands have no
    // counterpart to option_help that words them again.
    static const QList<CommandSyntax> commands = make_commands();
    return commands;
}

// Finds a command by its exact name, case included: "verify" is found, "Verify", "ver" and an
// empty string are not. Unlike option_syntax it accepts any string, so it can be given a word from
// the command line.
const CommandSyntax* command_syntax(const QString& name)
{
    for (const CommandSyntax& command : command_syntaxes()) {
        if (command.name == name) {
            // Points into the kept table, so the caller must not delete it and may hold on to it.
            // This relies on command_syntaxes returning a reference; with a list returned by value
            // the pointer would dangle.
            return &command;
        }
    }
    // An unknown command is an ordinary result here, and the caller has to test for null before
    // using it.
    return nullptr;
}

// Lists the environment variables for the help, ten rows in fixed order: three API keys, three
// models, then the server address, the drives' folder, the settings folder and NO_COLOR. It only
// describes them; no variable is read here.
QList<EnvironmentSyntax> environment_syntaxes()
{
    QList<EnvironmentSyntax> variables;
    // The services are named by hand, and this order is the order of the rows. A new AiServiceId
    // gets no key or model row until it is added here.
    const QList<names::AiServiceId> services = {
        names::AiServiceId::claude, names::AiServiceId::gemini, names::AiServiceId::openai};
    // Two passes over the services rather than one, so that all keys come before all models
    // instead of alternating by service.
    for (const names::AiServiceId id : services) {
        const names::AiServiceInfo& info = names::ai_service_info(id);
        // Passing both values to one arg call fills %1 and %2 in a single pass, so a percent sign
        // with a digit inside the first value would not be taken for a place to fill.
        variables.append(
            {info.key_name, QCoreApplication::translate(
                                "km::cli", "The API key of %1 (method %2), above config.json.")
                                .arg(info.name, info.method)});
    }
    for (const names::AiServiceId id : services) {
        const names::AiServiceInfo& info = names::ai_service_info(id);
        variables.append(
            {info.model_variable, QCoreApplication::translate(
                                      "km::cli", "The model of method %1, above config.json's %2.")
                                      .arg(info.method, info.model_member)});
    }
    // Name and default of this variable and of the next come from constants, so the help follows
    // when they change. XDG_CONFIG_HOME and NO_COLOR below are written out and have to be kept in
    // step by hand.
    variables.append(
        {names::OPENAI_BASE_URL_VARIABLE,
         QCoreApplication::translate(
             "km::cli", "The address of the openai method's server, ending in /v1 (default %1).")
             .arg(names::OPENAI_DEFAULT_BASE_URL)});
    variables.append({nml::VOLUME_ROOT_VARIABLE,
                      QCoreApplication::translate(
                          "km::cli", "The folder the drives are mounted in (default %1).")
                          .arg(nml::VOLUME_ROOT)});
    variables.append(
        {u"XDG_CONFIG_HOME"_s,
         QCoreApplication::translate("km::cli",
                                     "The settings are in its kestrine-mockup/config.json (default "
                                     "~/.config).")});
    variables.append({u"NO_COLOR"_s, QCoreApplication::translate(
                                         "km::cli", "When set and not empty, no colours.")});
    return variables;
}

// Lists the exit statuses for the help. The codes are strings because the last is a formula, not a
// number.
QList<ExitSyntax> exit_syntaxes()
{
    // 0, 1 and 2 repeat success, failure and usage_error of ExitStatus by hand, so a change there
    // needs one here. Status 1 also covers a job that succeeded but whose output was lost:
    // run_command_line turns success into failure then. 128+N is what a shell reports when end_by
    // raises the signal again: Ctrl+C is SIGINT, number 2, hence 130.
    return {
        {u"0"_s, QCoreApplication::translate("km::cli", "Success.")},
        {u"1"_s,
         QCoreApplication::translate(
             "km::cli",
             "The job failed, a file is missing, or the output could not be written; the reason "
             "is on standard error.")},
        {u"2"_s, QCoreApplication::translate(
                     "km::cli", "A mistake on the command line, or no display for the window.")},
        {u"128+N"_s,
         QCoreApplication::translate(
             "km::cli", "Ended by signal N once its job had cleaned up (130 for Ctrl+C).")},
    };
}

}  // namespace km::cli
