/*
 * Turns the program's arguments into one Command value, and does none of the command's work
 * itself. parse_command_line() first reads the few options allowed before the command, then looks
 * the command up in the syntax table and gives Qt's parser only that command's options.
 * read_command() passes the result to the reader for that command. The readers call refuse() on
 * bad input, which throws a UsageError; parse_command_line() catches it and makes it a Reply with
 * the usage status, so callers get a value for bad usage and not an exception.
 */
#include "cli/command_line.h"

#include "base/code_points.h"
#include "cli/command_syntax.h"
#include "cli/help_text.h"
#include "names/name_methods.h"
#include "nml/file_names.h"
#include "nml/history_tracks.h"
#include "nml/mockup_dates.h"
#include "nml/time_nudges.h"
#include "session/defaults.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace km::cli {

namespace {

const QString GENERATE = u"generate"_s;
const QString PREVIEW = u"preview"_s;
const QString CLEANUP = u"cleanup"_s;
const QString CHECK = u"check"_s;
const QString CONFIG = u"config"_s;
const QString VERIFY = u"verify"_s;
const QString HELP_COMMAND = u"help"_s;

// An option as Qt's parser takes it, made from the table.
QCommandLineOption option(const QString& name)
{
    const OptionSyntax& syntax = option_syntax(name);
    QStringList names{syntax.name};
    // The short name goes in front because long_name() takes the last one: a short q for quiet
    // gives the list q, quiet.
    if (!syntax.short_name.isNull()) {
        names.prepend(QString(syntax.short_name));
    }
    return QCommandLineOption(names, syntax.help, syntax.value_name);
}

// These are keys for asking the parser what was given. parse_command_line() adds freshly made
// options to the parser, and the two meet by name, so both must come from the same table entry.
const QCommandLineOption HELP = option(u"help"_s);
const QCommandLineOption VERSION = option(u"version"_s);
const QCommandLineOption QUIET = option(u"quiet"_s);
const QCommandLineOption TRACKS = option(u"tracks"_s);
const QCommandLineOption METHOD = option(u"method"_s);
const QCommandLineOption MODEL = option(u"model"_s);
const QCommandLineOption LIST = option(u"list"_s);
const QCommandLineOption NAMES = option(u"names"_s);
const QCommandLineOption CROSS = option(u"cross"_s);
const QCommandLineOption SCRAMBLE = option(u"scramble"_s);
const QCommandLineOption DATE = option(u"date"_s);
const QCommandLineOption START_NUDGE = option(u"start-nudge"_s);
const QCommandLineOption END_NUDGE = option(u"end-nudge"_s);
const QCommandLineOption YES = option(u"yes"_s);
const QCommandLineOption SEED = option(u"seed"_s);
const QCommandLineOption NO_FALLBACK = option(u"no-fallback"_s);
const QCommandLineOption LINKS_IN_ONE_FOLDER = option(u"links-in-one-folder"_s);
const QCommandLineOption ALL = option(u"all"_s);
const QCommandLineOption LOST = option(u"lost"_s);
const QCommandLineOption JSON = option(u"json"_s);
const QCommandLineOption DRY_RUN = option(u"dry-run"_s);

// A refusal of the command line, caught at the top of parse_command_line.
struct UsageError {
    // The bare complaint, without the command or the hint at --help; usage_reply() puts those
    // around it.
    QString what;
};

// Never returns, so the code after a call can count on the refused condition being false:
// track_count() dereferences its count on the strength of it.
[[noreturn]] void refuse(const QString& what)
{
    throw UsageError{what};
}

QString quoted(const QString& text)
{
    return u'\'' + text + u'\'';
}

QString long_name(const QCommandLineOption& option)
{
    return u"--"_s + option.names().constLast();
}

QString parse_error(const QCommandLineParser& parser)
{
    // Unknown options are worded here, with the dashes the parser strips put back: x is shown as
    // '-x' and trakcs as '--trakcs'. Only the first one is named.
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString& name = unknown.first();
        return QCoreApplication::translate("km::cli", "unknown option %1")
            .arg(quoted((name.size() == 1 ? u"-"_s : u"--"_s) + name));
    }
    QString text = parser.errorText();  // "Missing value after '--tracks'." and the like
    // The text lands in the middle of a sentence, so its full stop and capital go: "Missing value
    // after '--tracks'." becomes "missing value after '--tracks'". The test for empty below
    // protects front(), which needs at least one character.
    if (text.endsWith(u'.')) {
        text.chop(1);
    }
    return text.isEmpty() ? text : text.front().toLower() + text.sliced(1);
}

// The history playlists named, in order; one unless `several` may be.
QStringList history_arguments(const QCommandLineParser& parser, bool several)
{
    const QStringList positional = parser.positionalArguments();
    // From here on the list has at least one entry, which lets read_command() take first()
    // unasked.
    if (positional.isEmpty()) {
        refuse(QCoreApplication::translate("km::cli", "missing the history playlist HISTORY.nml"));
    }
    if (!several && positional.size() > 1) {
        refuse(QCoreApplication::translate("km::cli", "unexpected argument %1")
                   .arg(quoted(positional[1])));
    }
    for (const QString& path : positional) {
        // Only the ending of the name is tested, in either case; whether the file exists is not
        // looked at here.
        if (!path.endsWith(u".nml"_s, Qt::CaseInsensitive)) {
            refuse(QCoreApplication::translate("km::cli", "%1 is not a history playlist (.nml)")
                       .arg(quoted(path)));
        }
    }
    return positional;
}

// An option that holds for one history only, refused with several: the same names or date
// given to a whole month would make mockups that look alike, or clash by name.
void refuse_with_several(const QCommandLineParser& parser, const QStringList& histories)
{
    if (histories.size() < 2) {
        return;
    }
    for (const QCommandLineOption& option : {NAMES, DATE}) {
        if (parser.isSet(option)) {
            refuse(QCoreApplication::translate("km::cli",
                                               "%1 goes with one history, and %2 were given")
                       .arg(long_name(option))
                       .arg(histories.size()));
        }
    }
}

std::optional<quint64> seed(const QCommandLineParser& parser)
{
    // No --seed gives nullopt, which stays distinct from --seed 0.
    if (!parser.isSet(SEED)) {
        return std::nullopt;
    }
    bool number = false;
    // Blanks around the number are allowed, but a word or a number beyond 64 bits clears the flag
    // and is refused with the text as typed.
    const quint64 value = parser.value(SEED).trimmed().toULongLong(&number);
    if (!number) {
        refuse(QCoreApplication::translate("km::cli", "--seed wants a whole number, not %1")
                   .arg(quoted(parser.value(SEED))));
    }
    return value;
}

QString file_argument(const QCommandLineParser& parser, const QCommandLineOption& option)
{
    const QString path = parser.value(option);
    // Catches an empty value such as --list "", which the parser accepts as given. Call this only
    // for an option that is set, since one left out reads as empty too.
    if (path.isEmpty()) {
        refuse(QCoreApplication::translate("km::cli", "%1 wants a file").arg(long_name(option)));
    }
    return path;
}

int track_count(const QCommandLineParser& parser)
{
    if (!parser.isSet(TRACKS)) {
        return nml::DEFAULT_TRACKS;
    }
    const QString text = parser.value(TRACKS);
    const std::optional<qint64> count = parse_whole_number(text);
    // The range is tested on the 64-bit number before it is narrowed to int; 4294967301 narrowed
    // first would turn into 5.
    if (!count || *count < 1 || *count > nml::MAX_TRACKS) {
        refuse(QCoreApplication::translate("km::cli",
                                           "--tracks wants a whole number from 1 to %1, not %2")
                   .arg(QString::number(nml::MAX_TRACKS), quoted(text)));
    }
    return int(*count);
}

// The method chosen, or "" where the terminal's default decides.
QString method(const QCommandLineParser& parser)
{
    if (!parser.isSet(METHOD)) {
        // A --list without --method is enough to choose the custom list method.
        return parser.isSet(LIST) ? names::CUSTOM_LIST_METHOD : QString();
    }
    const QString id = parser.value(METHOD);
    if (!names::name_method(id)) {
        refuse(QCoreApplication::translate("km::cli", "--method wants one of %1, not %2")
                   .arg(names::name_method_ids().join(u", "_s), quoted(id)));
    }
    // This check and the next keep the custom list method and --list together: either both are
    // there or neither, so read_command() can go by --list alone when it reads the file.
    if (id == names::CUSTOM_LIST_METHOD && !parser.isSet(LIST)) {
        refuse(QCoreApplication::translate("km::cli", "--method txt_custom needs --list FILE"));
    }
    if (id != names::CUSTOM_LIST_METHOD && parser.isSet(LIST)) {
        refuse(
            QCoreApplication::translate("km::cli", "--list goes with --method txt_custom, not %1")
                .arg(quoted(id)));
    }
    return id;
}

QString model(const QCommandLineParser& parser, const QString& method_id)
{
    if (!parser.isSet(MODEL)) {
        return QString();
    }
    const QString id = parser.value(MODEL).trimmed();
    if (id.isEmpty()) {
        refuse(QCoreApplication::translate("km::cli", "--model wants a model id"));
    }
    // An empty method id passes, because the default is not settled yet and may turn out to be an
    // AI method. A --list without --method arrives here as the custom list method and is held to
    // the check like a typed one.
    if (!method_id.isEmpty() && !names::ai_method_ids().contains(method_id)) {
        refuse(QCoreApplication::translate("km::cli", "--model goes with --method %1, not %2")
                   .arg(names::ai_method_ids().join(u", "_s), quoted(method_id)));
    }
    return id;
}

int nudge_seconds(const QCommandLineParser& parser, const QCommandLineOption& option)
{
    // Left out means no shift, so 0 is a real value here and not a sign of failure.
    if (!parser.isSet(option)) {
        return 0;
    }
    const QString text = parser.value(option);
    const std::optional<int> seconds = nml::nudge_seconds(text);
    if (!seconds) {
        refuse(QCoreApplication::translate("km::cli", "%1 wants whole minutes, not %2")
                   .arg(long_name(option), quoted(text)));
    }
    return *seconds;
}

// The date in the playlist's name by default; --date stands for a date typed over, held to
// the same rule as a typed one.
std::optional<QString> fake_prefix(const QCommandLineParser& parser, const QString& nml_path)
{
    if (parser.isSet(DATE)) {
        const QString text = parser.value(DATE);
        const QStringList fields = text.split(u'-');
        // The order matters: the count is tested first, so that fields[2] exists when
        // date_problem() is asked. "2024-05" fails on the count, "2024--01" on its empty field,
        // and a date off the calendar on the last test.
        if (fields.size() != 3 || fields.contains(QString()) ||
            nml::date_problem(fields[0], fields[1], fields[2])) {
            refuse(QCoreApplication::translate("km::cli",
                                               "--date wants a calendar date as YYYY-MM-DD, not %1")
                       .arg(quoted(text)));
        }
        return nml::fake_prefix_for(nml_path, fields[0], fields[1], fields[2]);
    }
    return fake_prefix_from_name(nml_path);
}

Command read_config(const QCommandLineParser& parser, bool quiet)
{
    const QStringList positional = parser.positionalArguments();
    // The command word is not among the positional arguments, so a bare "config" has none and
    // shows the settings.
    if (positional.isEmpty()) {
        return ConfigCommand{ConfigCommand::Action::show, {}, {}, quiet};
    }
    const QString& action = positional[0];
    if (action != u"set"_s && action != u"unset"_s) {
        refuse(QCoreApplication::translate("km::cli", "config wants set or unset, not %1")
                   .arg(quoted(action)));
    }
    if (positional.size() < 2) {
        refuse(QCoreApplication::translate("km::cli", "config %1 wants a setting's name: %2")
                   .arg(action, names::setting_names().join(u", "_s)));
    }
    const QString& name = positional[1];
    // The name is checked before the number of words, so a misspelt setting is reported as such
    // even with too many words after it.
    if (!names::setting_names().contains(name)) {
        refuse(
            QCoreApplication::translate("km::cli", "no setting is called %1; the settings are %2")
                .arg(quoted(name), names::setting_names().join(u", "_s)));
    }
    if (action == u"unset"_s) {
        if (positional.size() > 2) {
            refuse(QCoreApplication::translate("km::cli", "unexpected argument %1")
                       .arg(quoted(positional[2])));
        }
        return ConfigCommand{ConfigCommand::Action::unset, name, {}, quiet};
    }
    const bool key = names::is_key_name(name);
    // A setting takes one value, a key none. "set NAME a b" on an ordinary setting has four words
    // and the message names b, at index 3; a key with three words takes the other branch, which
    // never reads index 3 and does not repeat what was typed.
    if (positional.size() > 3 || (key && positional.size() > 2)) {
        // What is typed on a command line stays in the shell's history and the process list.
        refuse(key ? QCoreApplication::translate(
                         "km::cli",
                         "a key is read from standard input, never from the command "
                         "line: kestrine-mockup config set %1")
                         .arg(name)
                   : QCoreApplication::translate("km::cli", "unexpected argument %1")
                         .arg(quoted(positional[3])));
    }
    // Two words leave the value as nullopt, which differs from an empty value typed as "".
    return ConfigCommand{ConfigCommand::Action::set, name,
                         positional.size() == 3 ? std::optional(positional[2]) : std::nullopt,
                         quiet};
}

Command read_check(const QCommandLineParser& parser, bool quiet)
{
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1) {
        refuse(QCoreApplication::translate("km::cli", "unexpected argument %1")
                   .arg(quoted(positional[1])));
    }
    // No service named means all three, checked in this order.
    if (positional.isEmpty()) {
        return CheckCommand{
            {names::AiServiceId::claude, names::AiServiceId::gemini, names::AiServiceId::openai},
            quiet,
            parser.isSet(JSON)};
    }
    const std::optional<names::AiServiceId> service =
        names::ai_service_for_method(positional.first());
    if (!service) {
        refuse(QCoreApplication::translate("km::cli", "check wants one of %1, not %2")
                   .arg(names::ai_method_ids().join(u", "_s), quoted(positional.first())));
    }
    return CheckCommand{{*service}, quiet, parser.isSet(JSON)};
}

Command read_cleanup(const QCommandLineParser& parser, bool quiet)
{
    const QStringList positional = parser.positionalArguments();
    // --lost works without a playlist, so it is dealt with before the test below that demands one.
    if (parser.isSet(LOST)) {
        if (!positional.isEmpty()) {
            refuse(QCoreApplication::translate("km::cli",
                                               "--lost takes no playlist: unexpected argument %1")
                       .arg(quoted(positional[0])));
        }
        if (parser.isSet(ALL)) {
            refuse(QCoreApplication::translate("km::cli", "--lost and --all do not go together"));
        }
        // The members are filled by position: after the path come yes, quiet, all, lost and json.
        // A swap of two neighbouring flags would still compile.
        return CleanupCommand{{}, parser.isSet(YES), quiet, false, true, parser.isSet(JSON)};
    }
    // An empty argument, as an unset shell variable in quotes leaves, counts as missing. It is
    // looked for anywhere in the list, so one among good paths refuses the whole command.
    if (positional.isEmpty() || positional.contains(QString())) {
        refuse(QCoreApplication::translate(
            "km::cli",
            "missing the history playlist HISTORY.nml (or a mockup, or a History folder)"));
    }
    // --all already takes the whole folder of its playlist: several would clean it again.
    if (positional.size() > 1 && parser.isSet(ALL)) {
        refuse(QCoreApplication::translate(
                   "km::cli", "--all cleans up the whole folder of one playlist, and %1 were given")
                   .arg(positional.size()));
    }
    // The first playlist is handed over twice, alone and at the head of the full list.
    return CleanupCommand{positional[0], parser.isSet(YES),  quiet,     parser.isSet(ALL),
                          false,         parser.isSet(JSON), positional};
}

Reply usage_reply(const QString& where, const QString& what)
{
    // All three texts go into one arg() call, which fills the markers in a single pass; a %1 typed
    // by the user inside `what` is therefore left as it is and not taken for a marker.
    return {
        QCoreApplication::translate("km::cli", "%1: %2 (see '%3 --help')").arg(where, what, where),
        usage_error};
}

Reply read_help(const QCommandLineParser& parser)
{
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1) {
        refuse(QCoreApplication::translate("km::cli", "unexpected argument %1")
                   .arg(quoted(positional[1])));
    }
    if (positional.isEmpty()) {
        return Reply{program_help()};
    }
    // "help generate" gives the same text as "generate --help", since both end in command_help().
    // An unknown word gives a null pointer and is refused.
    const CommandSyntax* command = command_syntax(positional.first());
    if (!command) {
        refuse(QCoreApplication::translate("km::cli", "unknown command %1")
                   .arg(quoted(positional.first())));
    }
    return Reply{command_help(*command)};
}

Command read_command(const QString& command, const QCommandLineParser& parser, bool quiet)
{
    // These four have their own rules for arguments and must branch off before
    // history_arguments(), which demands a playlist. Generate has no test of its own and is what
    // remains at the end, so a new command without a branch would be read as generate.
    if (command == HELP_COMMAND) {
        return read_help(parser);
    }
    if (command == CHECK) {
        return read_check(parser, quiet);
    }
    if (command == CONFIG) {
        return read_config(parser, quiet);
    }
    if (command == CLEANUP) {
        return read_cleanup(parser, quiet);
    }
    // Only generate takes several histories; for preview and verify a second one is refused as
    // unexpected.
    const QStringList histories = history_arguments(parser, command == GENERATE);
    const QString& nml_path = histories.first();
    if (command == VERIFY) {
        return VerifyCommand{nml_path, quiet, parser.isSet(JSON)};
    }
    // Read before the model, which is checked against it.
    const QString method_id = method(parser);
    const QString custom_txt = parser.isSet(LIST) ? file_argument(parser, LIST) : QString();
    if (command == PREVIEW) {
        return PreviewCommand{{.nml_path = nml_path,
                               .method = method_id,
                               .custom_txt = custom_txt,
                               .n_tracks = track_count(parser),
                               .post_cross = parser.isSet(CROSS),
                               .post_scramble = parser.isSet(SCRAMBLE),
                               .model = model(parser, method_id),
                               .no_fallback = parser.isSet(NO_FALLBACK)},
                              quiet,
                              seed(parser),
                              parser.isSet(JSON)};
    }
    refuse_with_several(parser, histories);
    // The job describes the first history, and its fake prefix comes from that one's name or from
    // --date; the full list travels as the last member. Braces evaluate their parts in order, so
    // with several bad options the one whose member stands first is reported.
    return GenerateCommand{
        {.nml_path = nml_path,
         .method = method_id,
         .custom_txt = custom_txt,
         .n_tracks = track_count(parser),
         .post_cross = parser.isSet(CROSS),
         .post_scramble = parser.isSet(SCRAMBLE),
         .fake_prefix = fake_prefix(parser, nml_path),
         .start_nudge_secs = nudge_seconds(parser, START_NUDGE),
         .end_nudge_secs = nudge_seconds(parser, END_NUDGE),
         .model = model(parser, method_id),
         .no_fallback = parser.isSet(NO_FALLBACK),
         .links_in_one_folder = parser.isSet(LINKS_IN_ONE_FOLDER),
         .dry_run = parser.isSet(DRY_RUN)},
        parser.isSet(NAMES) ? std::optional(file_argument(parser, NAMES)) : std::nullopt,
        quiet,
        seed(parser),
        parser.isSet(JSON),
        histories};
}

}  // namespace

std::optional<QString> fake_prefix_from_name(const QString& nml_path)
{
    const std::optional<session::DateFields> date = session::date_in_name(nml_path);
    // A name without a date is no error: the prefix stays unset, and the caller has to cope with
    // that.
    if (!date) {
        return std::nullopt;
    }
    return nml::fake_prefix_for(nml_path, date->year, date->month, date->day);
}

Command parse_command_line(const QStringList& arguments)
{
    // The options that may come before the command.
    bool quiet = false;
    // Index 0 is the program's own name. It must be present, as it is also handed to the parser
    // below.
    qsizetype at = 1;
    for (; at < arguments.size(); ++at) {
        const QString& argument = arguments[at];
        // Answers at once, so what follows is not even looked at: "-q -h nonsense" prints the
        // help.
        if (argument == u"-h"_s || argument == u"--help"_s) {
            return Reply{program_help()};
        }
        if (argument == u"-v"_s || argument == u"--version"_s) {
            return Reply{version_line()};
        }
        if (argument != u"-q"_s && argument != u"--quiet"_s) {
            break;
        }
        quiet = true;
    }
    // Nothing but --quiet, or nothing at all, was given.
    if (at == arguments.size()) {
        return Reply{program_help()};
    }
    const QString& first = arguments[at];
    // Options of a command belong after it; "--tracks 5 generate" stops here with '--tracks' as
    // unknown.
    if (first.startsWith(u'-')) {
        return usage_reply(
            PROGRAM_NAME,
            QCoreApplication::translate("km::cli", "unknown option %1").arg(quoted(first)));
    }
    const CommandSyntax* syntax = command_syntax(first);
    if (!syntax) {
        return usage_reply(
            PROGRAM_NAME,
            QCoreApplication::translate("km::cli", "unknown command %1").arg(quoted(first)));
    }

    QCommandLineParser parser;
    // Only this command's options and the common ones are known to the parser, so an option that
    // belongs to another command is reported as unknown instead of being ignored.
    for (const QString& name : syntax->options + common_options()) {
        parser.addOption(option(name));
    }
    parser.addPositionalArgument(syntax->operand, QString());
    const QString where = PROGRAM_NAME + u' ' + first;
    // parse() returns false on a mistake where process() would end the program. It skips its first
    // entry as the program name, so the command and what stood before it are cut out: prog -q
    // generate a.nml is parsed as prog a.nml.
    const bool parsed = parser.parse(QStringList{arguments.first()} + arguments.mid(at + 1));
    // --version and --help answer wherever they stand.
    if (parser.isSet(VERSION)) {
        return Reply{version_line()};
    }
    if (parser.isSet(HELP)) {
        return Reply{command_help(*syntax)};
    }
    // Comes after the two answers above, so "generate --bogus --help" still prints the help.
    if (!parsed) {
        return usage_reply(where, parse_error(parser));
    }
    try {
        // --quiet counts on either side of the command; the first loop saw only the front.
        return read_command(first, parser, quiet || parser.isSet(QUIET));
    } catch (const UsageError& error) {
        return usage_reply(where, error.what);
    }
}

bool wants_command_line(int argc, const char* const argv[])
{
    // No arguments means the window. macOS may start an application from the Finder with a process
    // number such as -psn_0_12345 as its first argument, which nobody typed and which must not be
    // refused as an unknown option.
    return argc > 1 && !QByteArrayView(argv[1]).startsWith("-psn_");
}

}  // namespace km::cli
