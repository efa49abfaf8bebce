#include "cli/command_syntax.h"

#include "names/name_methods.h"
#include "nml/history_tracks.h"
#include "services/ai_settings.h"

using namespace Qt::Literals::StringLiterals;

namespace km::cli {

namespace {

QList<OptionSyntax> make_options()
{
    return {
        {u"help"_s, u'h', {}, ValueKind::none, u"Shows this help."_s},
        {u"version"_s, u'v', {}, ValueKind::none, u"Shows the version."_s},
        {u"quiet"_s,
         u'q',
         {},
         ValueKind::none,
         u"Prints only the result (the mockup's path, the names, the paths found), and "
         u"warnings and errors on standard error."_s},
        {u"tracks"_s, u't', u"N"_s, ValueKind::text,
         u"Number of tracks in the mockup, 1 to %1 (default 35); the playlist is cut, or its "
         u"tracks repeated."_s.arg(nml::MAX_TRACKS)},
        {u"method"_s, u'm', u"ID"_s, ValueKind::method,
         u"How fake names are made: "_s + names::name_method_ids().join(u", "_s) +
             u". Default: the first AI service with an API key, else auto."_s},
        {u"model"_s,
         {},
         u"ID"_s,
         ValueKind::text,
         u"The model of the AI method, above its setting (claude_model, gemini_model or "
         u"openai_model)."_s},
        {u"list"_s,
         {},
         u"FILE"_s,
         ValueKind::file,
         u"The list file of txt_custom, one name per line; alone it chooses txt_custom."_s},
        {u"names"_s, u'n', u"FILE"_s, ValueKind::file,
         u"Use these names, one per line (a preview's output, edited or not); - reads "
         u"standard input. The method is then not asked."_s},
        {u"cross"_s,
         {},
         {},
         ValueKind::none,
         u"Chaos booster: mix artists and titles across the tracks."_s},
        {u"scramble"_s,
         {},
         {},
         ValueKind::none,
         u"Chaos booster: scramble the words within each name."_s},
        {u"date"_s,
         {},
         u"YYYY-MM-DD"_s,
         ValueKind::text,
         u"The date in the mockup's name (default: the date in the playlist's name)."_s},
        {u"start-nudge"_s,
         {},
         u"MIN"_s,
         ValueKind::text,
         u"Move every start time by MIN minutes, earlier when negative."_s},
        {u"end-nudge"_s,
         {},
         u"MIN"_s,
         ValueKind::text,
         u"Move the last start time by MIN more minutes."_s},
        {u"no-fallback"_s,
         {},
         {},
         ValueKind::none,
         u"When the AI method fails, end with its reason (status 1, nothing written) instead "
         u"of taking names from auto."_s},
        {u"links-in-one-folder"_s,
         {},
         {},
         ValueKind::none,
         u"Put every link in one folder of the tool's on this computer's drive "
         u"(~/Music/kestrine-mockup links/MOCKUP), not beside its audio, so that the mockup "
         u"shows no folder of your music. Tracks of a drive that cannot hold links (exFAT, "
         u"FAT32, many shares) go there in any case."_s},
        {u"seed"_s,
         {},
         u"N"_s,
         ValueKind::text,
         u"Start the chance of the methods that run here (not the AI services') from N, so "
         u"that the same N gives the same names again."_s},
        {u"dry-run"_s,
         {},
         {},
         ValueKind::none,
         u"Say what would be made (the mockup's path, each link with its name and the file it "
         u"leads to, names taken and renumbered, missing files) and change nothing."_s},
        {u"json"_s,
         {},
         {},
         ValueKind::none,
         u"Print the result as one JSON object on standard output, and the log on standard "
         u"error."_s},
        {u"yes"_s,
         u'y',
         {},
         ValueKind::none,
         u"Remove what was found; without it nothing is removed."_s},
        {u"all"_s,
         {},
         {},
         ValueKind::none,
         u"Every mockup in the playlist's folder, not only those made from this playlist."_s},
        {u"lost"_s,
         {},
         {},
         ValueKind::none,
         u"The links of mockups that no longer exist (deleted by hand), as the tool's ledger "
         u"lists them; takes no playlist."_s},
    };
}

QList<CommandSyntax> make_commands()
{
    return {
        {u"generate"_s,
         u"HISTORY.nml"_s,
         ValueKind::history,
         u"Write a mockup beside the playlist and a link with each fake name beside the real "
         u"audio file."_s,
         u"Writes a mockup of a history playlist beside it, with a sidecar of its fake names "
         u"and a record of its links, and beside each real audio file a link with the track's "
         u"fake name. Prints the log; the last line is the mockup's path alone."_s,
         {u"tracks"_s, u"method"_s, u"model"_s, u"list"_s, u"names"_s, u"cross"_s, u"scramble"_s,
          u"date"_s, u"start-nudge"_s, u"end-nudge"_s, u"no-fallback"_s, u"links-in-one-folder"_s,
          u"seed"_s, u"dry-run"_s, u"json"_s}},
        {u"preview"_s,
         u"HISTORY.nml"_s,
         ValueKind::history,
         u"Print the fake names a mockup would get, one per line."_s,
         u"Prints the fake names that generate would use, one per line, and the log on "
         u"standard error. Writes nothing."_s,
         {u"tracks"_s, u"method"_s, u"model"_s, u"list"_s, u"cross"_s, u"scramble"_s,
          u"no-fallback"_s, u"seed"_s, u"json"_s}},
        {u"cleanup"_s,
         u"HISTORY.nml"_s,
         ValueKind::history,
         u"Show, and with --yes remove, the playlist's mockups and their links."_s,
         u"Shows the mockups made from the playlist (mockup_*.nml, with its .fakenames.txt and "
         u".links.tsv), by their names, and the links each recorded when it made them, never "
         u"links of your own; the playlist itself may be gone. A mockup names that mockup "
         u"alone, a History folder every mockup in it, and --all every mockup beside the "
         u"playlist. --lost, without a playlist, finds the links of mockups deleted by hand. "
         u"Removes them only with --yes; never the files the links lead to. A link on a drive "
         u"that is not connected stays listed, and a later cleanup removes it."_s,
         {u"yes"_s, u"all"_s, u"lost"_s, u"json"_s}},
        {u"verify"_s,
         u"MOCKUP.nml"_s,
         ValueKind::history,
         u"Check that a mockup is safe to share: no real name, every entry whole."_s,
         u"Reads a mockup as any reader of the file would and checks it against the history "
         u"beside it that it was made from: well-formed XML, each entry with one collection "
         u"entry, no real title, artist, album or file name of the set in it (only the folders "
         u"of its paths stay real), times in order, and each link leading to its own audio. "
         u"Prints “✓ safe to share” or what is wrong; exits with 0 when it is "
         u"safe."_s,
         {u"json"_s}},
        {u"config"_s,
         u"[set|unset NAME [VALUE]]"_s,
         ValueKind::none,
         u"Show the settings, or set or unset one; a key is read from standard input."_s,
         u"Without arguments, shows the settings file's path and each setting (keys only as "
         u"set or not, and where from). `config set NAME VALUE` stores a model or the "
         u"address; `config set KEY_NAME` reads a key from standard input, never from the "
         u"command line, and shows nothing of it; `config unset NAME` removes one. The "
         u"settings are "_s +
             names::setting_names().join(u", "_s) + u'.',
         {}},
        {u"check"_s,
         u"[SERVICE]"_s,
         ValueKind::service,
         u"Ask an AI service (%1; all when none is named) whether names can come from it."_s.arg(
             names::ai_method_ids().join(u", "_s)),
         u"Asks an AI service for its list of models with its key, and says in one line "
         u"whether names can come from it and from which model. SERVICE is one of %1; all of "
         u"them when none is named. Exits with 0 when every service asked works."_s.arg(
             names::ai_method_ids().join(u", "_s)),
         {u"json"_s}},
        {u"help"_s,
         u"[COMMAND]"_s,
         ValueKind::command,
         u"Show this help, or the options of a command."_s,
         u"Shows the help of the program, or of the command named."_s,
         {}},
    };
}

}  // namespace

const QList<OptionSyntax>& option_syntaxes()
{
    static const QList<OptionSyntax> options = make_options();
    return options;
}

const OptionSyntax& option_syntax(const QString& name)
{
    for (const OptionSyntax& option : option_syntaxes()) {
        if (option.name == name) {
            return option;
        }
    }
    Q_UNREACHABLE();
}

QStringList common_options()
{
    return {u"help"_s, u"version"_s, u"quiet"_s};
}

const QList<CommandSyntax>& command_syntaxes()
{
    static const QList<CommandSyntax> commands = make_commands();
    return commands;
}

const CommandSyntax* command_syntax(const QString& name)
{
    for (const CommandSyntax& command : command_syntaxes()) {
        if (command.name == name) {
            return &command;
        }
    }
    return nullptr;
}

QList<EnvironmentSyntax> environment_syntaxes()
{
    QList<EnvironmentSyntax> variables;
    const QList<names::AiServiceId> services = {
        names::AiServiceId::claude, names::AiServiceId::gemini, names::AiServiceId::openai};
    for (const names::AiServiceId id : services) {
        const names::AiServiceInfo& info = names::ai_service_info(id);
        variables.append({info.key_name, u"The API key of %1 (method %2), above config.json."_s.arg(
                                             info.name, info.method)});
    }
    for (const names::AiServiceId id : services) {
        const names::AiServiceInfo& info = names::ai_service_info(id);
        variables.append(
            {info.model_variable, u"The model of method %1, above config.json's %2."_s.arg(
                                      info.method, info.model_member)});
    }
    variables.append(
        {names::OPENAI_BASE_URL_VARIABLE,
         u"The address of the openai method's server, ending in /v1 (default %1)."_s.arg(
             names::OPENAI_DEFAULT_BASE_URL)});
    variables.append(
        {nml::VOLUME_ROOT_VARIABLE,
         u"The folder the drives are mounted in (default %1)."_s.arg(nml::VOLUME_ROOT)});
    variables.append({u"XDG_CONFIG_HOME"_s,
                      u"The settings are in its kestrine-mockup/config.json (default "
                      u"~/.config)."_s});
    variables.append({u"NO_COLOR"_s, u"When set and not empty, no colours."_s});
    return variables;
}

QList<ExitSyntax> exit_syntaxes()
{
    return {
        {u"0"_s, u"Success."_s},
        {u"1"_s,
         u"The job failed, a file is missing, or the output could not be written; the reason "
         u"is on standard error."_s},
        {u"2"_s, u"A mistake on the command line, or no display for the window."_s},
        {u"128+N"_s, u"Ended by signal N once its job had cleaned up (130 for Ctrl+C)."_s},
    };
}

}  // namespace km::cli
