/*
 * Shows, stores or removes the program's settings from the command line. A listing goes through
 * the setting names and prints each with where its value comes from, a key as its length only.
 * Storing and removing share one path: a new value comes from the command or from standard input,
 * is cleaned and must not be empty, while a removal saves an empty value. The settings file is
 * checked for problems before either.
 */
#include "cli/config_command.h"

#include "base/error.h"
#include "base/safe_text.h"
#include "services/ai_settings.h"
#include "services/api_key_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace km::cli {

namespace {

// A setting as it may be shown: a key never, only whether it is there and where from.
QString shown_value(const QString& name)
{
    const QString variable = names::setting_variable(name);
    // A variable that is set but empty counts as not set here.
    const bool from_environment = !qEnvironmentVariableIsEmpty(variable.toUtf8().constData());
    const QString value = names::get_setting(variable, name);
    if (value.isEmpty()) {
        return QCoreApplication::translate("km::cli", "not set");
    }
    const QString where = from_environment
                              ? QCoreApplication::translate("km::cli", "from %1").arg(variable)
                              : QCoreApplication::translate("km::cli", "in the file");
    // This must come before the plain return below, which prints the value itself. A 40-character
    // key in the file reads "set (40 characters, in the file)".
    if (names::is_key_name(name)) {
        return QCoreApplication::translate("km::cli", "set (%1 characters, %2)")
            .arg(value.size())
            .arg(where);
    }
    return value + (from_environment
                        ? u' ' + QCoreApplication::translate("km::cli", "(from %1)").arg(variable)
                        : QString());
}

// One line of standard input: a key typed or piped in, never echoed back.
QString read_key_line()
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        throw Error(QCoreApplication::translate("km::cli", "standard input cannot be read."));
    }
    QTextStream stream(&input);
    // Reads up to the first line end, at most 65536 characters; input that ends at once gives an
    // empty string, which run_config refuses.
    return stream.readLine(64 * 1024).trimmed();
}

}  // namespace

Ending run_config(const ConfigCommand& command, const Terminal& terminal)
{
    const auto fail = [&terminal](const QString& text) {
        terminal.err({u"kestrine-mockup: "_s + text, LogTag::warn});
        return Ending{failure};
    };
    // A listing still runs after the warning, but set and unset stop here, before anything is
    // saved.
    if (const std::optional<QString> problem = names::settings_file_problem()) {
        if (command.action != ConfigCommand::Action::show) {
            return fail(*problem);
        }
        terminal.err({u"⚠  "_s + *problem, LogTag::warn});
    }
    switch (command.action) {
        case ConfigCommand::Action::show:
            terminal.out({QCoreApplication::translate("km::cli", "settings: ") +
                              names::shown_settings_file(),
                          LogTag::path});
            for (const QString& name : names::setting_names()) {
                // Both places are filled in one call, so a value that itself contains "%1" is
                // shown as it is.
                terminal.out({u"  %1: %2"_s.arg(name, shown_value(name))});
            }
            return {success};
        case ConfigCommand::Action::unset:
        case ConfigCommand::Action::set:
            break;
    }
    // Stays empty for unset, and saving an empty value is what removes the setting.
    QString value;
    if (command.action == ConfigCommand::Action::set) {
        try {
            value = command.value ? *command.value : read_key_line();
        } catch (const std::exception& error) {
            return fail(error_text(error));
        }
        // Cleaned before the check, so that a value with nothing left is refused instead of being
        // saved as a removal.
        value = safe_name_text(value);
        if (value.isEmpty()) {
            return fail(QCoreApplication::translate("km::cli",
                                                    "nothing to store for %1: give a value (a key "
                                                    "on standard input), or use config unset.")
                            .arg(command.name));
        }
    }
    try {
        names::save_setting(command.name, value);
    } catch (const std::exception& error) {
        return fail(error_text(error));
    }
    terminal.log({command.action == ConfigCommand::Action::set
                      ? QCoreApplication::translate("km::cli", "✓ %1 stored in %2")
                            .arg(command.name, names::shown_settings_file())
                      : QCoreApplication::translate("km::cli", "✓ %1 removed from %2")
                            .arg(command.name, names::shown_settings_file()),
                  LogTag::ok},
                 Stream::out);
    return {success};
}

}  // namespace km::cli
