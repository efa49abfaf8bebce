#include "cli/command_line.h"

#include "nml/file_names.h"
#include "ui/command_values.h"

#include <QCommandLineParser>
#include <QDate>
#include <QFileInfo>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace km::cli {

namespace {

const QString PROGRAM = u"kestrine-mockup"_s;
const QString GENERATE = u"generate"_s;
const QString PREVIEW = u"preview"_s;
const QString CLEANUP = u"cleanup"_s;
const QString CHECK = u"check"_s;

const QStringList METHOD_IDS = {u"claude"_s,      u"gemini"_s,      u"openai"_s,
                                u"auto"_s,        u"shuffle_mix"_s, u"word_scramble"_s,
                                u"txt_default"_s, u"txt_custom"_s};
const QStringList AI_METHOD_IDS = {u"claude"_s, u"gemini"_s, u"openai"_s};
const QString DEFAULT_METHOD = u"claude"_s;
const QString CUSTOM_LIST_METHOD = u"txt_custom"_s;
constexpr int DEFAULT_TRACKS = 35;
// Far above any DJ set, and the most entries read from a history; a larger count would only
// make the job repeat tracks until memory runs out.
constexpr int MAX_TRACKS = 9999;

const QCommandLineOption HELP({u"h"_s, u"help"_s}, u"Shows this help."_s);
const QCommandLineOption TRACKS(u"tracks"_s,
                                u"Number of tracks in the mockup, 1 to 9999 (default 35); the "
                                u"playlist is cut, or its tracks repeated."_s,
                                u"N"_s);
const QCommandLineOption METHOD(u"method"_s,
                                u"How fake names are made: "_s + METHOD_IDS.join(u", "_s) +
                                    u" (default claude, which falls back to auto "
                                    u"without its API key)."_s,
                                u"ID"_s);
const QCommandLineOption MODEL(u"model"_s,
                               u"The model of the AI method, above its setting (claude_model, "
                               u"gemini_model or openai_model)."_s,
                               u"ID"_s);
const QCommandLineOption LIST(u"list"_s,
                              u"The list file of txt_custom, one name per line; alone it "
                              u"chooses txt_custom."_s,
                              u"FILE"_s);
const QCommandLineOption NAMES(u"names"_s,
                               u"Use these names, one per line (a preview's output, edited or "
                               u"not); - reads standard input. The method is then not asked."_s,
                               u"FILE"_s);
const QCommandLineOption CROSS(u"cross"_s,
                               u"Chaos booster: mix artists and titles across the tracks."_s);
const QCommandLineOption SCRAMBLE(u"scramble"_s,
                                  u"Chaos booster: scramble the words within each name."_s);
const QCommandLineOption DATE(u"date"_s,
                              u"The date in the mockup's name (default: the date in the "
                              u"playlist's name)."_s,
                              u"YYYY-MM-DD"_s);
const QCommandLineOption START_NUDGE(u"start-nudge"_s,
                                     u"Move every start time by MIN minutes, earlier when "
                                     u"negative."_s,
                                     u"MIN"_s);
const QCommandLineOption END_NUDGE(u"end-nudge"_s,
                                   u"Move the last start time by MIN more minutes."_s, u"MIN"_s);
const QCommandLineOption YES(u"yes"_s, u"Remove what was found; without it nothing is removed."_s);

// A refusal of the command line, caught at the top of parse_command_line.
struct UsageError {
    QString what;
};

[[noreturn]] void refuse(const QString& what)
{
    throw UsageError{what};
}

QString quoted(const QString& text)
{
    return u'\'' + text + u'\'';
}

QString top_help()
{
    return u"Usage: kestrine-mockup [COMMAND HISTORY.nml [options]]\n"
           u"Mockup copies of Traktor history playlists with invented track names.\n"
           u"With no command, opens the window.\n"
           u"\n"
           u"Commands:\n"
           u"  generate HISTORY.nml  Write a mockup beside the playlist and a link with each\n"
           u"                        fake name beside the real audio file.\n"
           u"  preview HISTORY.nml   Print the fake names a mockup would get, one per line.\n"
           u"  cleanup HISTORY.nml   Show, and with --yes remove, the mockups beside the\n"
           u"                        playlist and the links they recorded.\n"
           u"  check [SERVICE]       Ask an AI service (claude, gemini or openai; all three\n"
           u"                        when none is named) whether names can come from it.\n"
           u"\n"
           u"Options:\n"
           u"  -h, --help            Shows this help.\n"
           u"  -v, --version         Shows the version.\n"
           u"\n"
           u"'kestrine-mockup COMMAND --help' shows the options of a command.\n"_s;
}

struct CommandSyntax {
    QString description;
    QList<QCommandLineOption> options;
};

CommandSyntax syntax_of(const QString& command)
{
    if (command == GENERATE) {
        return {
            u"Writes a mockup of a history playlist beside it, with a sidecar of its fake\n"
            u"names, and beside each real audio file a link with the track's fake name.\n"
            u"Prints the log; the last line is the mockup's path alone."_s,
            {HELP, TRACKS, METHOD, MODEL, LIST, NAMES, CROSS, SCRAMBLE, DATE, START_NUDGE,
             END_NUDGE}};
    }
    if (command == PREVIEW) {
        return {
            u"Prints the fake names that generate would use, one per line, and the log on\n"
            u"standard error. Writes nothing."_s,
            {HELP, TRACKS, METHOD, MODEL, LIST, CROSS, SCRAMBLE}};
    }
    if (command == CHECK) {
        return {
            u"Asks an AI service for its list of models with its key, and says in one line\n"
            u"whether names can come from it and from which model. Exits with 0 when every\n"
            u"service asked works."_s,
            {HELP}};
    }
    return {
        u"Shows every mockup beside the playlist (mockup_*.nml, with its .fakenames.txt\n"
        u"and .links.tsv) and the links each recorded when it made them, never links of\n"
        u"your own. Removes them only with --yes; never the files the links lead to."_s,
        {HELP, YES}};
}

QString help_text(const QCommandLineParser& parser, const QString& command)
{
    // Qt's usage line names the program as it was started; ours names it as it is installed.
    const QString text = parser.helpText();
    const QString operand = command == CHECK ? u"[SERVICE]"_s : u"HISTORY.nml [options]"_s;
    return u"Usage: %1 %2 %3"_s.arg(PROGRAM, command, operand) + text.sliced(text.indexOf(u'\n'));
}

QString parse_error(const QCommandLineParser& parser)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString& name = unknown.first();
        return u"unknown option "_s + quoted((name.size() == 1 ? u"-"_s : u"--"_s) + name);
    }
    QString text = parser.errorText();  // "Missing value after '--tracks'." and the like
    if (text.endsWith(u'.')) {
        text.chop(1);
    }
    return text.isEmpty() ? text : text.front().toLower() + text.sliced(1);
}

QString history_argument(const QCommandLineParser& parser)
{
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) {
        refuse(u"missing the history playlist HISTORY.nml"_s);
    }
    if (positional.size() > 1) {
        refuse(u"unexpected argument "_s + quoted(positional[1]));
    }
    const QString& path = positional.first();
    if (!path.endsWith(u".nml"_s, Qt::CaseInsensitive)) {
        refuse(quoted(path) + u" is not a history playlist (.nml)"_s);
    }
    return path;
}

QString file_argument(const QCommandLineParser& parser, const QCommandLineOption& option)
{
    const QString path = parser.value(option);
    if (path.isEmpty()) {
        refuse(u"--"_s + option.names().constFirst() + u" wants a file"_s);
    }
    return path;
}

int track_count(const QCommandLineParser& parser)
{
    if (!parser.isSet(TRACKS)) {
        return DEFAULT_TRACKS;
    }
    bool ok = false;
    const QString text = parser.value(TRACKS);
    const int count = text.toInt(&ok);
    if (!ok || count < 1 || count > MAX_TRACKS) {
        refuse(u"--tracks wants a whole number from 1 to %1, not "_s.arg(MAX_TRACKS) +
               quoted(text));
    }
    return count;
}

QString method(const QCommandLineParser& parser)
{
    if (!parser.isSet(METHOD)) {
        return parser.isSet(LIST) ? CUSTOM_LIST_METHOD : DEFAULT_METHOD;
    }
    const QString id = parser.value(METHOD);
    if (!METHOD_IDS.contains(id)) {
        refuse(u"--method wants one of "_s + METHOD_IDS.join(u", "_s) + u", not "_s + quoted(id));
    }
    if (id == CUSTOM_LIST_METHOD && !parser.isSet(LIST)) {
        refuse(u"--method txt_custom needs --list FILE"_s);
    }
    if (id != CUSTOM_LIST_METHOD && parser.isSet(LIST)) {
        refuse(u"--list goes with --method txt_custom, not "_s + quoted(id));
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
        refuse(u"--model wants a model id"_s);
    }
    if (!AI_METHOD_IDS.contains(method_id)) {
        refuse(u"--model goes with --method "_s + AI_METHOD_IDS.join(u", "_s) + u", not "_s +
               quoted(method_id));
    }
    return id;
}

int nudge_seconds(const QCommandLineParser& parser, const QCommandLineOption& option)
{
    if (!parser.isSet(option)) {
        return 0;
    }
    bool ok = false;
    const QString text = parser.value(option);
    const qlonglong minutes = text.toLongLong(&ok);
    constexpr qlonglong reach = std::numeric_limits<int>::max() / 60;
    if (!ok || minutes > reach || minutes < -reach) {
        refuse(u"--"_s + option.names().constFirst() + u" wants whole minutes, not "_s +
               quoted(text));
    }
    return int(minutes * 60);
}

// The window fills its date fields from the playlist's name and builds the prefix from them;
// --date stands for fields typed over.
std::optional<QString> fake_prefix(const QCommandLineParser& parser, const QString& nml_path)
{
    if (parser.isSet(DATE)) {
        const QString text = parser.value(DATE);
        const QDate date = QDate::fromString(text, u"yyyy-MM-dd");
        if (!date.isValid()) {
            refuse(u"--date wants a calendar date as YYYY-MM-DD, not "_s + quoted(text));
        }
        return ui::fake_prefix_for(nml_path, date.toString(u"yyyy"), date.toString(u"MM"),
                                   date.toString(u"dd"));
    }
    const QRegularExpressionMatch stamp =
        nml::stamp_fields_pattern().match(QFileInfo(nml_path).fileName());
    if (!stamp.hasMatch()) {
        return std::nullopt;
    }
    return ui::fake_prefix_for(nml_path, stamp.captured(1), stamp.captured(2), stamp.captured(3));
}

Command read_check(const QCommandLineParser& parser)
{
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1) {
        refuse(u"unexpected argument "_s + quoted(positional[1]));
    }
    if (positional.isEmpty()) {
        return CheckCommand{
            {names::AiServiceId::claude, names::AiServiceId::gemini, names::AiServiceId::openai}};
    }
    const std::optional<names::AiServiceId> service =
        names::ai_service_for_method(positional.first());
    if (!service) {
        refuse(u"check wants one of "_s + AI_METHOD_IDS.join(u", "_s) + u", not "_s +
               quoted(positional.first()));
    }
    return CheckCommand{{*service}};
}

Command read_command(const QString& command, const QCommandLineParser& parser)
{
    if (command == CHECK) {
        return read_check(parser);
    }
    const QString nml_path = history_argument(parser);
    if (command == CLEANUP) {
        return CleanupCommand{nml_path, parser.isSet(YES)};
    }
    const QString method_id = method(parser);
    const QString custom_txt = parser.isSet(LIST) ? file_argument(parser, LIST) : QString();
    if (command == PREVIEW) {
        return PreviewCommand{{.nml_path = nml_path,
                               .method = method_id,
                               .custom_txt = custom_txt,
                               .n_tracks = track_count(parser),
                               .post_cross = parser.isSet(CROSS),
                               .post_scramble = parser.isSet(SCRAMBLE),
                               .model = model(parser, method_id)}};
    }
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
         .model = model(parser, method_id)},
        parser.isSet(NAMES) ? std::optional(file_argument(parser, NAMES)) : std::nullopt};
}

Reply usage_reply(const QString& where, const QString& what)
{
    return {u"%1: %2 (see '%3 --help')"_s.arg(where, what, where), usage_error};
}

}  // namespace

Command parse_command_line(const QStringList& arguments)
{
    const QString first = arguments.value(1);
    if (arguments.size() < 2 || first == u"-h"_s || first == u"--help"_s) {
        return Reply{top_help()};
    }
    if (first == u"-v"_s || first == u"--version"_s) {
        return Reply{u"%1 %2\n"_s.arg(PROGRAM, QStringLiteral(KESTRINE_MOCKUP_VERSION))};
    }
    if (first.startsWith(u'-')) {
        return usage_reply(PROGRAM, u"unknown option "_s + quoted(first));
    }
    if (first != GENERATE && first != PREVIEW && first != CLEANUP && first != CHECK) {
        return usage_reply(PROGRAM, u"unknown command "_s + quoted(first));
    }

    const CommandSyntax syntax = syntax_of(first);
    QCommandLineParser parser;
    // "-tracks 5" means "--tracks 5", as Qt programs take it, rather than "-t -r -a …".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(syntax.description);
    parser.addOptions(syntax.options);
    if (first == CHECK) {
        parser.addPositionalArgument(u"SERVICE"_s,
                                     u"claude, gemini or openai; all three when "
                                     u"none is named."_s,
                                     u"[SERVICE]"_s);
    } else {
        parser.addPositionalArgument(u"HISTORY.nml"_s, u"The history playlist."_s);
    }
    const QString where = PROGRAM + u' ' + first;
    if (!parser.parse(QStringList{arguments.first()} + arguments.mid(2))) {
        return usage_reply(where, parse_error(parser));
    }
    if (parser.isSet(HELP)) {
        return Reply{help_text(parser, first)};
    }
    try {
        return read_command(first, parser);
    } catch (const UsageError& error) {
        return usage_reply(where, error.what);
    }
}

bool wants_command_line(int argc, const char* const argv[])
{
    return argc > 1 && !QByteArrayView(argv[1]).startsWith("-psn_");
}

}  // namespace km::cli
