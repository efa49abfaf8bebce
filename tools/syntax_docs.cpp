// Writes the man page and the bash, zsh and fish completions of kestrine-mockup from the
// table that its command line and help texts read, so that all of them say the same. Run at
// build time: syntax_docs OUTPUT_FOLDER.

#include "cli/command_syntax.h"
#include "cli/help_text.h"
#include "services/ai_settings.h"
#include "names/name_methods.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <utility>

using namespace Qt::Literals::StringLiterals;
using namespace km::cli;

namespace {

// The commands that take an option: every command for the common ones.
QStringList commands_with(const QString& option)
{
    QStringList names;
    for (const CommandSyntax& command : command_syntaxes()) {
        // A command's own list leaves out the common options, so these are looked up apart; for
        // one of them the test holds whatever the command is, and all names are returned in table
        // order.
        if (command.options.contains(option) || common_options().contains(option)) {
            names.append(command.name);
        }
    }
    return names;
}

QStringList command_names()
{
    QStringList names;
    for (const CommandSyntax& command : command_syntaxes()) {
        names.append(command.name);
    }
    return names;
}

// The words a value of this kind may be; empty when any text or file goes.
QStringList words_of(ValueKind kind)
{
    // Callers ask for the words first and look at the kind only when the list is empty. A new kind
    // with a fixed set of words therefore needs its own case here, or the completions treat it as
    // free text.
    switch (kind) {
        case ValueKind::method:
            return km::names::name_method_ids();
        case ValueKind::service:
            return km::names::ai_method_ids();
        case ValueKind::command:
            return command_names();
        default:
            return {};
    }
}

// The short form, if there is one, comes before the long one: "-m", "--method" or just "--method".
// zsh_option relies on this order when it takes the flags by index.
QStringList flags_of(const OptionSyntax& option)
{
    QStringList flags;
    if (!option.short_name.isNull()) {
        flags.append(u"-"_s + option.short_name);
    }
    flags.append(u"--"_s + option.name);
    return flags;
}

// --- man page ---------------------------------------------------------------------------

QString roff(QString text)
{
    // Backslashes go first, because the next step adds new ones: "a-b" becomes "a\-b". The other
    // way round, that new backslash would be escaped again and show up in the page.
    text.replace(u'\\', u"\\e"_s);
    text.replace(u'-', u"\\-"_s);
    // A line that starts with a dot or an apostrophe is a request to roff and would vanish from
    // the page; the zero-width "\&" in front makes it text. Only the start of the whole text is
    // guarded, so later lines of a longer text must not begin with either character.
    if (text.startsWith(u'.') || text.startsWith(u'\'')) {
        text.prepend(u"\\&"_s);
    }
    return text;
}

// Builds the page section by section. Texts from the tables go through roff() one by one, while
// the markup around them is written ready, since escaping the finished page would destroy its
// requests.
QString man_page()
{
    // The version is trimmed because a line break inside it would end the .TH request early.
    QString page = u".TH KESTRINE\\-MOCKUP 1 \"\" \"%1\" \"User Commands\"\n"_s.arg(
        roff(version_line().trimmed()));
    page +=
        u".SH NAME\nkestrine\\-mockup \\- mockup copies of Traktor history playlists "
        u"with invented track names\n"_s;
    page += u".SH SYNOPSIS\n.B kestrine\\-mockup\n.br\n"_s;
    for (const CommandSyntax& command : command_syntaxes()) {
        page += u".B kestrine\\-mockup %1\n.I %2\n.RI [ options ]\n.br\n"_s.arg(
            roff(command.name), roff(command.operand));
    }
    page +=
        u".SH DESCRIPTION\nWith no command, opens the window. With a command, runs it "
        u"without a window and without a display.\n"_s;
    page += u".SH COMMANDS\n"_s;
    for (const CommandSyntax& command : command_syntaxes()) {
        // The values go into one arg() call, which fills all places at once. With chained calls, a
        // "%2" inside a description would be taken for a place to fill.
        page += u".TP\n.B %1 \\fI%2\\fR\n%3\n"_s.arg(roff(command.name), roff(command.operand),
                                                     roff(command.description));
        if (!command.options.isEmpty()) {
            QStringList flags;
            // Only the command's own options are named here; the common ones are explained under
            // OPTIONS without being repeated for each command.
            for (const QString& name : command.options) {
                flags.append(u"\\-\\-"_s + roff(name));
            }
            page += u"Options: "_s + flags.join(u", "_s) + u".\n"_s;
        }
    }
    page += u".SH OPTIONS\n"_s;
    for (const OptionSyntax& option : option_syntaxes()) {
        QStringList flags;
        for (const QString& flag : flags_of(option)) {
            // The font codes are put around the escaped flag. From here on the term must not pass
            // through roff() again, or its "\fB" would be printed as text.
            flags.append(u"\\fB"_s + roff(flag) + u"\\fR"_s);
        }
        QString term = flags.join(u", "_s);
        if (!option.value_name.isEmpty()) {
            term += u" \\fI"_s + roff(option.value_name) + u"\\fR"_s;
        }
        page += u".TP\n"_s + term + u'\n' + roff(option.help) + u'\n';
    }
    page += u".SH ENVIRONMENT\n"_s;
    for (const EnvironmentSyntax& variable : environment_syntaxes()) {
        page += u".TP\n.B %1\n%2\n"_s.arg(roff(variable.name), roff(variable.help));
    }
    page += u".SH \"EXIT STATUS\"\n"_s;
    for (const ExitSyntax& status : exit_syntaxes()) {
        page += u".TP\n.B %1\n%2\n"_s.arg(roff(status.status), roff(status.help));
    }
    page += u".SH \"JSON OUTPUT\"\n"_s;
    page += roff(
        u"With --json a command prints one JSON object on standard output and nothing else "
        u"there; its log goes to standard error. Every object has command, ok (the exit "
        u"status was 0) and problems (the warnings, in words)."_s) +
            u'\n';
    // These members are described by hand, not read from a table, so a change to the JSON output
    // has to be repeated here.
    const std::pair<QString, QString> members[] = {
        {u"generate"_s,
         u"history, dry_run, mockup (null when none was made), links_made, links_taken_over, "
         u"links_missing, missing_files, and with --dry-run links (each with name, link, target "
         u"and state: new, renumbered, taken over or missing)."_s},
        {u"generate, preview"_s,
         u"names: method (the one that made the names), model (null for a method that runs "
         u"here), chosen, fallback and fallback_reason; preview also fake_names."_s},
        {u"cleanup"_s,
         u"mockups, links_found, files_found, removed (--yes), and with --yes links_removed, "
         u"files_deleted, files_not_deleted, stopped, links_left and kept_mockups."_s},
        {u"verify"_s, u"mockup, safe, details."_s},
        {u"check"_s, u"services: each with service, works and line."_s},
    };
    for (const auto& [command, what] : members) {
        page += u".TP\n.B %1\n%2\n"_s.arg(roff(command), roff(what));
    }
    page += u".SH FILES\n"_s;
    // Written by hand as well: file names and places that change in the program must be changed
    // here too.
    const std::pair<QString, QString> files[] = {
        {u"mockup_HISTORY.nml"_s,
         u"The mockup, beside the history it was made from; with a new date or end time its "
         u"name carries them."_s},
        {u"mockup_HISTORY.fakenames.txt"_s, u"The mockup's fake names, one per line."_s},
        {u"mockup_HISTORY.links.tsv"_s,
         u"The record of the links the mockup made (folder, name, target), which cleanup "
         u"removes them by."_s},
        {u"NAME.mp3 beside each audio file"_s,
         u"A symbolic link named with the track's fake name, leading to the real file."_s},
        {u"~/Music/kestrine-mockup links/MOCKUP/"_s,
         u"The links of tracks on a drive that cannot hold links (exFAT, FAT32, many shares), "
         u"and of every track with --links-in-one-folder; elsewhere than on a Mac in the music "
         u"folder of the desktop ($XDG_MUSIC_DIR). Cleanup removes them, and the folders when "
         u"they are left empty."_s},
        {u"~/.config/kestrine-mockup/config.json"_s,
         u"The settings: the AI services' keys, models and address, and the window's no "
         u"fallback choice (in $XDG_CONFIG_HOME when it is set), readable by its owner "
         u"alone."_s},
    };
    for (const auto& [file, what] : files) {
        page += u".TP\n.I %1\n%2\n"_s.arg(roff(file), roff(what));
    }
    page += u".SH EXAMPLES\n"_s;
    const std::pair<QString, QString> examples[] = {
        {u"Make a mockup of 30 tracks with names from the swap rules:"_s,
         u"kestrine-mockup generate history_2024y05m17d_23h41m07s.nml -m auto -t 30"_s},
        {u"Look at the names first, edit them, then make the mockup with them:"_s,
         u"kestrine-mockup preview HISTORY.nml -m gemini > names.txt\n"
         u"kestrine-mockup generate HISTORY.nml --names names.txt"_s},
        {u"Check that a mockup made earlier is safe to share:"_s,
         u"kestrine-mockup verify mockup_history_2024y05m17d_23h41m07s.nml"_s},
        {u"See what a cleanup would remove, then remove it:"_s,
         u"kestrine-mockup cleanup HISTORY.nml\nkestrine-mockup cleanup HISTORY.nml --yes"_s},
        {u"Ask whether names can come from a model on this computer:"_s,
         u"kestrine-mockup check openai"_s},
        {u"See what a run would make, changing nothing, and read it from a script:"_s,
         u"kestrine-mockup generate HISTORY.nml --dry-run --json | jq '.links[].state'"_s},
    };
    for (const auto& [what, lines] : examples) {
        // Between .nf and .fi roff keeps the line breaks, so an example of two commands stays on
        // two lines; .RS and .RE indent it.
        page += u".PP\n"_s + roff(what) + u"\n.PP\n.RS\n.nf\n"_s + roff(lines) +
                u"\n.fi\n.RE\n"_s;
    }
    return page;
}

// --- bash --------------------------------------------------------------------------------

QString bash_completion()
{
    // The script first looks for the command among the words before the cursor, so a command still
    // being typed does not count yet. Then it tries, in this order, the value of the option just
    // before the cursor, the commands themselves, the options and at last the operand. Each part
    // returns when it applies, so the order decides what is offered.
    QString script =
        u"# bash completion for kestrine-mockup, made from its option table at build time.\n"
        u"_kestrine_mockup() {\n"
        u"    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
        u"    local command=\"\" i\n"
        u"    for ((i = 1; i < COMP_CWORD; i++)); do\n"
        u"        case ${COMP_WORDS[i]} in\n"
        u"        %1) command=${COMP_WORDS[i]}; break ;;\n"
        u"        esac\n"
        u"    done\n"
        // "--method=au": bash splits the word at "=" (COMP_WORDBREAKS), and the value is
        // completed as after "--method au".
        u"    if [[ $prev == = && $COMP_CWORD -ge 2 ]]; then\n"
        u"        prev=${COMP_WORDS[COMP_CWORD-2]}\n"
        u"    fi\n"
        u"    case $prev in\n"_s.arg(command_names().join(u'|'));
    for (const OptionSyntax& option : option_syntaxes()) {
        // An option without a value gets no branch: the word after it is not its value and must
        // reach the later parts of the script.
        if (option.value_name.isEmpty()) {
            continue;
        }
        // The values depend on the option alone, not on the command, so one branch per option is
        // enough, such as "-m|--method)".
        const QStringList words = words_of(option.value);
        QString action;
        if (!words.isEmpty()) {
            // compgen splits the list at blanks, so a word that held a blank would be offered as
            // two.
            action =
                u"mapfile -t COMPREPLY < <(compgen -W \"%1\" -- \"$cur\")"_s.arg(words.join(u' '));
        } else if (option.value == ValueKind::file) {
            // With "filenames" set, bash treats the replies as paths: it escapes blanks and puts a
            // slash after folders.
            action = u"compopt -o filenames; mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")"_s;
        } else {
            // For free text an empty reply keeps bash from offering options or files in the
            // value's place.
            action = u"COMPREPLY=()"_s;
        }
        script += u"    %1) %2; return ;;\n"_s.arg(flags_of(option).join(u'|'), action);
    }
    script += u"    esac\n"_s;
    // Both forms of each common option; they are offered beside the commands because they can
    // stand before one.
    QStringList common;
    for (const QString& name : common_options()) {
        common += flags_of(option_syntax(name));
    }
    script +=
        u"    if [[ -z $command ]]; then\n"
        u"        mapfile -t COMPREPLY < <(compgen -W \"%1 %2\" -- \"$cur\")\n"
        u"        return\n"
        u"    fi\n"
        u"    if [[ $cur == -* ]]; then\n"
        u"        case $command in\n"_s.arg(command_names().join(u' '), common.join(u' '));
    for (const CommandSyntax& command : command_syntaxes()) {
        QStringList flags;
        // Here the common options are joined to the command's own, since the table keeps the two
        // apart.
        for (const QString& name : command.options + common_options()) {
            flags += flags_of(option_syntax(name));
        }
        script += u"        %1) mapfile -t COMPREPLY < <(compgen -W \"%2\" -- \"$cur\") ;;\n"_s.arg(
            command.name, flags.join(u' '));
    }
    // This part is reached only with a command given and a word that neither is an option's value
    // nor starts with "-", so only the operand is left to complete.
    script +=
        u"        esac\n"
        u"        return\n"
        u"    fi\n"
        u"    case $command in\n"_s;
    for (const CommandSyntax& command : command_syntaxes()) {
        const QStringList words = words_of(command.operand_kind);
        QString action;
        if (!words.isEmpty()) {
            action =
                u"mapfile -t COMPREPLY < <(compgen -W \"%1\" -- \"$cur\")"_s.arg(words.join(u' '));
        } else {
            // "-X '!*.nml'" drops every name that does not end in .nml. That drops folders too, so
            // "compgen -d" adds them again and the user can walk down to a history.
            action =
                u"compopt -o filenames; mapfile -t COMPREPLY < <(compgen -f -X '!*.nml' -- "
                u"\"$cur\"; compgen -d -- \"$cur\")"_s;
        }
        script += u"    %1) %2 ;;\n"_s.arg(command.name, action);
    }
    script +=
        u"    esac\n"
        u"}\n"
        u"complete -F _kestrine_mockup kestrine-mockup\n"_s;
    return script;
}

// --- zsh ---------------------------------------------------------------------------------

// A text inside an _arguments item's brackets, within single quotes.
QString zsh_text(QString text)
{
    // A quote cannot be escaped inside single quotes, so it closes them, adds an escaped quote and
    // opens them again: don't becomes don'\''t.
    text.replace(u'\'', u"'\\''"_s);
    // Brackets and colons separate the parts of an _arguments item; a plain colon in a help text
    // would end the text there.
    for (const QString& special : {u"["_s, u"]"_s, u":"_s}) {
        text.replace(special, u'\\' + special);
    }
    return text;
}

// Gives the last part of an _arguments item: "(a b)" for fixed words, a file completer for files
// and histories, and nothing for free text, where zsh can only show the value's name.
QString zsh_value_action(ValueKind kind)
{
    const QStringList words = words_of(kind);
    if (!words.isEmpty()) {
        return u"(%1)"_s.arg(words.join(u' '));
    }
    if (kind == ValueKind::file) {
        return u"_files"_s;
    }
    if (kind == ValueKind::history) {
        // The pattern stands in double quotes because the whole item is already in single ones.
        // "(-.)" keeps regular files, also those reached through a symbolic link.
        return u"_files -g \"*.nml(-.)\""_s;
    }
    return QString();
}

// Builds one quoted item. With the flags -m and --method and a value, it reads '(-m
// --method)'{-m+,--method=}'[help]:value:action'. The list in front stops zsh from offering one
// form after the other was given.
QString zsh_option(const OptionSyntax& option)
{
    const QStringList flags = flags_of(option);
    const bool value = !option.value_name.isEmpty();
    QString item;
    const QString exclusive = u"(%1)"_s.arg(flags.join(u' '));
    if (flags.size() == 1) {
        item = u"'"_s + flags.first() + (value ? u"="_s : QString());
    } else {
        // The braces stay outside the quotes so that zsh expands them into two items, one for each
        // flag. The last quote opens the part that is closed at the return. "+" lets the value
        // follow the short flag in the same word or the next, "=" does so for the long one.
        item = u"'%1'{%2,%3}'"_s.arg(exclusive, flags[0] + (value ? u"+"_s : QString()),
                                     flags[1] + (value ? u"="_s : QString()));
    }
    item += u"["_s + zsh_text(option.help) + u"]"_s;
    if (value) {
        item += u":"_s + zsh_text(option.value_name) + u":"_s + zsh_value_action(option.value);
    }
    return item + u"'"_s;
}

QString zsh_completion()
{
    // The "#compdef" line has to be the first of the file: zsh reads it to learn which command the
    // function completes.
    QString script =
        u"#compdef kestrine-mockup\n"
        u"# zsh completion for kestrine-mockup, made from its option table at "
        u"build time.\n"
        u"_kestrine-mockup() {\n"
        u"    local curcontext=$curcontext state line\n"
        u"    local -a commands\n"
        u"    commands=(\n"_s;
    for (const CommandSyntax& command : command_syntaxes()) {
        // The first plain colon divides the name from its summary, so a colon in the summary
        // itself is escaped.
        script += u"        '%1:%2'\n"_s.arg(command.name, zsh_text(command.summary));
    }
    script += u"    )\n    _arguments -C \\\n"_s;
    for (const QString& name : common_options()) {
        // Each option line ends in a backslash that continues the _arguments call, so another item
        // has to follow the last option.
        script += u"        "_s + zsh_option(option_syntax(name)) + u" \\\n"_s;
    }
    // The first word sets the state "command", later ones "arguments". The form "*::" narrows
    // $words to the words from the command on, which is why the inner case looks at $words[1].
    script +=
        u"        '1: :->command' \\\n"
        u"        '*:: :->arguments'\n"
        u"    case $state in\n"
        u"    command) _describe -t commands command commands ;;\n"
        u"    arguments)\n"
        u"        case $words[1] in\n"_s;
    for (const CommandSyntax& command : command_syntaxes()) {
        script += u"        %1) _arguments \\\n"_s.arg(command.name);
        for (const QString& name : command.options + common_options()) {
            script += u"            "_s + zsh_option(option_syntax(name)) + u" \\\n"_s;
        }
        // "HISTORY.nml..." repeats: each further word is one more.
        const QString position = command.operand.endsWith(u"..."_s) ? u"*"_s : u"1"_s;
        // An operand written in brackets may be left out, which a double colon tells zsh.
        // "HISTORY.nml..." gives '*:HISTORY.nml...:' and "[SERVICE]" gives '1::\[SERVICE\]:'.
        const QString operand = command.operand.startsWith(u'[') ? u"::"_s : u":"_s;
        script += u"            '%1%2%3:%4' ;;\n"_s.arg(position, operand, zsh_text(command.operand),
                                                        zsh_value_action(command.operand_kind));
    }
    // zsh loads the file as the function's body on first use, so the last line has to call the
    // function just defined, or the first completion would offer nothing.
    script +=
        u"        esac ;;\n"
        u"    esac\n"
        u"}\n"
        u"_kestrine-mockup \"$@\"\n"_s;
    return script;
}

// --- fish --------------------------------------------------------------------------------

QString fish_text(QString text)
{
    // Backslashes are doubled before the quotes are escaped; otherwise the backslash added for a
    // quote would be doubled too and the quote would end the text.
    text.replace(u'\\', u"\\\\"_s);
    text.replace(u'\'', u"\\'"_s);
    return u'\'' + text + u'\'';
}

QString fish_completion()
{
    // "-f" turns file names off for the whole command, so each place that takes a file has to ask
    // for them itself.
    QString script =
        u"# fish completion for kestrine-mockup, made from its option table at build time.\n"
        u"complete -c kestrine-mockup -f\n"_s;
    for (const CommandSyntax& command : command_syntaxes()) {
        // The condition holds until a command is typed, so a second command is not offered after
        // the first.
        script += u"complete -c kestrine-mockup -n __fish_use_subcommand -a %1 -d %2\n"_s.arg(
            command.name, fish_text(command.summary));
    }
    for (const OptionSyntax& option : option_syntaxes()) {
        const QStringList commands = commands_with(option.name);
        const bool common = common_options().contains(option.name);
        QString line = u"complete -c kestrine-mockup"_s;
        // A common option gets no condition and is therefore offered before a command as well; any
        // other waits until one of its commands was typed.
        if (!common) {
            line += u" -n '__fish_seen_subcommand_from %1'"_s.arg(commands.join(u' '));
        }
        if (!option.short_name.isNull()) {
            line += u" -s "_s + option.short_name;
        }
        line += u" -l "_s + option.name;
        if (!option.value_name.isEmpty()) {
            const QStringList words = words_of(option.value);
            if (!words.isEmpty()) {
                // Exclusive: the words alone, no file names.
                line += u" -x -a '%1'"_s.arg(words.join(u' '));
            } else if (option.value == ValueKind::file) {
                // "-r" asks for a value and "-F" brings back the file names that the first line of
                // the script turned off.
                line += u" -r -F"_s;
            } else {
                // A value is needed but there is nothing to suggest, and files stay off.
                line += u" -x"_s;
            }
        }
        script += line + u" -d "_s + fish_text(option.help) + u'\n';
    }
    for (const CommandSyntax& command : command_syntaxes()) {
        const QStringList words = words_of(command.operand_kind);
        // The single quotes keep fish from running the function while it loads the script; it runs
        // at each completion and so sees the current folder.
        const QString arguments = words.isEmpty() ? u"'(__fish_complete_suffix .nml)'"_s
                                                  : u"'%1'"_s.arg(words.join(u' '));
        script += u"complete -c kestrine-mockup -n '__fish_seen_subcommand_from %1' -a %2\n"_s.arg(
            command.name, arguments);
    }
    return script;
}

// Replaces the file whole. The flush belongs to the check because write() may only fill a buffer,
// and a full disk would show up only when that is emptied.
bool write(const QDir& folder, const QString& name, const QString& text)
{
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0 ||
        !file.flush()) {
        std::fprintf(stderr, "syntax_docs: %s could not be written\n",
                     qPrintable(folder.filePath(name)));
        return false;
    }
    return true;
}

}  // namespace

// Returns 0 when all four files are written, 1 when one fails and 2 for a wrong call, so that a
// build step can stop on it.
int main(int argc, char* argv[])
{
    const QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: syntax_docs OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Makes missing parent folders too. If that fails, the first write() below cannot open its
    // file and reports it.
    QDir().mkpath(folder.path());
    // The chain stops at the first failure: later files are not made, while those already written
    // stay. The zsh file carries the name of its function, as zsh's autoloading expects.
    const bool written = write(folder, u"kestrine-mockup.1"_s, man_page()) &&
                         write(folder, u"kestrine-mockup.bash"_s, bash_completion()) &&
                         write(folder, u"_kestrine-mockup"_s, zsh_completion()) &&
                         write(folder, u"kestrine-mockup.fish"_s, fish_completion());
    return written ? 0 : 1;
}
