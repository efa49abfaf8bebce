#include "cli/command_main.h"

#include "cli/check_command.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/config_command.h"
#include "cli/verify_command.h"

#include "base/translations.h"

#include <QCoreApplication>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace km::cli {

namespace {

template <class... Ts>
struct overloaded : Ts... {
    using Ts::operator()...;
};
// Clang before 17, Apple's included, deduces no aggregate's arguments without it.
template <class... Ts>
overloaded(Ts...) -> overloaded<Ts...>;

// Ends the process by `signal` with its default action, as if the signal had never been
// caught; the shell then reports 128 + its number (130 for Ctrl+C) and stops its loop.
[[noreturn]] void end_by(int signal)
{
    std::fflush(nullptr);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);  // only when the signal was blocked from outside
}

}  // namespace

int run_command_line(int argc, char* argv[])
{
    // A reader that goes away (`| head`) must not end the process between a job's links and
    // its mockup; output to it is dropped instead.
    std::signal(SIGPIPE, SIG_IGN);
    const QCoreApplication app(argc, argv);
    use_language();
    const Command command = parse_command_line(QCoreApplication::arguments());
    const Terminal terminal(std::visit(overloaded{[](const Reply&) { return false; },
                                                  [](const auto& c) { return c.quiet; }},
                                       command),
                            std::visit(
                                [](const auto& c) {
                                    if constexpr (requires { c.json; }) {
                                        return c.json;
                                    }
                                    return false;
                                },
                                command));
    Ending ending = std::visit(
        overloaded{
            [&](const GenerateCommand& c) { return run_generate(c, terminal); },
            [&](const PreviewCommand& c) { return run_preview(c, terminal); },
            [&](const CleanupCommand& c) { return run_cleanup(c, terminal); },
            [&](const CheckCommand& c) { return run_check(c, terminal); },
            [&](const VerifyCommand& c) { return run_verify(c, terminal); },
            [&](const ConfigCommand& c) { return run_config(c, terminal); },
            [&](const Reply& reply) {
                const LogLine line{reply.text.endsWith(u'\n') ? reply.text.chopped(1) : reply.text};
                reply.status == success ? terminal.out(line) : terminal.err(line);
                return Ending{reply.status};
            },
        },
        command);
    terminal.end_progress();
    terminal.json_result(ending.status);
    if (const int error = terminal.out_error(); error != 0) {
        // A reader that went away (`| head`) needs no word; anything else lost the output.
        if (error != EPIPE) {
            terminal.err({QCoreApplication::translate("km::cli",
                                                      "kestrine-mockup: standard output could not "
                                                      "be written (%1)")
                              .arg(QString::fromLocal8Bit(std::strerror(error))),
                          LogTag::warn});
        }
        if (ending.status == success) {
            ending.status = failure;
        }
    }
    if (ending.signal != 0) {
        end_by(ending.signal);
    }
    return ending.status;
}

}  // namespace km::cli
