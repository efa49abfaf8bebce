/*
 * Pins down what a list of arguments is parsed into: the structure of one command with its values,
 * or a Reply with a text and an exit status when help, the version or a usage error is the whole
 * answer. The tests pass their arguments through parse and then take the resulting variant apart.
 * Where std::get meets another alternative than the one expected it throws, and the test fails.
 * The tables run many argument lists through the same checks, with a trace that shows which list
 * failed.
 */
#include "cli/command_line.h"

#include "support/qt_printers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using testing::HasSubstr;

namespace km::cli {
namespace {

const QString PROGRAM = u"/opt/bin/kestrine-mockup"_s;
// The stamp in this name matters: the expected fake_prefix values take their date and time from it
// unless --date is given.
const QString HISTORY = u"Sets/history_2024y05m17d_23h41m07s.nml"_s;

// Puts the program's path in front, as the system does, so that the tests list only what a user
// would type. An empty list stands for a call without arguments.
Command parse(const QStringList& arguments)
{
    return parse_command_line(QStringList{PROGRAM} + arguments);
}

// Gives the job values of a generate command. If the parser answered with a Reply instead, its
// text is recorded as the failure and default values are returned, so the test goes on and its
// comparisons may fail as well.
jobs::GenerateArgs generate_args(const QStringList& arguments)
{
    const Command command = parse(arguments);
    if (const auto* reply = std::get_if<Reply>(&command)) {
        ADD_FAILURE() << reply->text.toStdString();
        return {};
    }
    return std::get<GenerateCommand>(command).args;
}

TEST(CommandLine, generate_takes_the_window_defaults)
{
    const jobs::GenerateArgs args = generate_args({u"generate"_s, HISTORY});
    EXPECT_EQ(args.nml_path, HISTORY);
    EXPECT_EQ(args.n_tracks, 35);
    EXPECT_EQ(args.method, QString()) << "left to the keys that are set";
    EXPECT_EQ(args.custom_txt, QString());
    EXPECT_FALSE(args.post_cross);
    EXPECT_FALSE(args.post_scramble);
    // The prefix is the file name without its folder and its .nml ending.
    EXPECT_EQ(args.fake_prefix, u"history_2024y05m17d_23h41m07s"_s);
    EXPECT_EQ(args.start_nudge_secs, 0);
    EXPECT_EQ(args.end_nudge_secs, 0);
    // nullopt says that no names were given, which is not the same as an empty list of names.
    EXPECT_EQ(args.editor_names, std::nullopt);
    EXPECT_FALSE(args.links_in_one_folder) << "links stay beside the audio";
}

TEST(CommandLine, generate_options_become_the_job_values)
{
    // The history stands among the options, and values come both after an equals sign and as the
    // next argument. "-3" and "-" begin like options but have to be taken as the values of
    // --start-nudge and --names.
    const Command command = parse({u"generate"_s, u"--cross"_s, HISTORY, u"--tracks=12"_s,
                                   u"--list"_s, u"my list.txt"_s, u"--scramble"_s, u"--date"_s,
                                   u"2025-01-09"_s, u"--start-nudge"_s, u"-3"_s, u"--end-nudge"_s,
                                   u"+2"_s, u"--names"_s, u"-"_s, u"--links-in-one-folder"_s});
    ASSERT_TRUE(std::holds_alternative<GenerateCommand>(command));
    // The binding must name every member in the order of its declaration, so a member added to
    // GenerateCommand stops this line from compiling until the test takes account of it.
    const auto& [args, names_file, quiet, seed, json, histories] =
        std::get<GenerateCommand>(command);
    EXPECT_EQ(args.n_tracks, 12);
    EXPECT_EQ(args.method, u"txt_custom"_s) << "a list alone chooses its method";
    EXPECT_EQ(args.custom_txt, u"my list.txt"_s);
    EXPECT_TRUE(args.post_cross);
    EXPECT_TRUE(args.post_scramble);
    // --date replaces the day and keeps the time: the name's 2024y05m17d_23h41m07s with 2025-01-09
    // gives 2025y01m09d_23h41m07s.
    EXPECT_EQ(args.fake_prefix, u"history_2025y01m09d_23h41m07s"_s);
    // Nudges are typed in minutes and kept in seconds: -3 becomes -180 and +2 becomes 120.
    EXPECT_EQ(args.start_nudge_secs, -180);
    EXPECT_EQ(args.end_nudge_secs, 120);
    // The dash is handed on as typed; the parser does not read any names itself.
    EXPECT_EQ(names_file, u"-"_s);
    EXPECT_TRUE(args.links_in_one_folder);
    EXPECT_FALSE(quiet);
    EXPECT_FALSE(seed.has_value());
    EXPECT_FALSE(json);
    EXPECT_FALSE(args.dry_run);
    EXPECT_EQ(histories, QStringList{HISTORY});
}

TEST(CommandLine, generate_and_cleanup_take_several_histories_in_their_order)
{
    const QString other = u"Sets/history_2024y05m18d_01h00m00s.nml"_s;
    const auto generate = std::get<GenerateCommand>(
        parse({u"generate"_s, HISTORY, other, u"-t"_s, u"30"_s, u"--seed"_s, u"7"_s}));
    EXPECT_EQ(generate.histories, (QStringList{HISTORY, other}));
    // The path inside args is the first history, while the histories member holds them all, the
    // first included.
    EXPECT_EQ(generate.args.nml_path, HISTORY);
    EXPECT_EQ(generate.args.n_tracks, 30) << "the options hold for each";
    EXPECT_EQ(fake_prefix_from_name(other), u"history_2024y05m18d_01h00m00s"_s)
        << "each takes the date of its own name";
    const auto cleanup =
        std::get<CleanupCommand>(parse({u"cleanup"_s, other, u"Sets"_s, u"--yes"_s}));
    // Cleanup accepts a target without the .nml ending, which generate refuses, and nml_path is
    // again the first target.
    EXPECT_EQ(cleanup.targets, (QStringList{other, u"Sets"_s}));
    EXPECT_EQ(cleanup.nml_path, other);
}

TEST(CommandLine, json_and_dry_run_reach_the_commands_that_take_them)
{
    const auto generate =
        std::get<GenerateCommand>(parse({u"generate"_s, HISTORY, u"--dry-run"_s, u"--json"_s}));
    EXPECT_TRUE(generate.json);
    EXPECT_TRUE(generate.args.dry_run);
    // The parsed command is a temporary that lasts to the end of the statement. Reading a flag
    // from it is fine, but a reference kept from it would dangle.
    EXPECT_TRUE(std::get<PreviewCommand>(parse({u"preview"_s, HISTORY, u"--json"_s})).json);
    EXPECT_TRUE(std::get<CleanupCommand>(parse({u"cleanup"_s, HISTORY, u"--json"_s})).json);
    EXPECT_TRUE(std::get<VerifyCommand>(parse({u"verify"_s, HISTORY, u"--json"_s})).json);
    EXPECT_TRUE(std::get<CheckCommand>(parse({u"check"_s, u"--json"_s})).json);
    // A preview writes nothing: it has no dry run to ask for.
    EXPECT_EQ(std::get<Reply>(parse({u"preview"_s, HISTORY, u"--dry-run"_s})).status, usage_error);
}

TEST(CommandLine, short_options_and_quiet_before_or_after_the_command)
{
    const Command command = parse({u"-q"_s, u"generate"_s, HISTORY, u"-t"_s, u"12"_s, u"-m"_s,
                                   u"word_scramble"_s, u"-n"_s, u"-"_s});
    ASSERT_TRUE(std::holds_alternative<GenerateCommand>(command));
    // This refers into the variant above, which is why that one has a name and is not a temporary.
    const GenerateCommand& generate = std::get<GenerateCommand>(command);
    EXPECT_EQ(generate.args.n_tracks, 12);
    EXPECT_EQ(generate.args.method, u"word_scramble"_s);
    EXPECT_EQ(generate.names_file, u"-"_s);
    EXPECT_TRUE(generate.quiet);

    // Two short options share one dash here, and both must be set.
    const Command cleanup = parse({u"cleanup"_s, HISTORY, u"-yq"_s});
    ASSERT_TRUE(std::holds_alternative<CleanupCommand>(cleanup));
    EXPECT_TRUE(std::get<CleanupCommand>(cleanup).yes);
    EXPECT_TRUE(std::get<CleanupCommand>(cleanup).quiet);
    // A short option may also have its value attached, so -t40 is the same as -t 40.
    EXPECT_EQ(std::get<PreviewCommand>(parse({u"preview"_s, HISTORY, u"-t40"_s})).args.n_tracks,
              40);
    EXPECT_FALSE(std::get<PreviewCommand>(parse({u"preview"_s, HISTORY})).quiet);
}

TEST(CommandLine, help_and_the_version_answer_wherever_they_are_asked)
{
    // No arguments at all count as a request for help and succeed. A request for help or the
    // version also wins over the rest of the line: "cleanup -v" lacks its history and the generate
    // line is complete, yet both answer with the version.
    const struct {
        QStringList arguments;
        const char* starts;
    } cases[] = {
        {{}, "Usage: kestrine-mockup [COMMAND"},
        {{u"help"_s}, "Usage: kestrine-mockup [COMMAND"},
        {{u"-q"_s, u"--help"_s}, "Usage: kestrine-mockup [COMMAND"},
        {{u"help"_s, u"cleanup"_s}, "Usage: kestrine-mockup cleanup HISTORY.nml... [options]\n"},
        {{u"preview"_s, u"-h"_s}, "Usage: kestrine-mockup preview HISTORY.nml [options]\n"},
        {{u"--version"_s}, "kestrine-mockup "},
        {{u"generate"_s, HISTORY, u"--tracks"_s, u"3"_s, u"--version"_s}, "kestrine-mockup "},
        {{u"cleanup"_s, u"-v"_s}, "kestrine-mockup "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Command command = parse(c.arguments);
        ASSERT_TRUE(std::holds_alternative<Reply>(command));
        EXPECT_EQ(std::get<Reply>(command).status, success);
        // Only the start is compared, so a new version number or a reworded help text does not
        // break the test.
        EXPECT_TRUE(std::get<Reply>(command).text.startsWith(QString::fromUtf8(c.starts)))
            << std::get<Reply>(command).text.toStdString();
    }
}

TEST(CommandLine, the_date_of_a_name_without_a_stamp)
{
    // Without a stamp in the name or a --date there is nothing to build a prefix from. With --date
    // alone the time is filled in as midnight.
    EXPECT_EQ(generate_args({u"generate"_s, u"set.nml"_s}).fake_prefix, std::nullopt);
    EXPECT_EQ(
        generate_args({u"generate"_s, u"set.nml"_s, u"--date"_s, u"2025-12-31"_s}).fake_prefix,
        u"history_2025y12m31d_00h00m00s"_s);
}

TEST(CommandLine, preview_and_cleanup)
{
    const Command preview =
        parse({u"preview"_s, HISTORY, u"--method"_s, u"word_scramble"_s, u"--tracks"_s, u"8"_s});
    ASSERT_TRUE(std::holds_alternative<PreviewCommand>(preview));
    const jobs::PreviewArgs& args = std::get<PreviewCommand>(preview).args;
    EXPECT_EQ(args.method, u"word_scramble"_s);
    EXPECT_EQ(args.n_tracks, 8);

    const Command cleanup = parse({u"cleanup"_s, HISTORY, u"--yes"_s});
    ASSERT_TRUE(std::holds_alternative<CleanupCommand>(cleanup));
    EXPECT_TRUE(std::get<CleanupCommand>(cleanup).yes);
    // Without --yes the flag has to stay false, so that consent is never assumed.
    EXPECT_FALSE(std::get<CleanupCommand>(parse({u"cleanup"_s, HISTORY})).yes);
}

TEST(CommandLine, a_model_for_the_ai_methods_and_the_check_of_a_service)
{
    // The model name is kept as typed and an absent one is left empty. The colon in "qwen3:8b"
    // must survive the form with an equals sign.
    EXPECT_EQ(generate_args({u"generate"_s, HISTORY, u"--model"_s, u"claude-x-1"_s}).model,
              u"claude-x-1"_s);
    EXPECT_EQ(generate_args({u"generate"_s, HISTORY}).model, QString());
    const Command preview =
        parse({u"preview"_s, HISTORY, u"--method"_s, u"openai"_s, u"--model=qwen3:8b"_s});
    ASSERT_TRUE(std::holds_alternative<PreviewCommand>(preview));
    EXPECT_EQ(std::get<PreviewCommand>(preview).args.method, u"openai"_s);
    EXPECT_EQ(std::get<PreviewCommand>(preview).args.model, u"qwen3:8b"_s);

    // A check without a service means all of them. The lists are compared in order, so the order
    // of the services is fixed here too.
    const struct {
        QStringList arguments;
        QList<names::AiServiceId> services;
    } checks[] = {
        {{u"check"_s},
         {names::AiServiceId::claude, names::AiServiceId::gemini, names::AiServiceId::openai}},
        {{u"check"_s, u"gemini"_s}, {names::AiServiceId::gemini}},
        {{u"check"_s, u"openai"_s}, {names::AiServiceId::openai}},
    };
    for (const auto& c : checks) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Command command = parse(c.arguments);
        ASSERT_TRUE(std::holds_alternative<CheckCommand>(command));
        EXPECT_EQ(std::get<CheckCommand>(command).services, c.services);
    }
}

TEST(CommandLine, usage_errors_are_one_line_naming_the_argument)
{
    // named is the piece the message must contain. Where it has quotes, the message must quote
    // exactly that: for --cross=yes it is '--cross', without the value. Where it has none, the
    // piece may stand anywhere in the text.
    const struct {
        QStringList arguments;
        const char* named;
    } cases[] = {
        {{u"--verbose"_s}, "'--verbose'"},
        {{u"mockup"_s, HISTORY}, "'mockup'"},
        {{u"generate"_s}, "HISTORY.nml"},
        {{u"generate"_s, HISTORY, u"other.txt"_s}, "'other.txt'"},
        {{u"preview"_s, HISTORY, u"other.nml"_s}, "'other.nml'"},
        {{u"verify"_s, HISTORY, u"other.nml"_s}, "'other.nml'"},
        // What holds for one history only is refused for several.
        {{u"generate"_s, HISTORY, u"other.nml"_s, u"--names"_s, u"n.txt"_s}, "--names"},
        {{u"generate"_s, HISTORY, u"other.nml"_s, u"--date"_s, u"2025-01-09"_s}, "--date"},
        {{u"cleanup"_s, HISTORY, u"other.nml"_s, u"--all"_s}, "--all"},
        {{u"generate"_s, u"notes.txt"_s}, "'notes.txt'"},
        {{u"generate"_s, HISTORY, u"-x"_s}, "'-x'"},
        {{u"generate"_s, HISTORY, u"--tracks"_s}, "'--tracks'"},
        {{u"generate"_s, HISTORY, u"--cross=yes"_s}, "'--cross'"},
        {{u"generate"_s, HISTORY, u"--tracks"_s, u"0"_s}, "'0'"},
        {{u"generate"_s, HISTORY, u"--tracks"_s, u"10000"_s}, "'10000'"},
        {{u"generate"_s, HISTORY, u"--method"_s, u"Claude"_s}, "'Claude'"},
        {{u"generate"_s, HISTORY, u"--method"_s, u"txt_custom"_s}, "--list"},
        {{u"generate"_s, HISTORY, u"--method"_s, u"auto"_s, u"--list"_s, u"l.txt"_s}, "--list"},
        {{u"generate"_s, HISTORY, u"--list"_s, u""_s}, "--list"},
        {{u"generate"_s, HISTORY, u"--names"_s, u""_s}, "--names"},
        {{u"generate"_s, HISTORY, u"--date"_s, u"2025-02-30"_s}, "'2025-02-30'"},
        {{u"generate"_s, HISTORY, u"--date"_s, u"9.1.2025"_s}, "'9.1.2025'"},
        {{u"generate"_s, HISTORY, u"--start-nudge"_s, u"1.5"_s}, "'1.5'"},
        {{u"generate"_s, HISTORY, u"--end-nudge"_s, u"99999999999"_s}, "--end-nudge"},
        {{u"preview"_s, HISTORY, u"--names"_s, u"n.txt"_s}, "'--names'"},
        {{u"cleanup"_s, HISTORY, u"--tracks"_s, u"3"_s}, "'--tracks'"},
        {{u"generate"_s, HISTORY, u"--method"_s, u"auto"_s, u"--model"_s, u"m"_s}, "'auto'"},
        {{u"preview"_s, HISTORY, u"--model"_s, u" "_s}, "--model"},
        {{u"cleanup"_s, HISTORY, u"--model"_s, u"m"_s}, "'--model'"},
        {{u"check"_s, u"chatgpt"_s}, "'chatgpt'"},
        {{u"check"_s, u"claude"_s, u"gemini"_s}, "'gemini'"},
        {{u"generate"_s, HISTORY, u"-t"_s, u"x"_s}, "'x'"},
        {{u"generate"_s, HISTORY, u"--date"_s, u"2025-13-01"_s}, "'2025-13-01'"},
        {{u"help"_s, u"mockup"_s}, "'mockup'"},
        {{u"-q"_s, u"--verbose"_s}, "'--verbose'"},
    };
    // Several entries mark where a rule ends: 0 and 10000 tracks are both refused, 2025-02-30 has
    // the right form but is no day, and 99999999999 is a whole number refused for its size. A list
    // goes with its method in both directions: txt_custom needs --list, and auto does not accept
    // it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Command command = parse(c.arguments);
        ASSERT_TRUE(std::holds_alternative<Reply>(command));
        const Reply& reply = std::get<Reply>(command);
        // The parser reports a mistake through the status and text of the Reply, not by an
        // exception, so the caller has one path for every answer.
        EXPECT_EQ(reply.status, usage_error);
        EXPECT_THAT(reply.text.toStdString(), HasSubstr(c.named));
        EXPECT_FALSE(reply.text.contains(u'\n')) << reply.text.toStdString();
    }
}

TEST(CommandLine, help_names_each_command_as_installed)
{
    const struct {
        QString command;
        const char* option;
    } cases[] = {
        {u"generate"_s, "-t, --tracks N"},
        {u"preview"_s, "--scramble"},
        {u"cleanup"_s, "--yes"},
        {u"check"_s, "SERVICE is one of claude,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        const Command command = parse({c.command, u"--help"_s});
        ASSERT_TRUE(std::holds_alternative<Reply>(command));
        const Reply& reply = std::get<Reply>(command);
        EXPECT_EQ(reply.status, success);
        // The usage line shows how many operands a command takes: brackets for the optional
        // service of check, a single history for preview, and dots for the commands that accept
        // several.
        const QString operand = c.command == u"check"_s     ? u" [SERVICE] [options]\n"_s
                                : c.command == u"preview"_s ? u" HISTORY.nml [options]\n"_s
                                                            : u" HISTORY.nml... [options]\n"_s;
        EXPECT_TRUE(reply.text.startsWith(u"Usage: kestrine-mockup "_s + c.command + operand))
            << reply.text.toStdString();
        EXPECT_THAT(reply.text.toStdString(), HasSubstr(c.option));
    }
}

TEST(CommandLine, any_argument_but_a_finder_serial_number_means_a_command)
{
    // The first entry is the program's own name, so a count of 1 means there are no arguments. The
    // macOS Finder could add a -psn_ argument of its own when it opened a program, which must not
    // be taken for something a user typed.
    const char* none[] = {"kestrine mockup"};
    const char* finder[] = {"kestrine mockup", "-psn_0_1234567"};
    const char* command[] = {"kestrine-mockup", "--version"};
    EXPECT_FALSE(wants_command_line(1, none));
    EXPECT_FALSE(wants_command_line(2, finder));
    EXPECT_TRUE(wants_command_line(2, command));
}

}  // namespace
}  // namespace km::cli
