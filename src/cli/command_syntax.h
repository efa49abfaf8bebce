#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace km::cli {

// The terminal's commands and options as one table, read by the parser, the help texts, and
// at build time by the man page and the shell completions, so that all of them say the same.

/// The program's name as it is installed and typed.
inline const QString PROGRAM_NAME = QStringLiteral("kestrine-mockup");

/// What an option's value or a command's operand is, so that a completion can offer it.
enum class ValueKind {
    none,     ///< a flag, or nothing to offer
    text,     ///< free text: a number, a model id, a date
    file,     ///< any file
    history,  ///< a history playlist, *.nml
    method,   ///< a fake-name method id
    service,  ///< an AI service's method id
    command,  ///< a command's name
};

/// One option.
struct OptionSyntax {
    QString name;        ///< the long name without dashes: "tracks"
    QChar short_name;    ///< 't', or a null QChar
    QString value_name;  ///< "N"; empty for a flag
    ValueKind value = ValueKind::none;
    QString help;  ///< what it does, in a sentence or two
};

/// One command.
struct CommandSyntax {
    QString name;     ///< "generate"
    QString operand;  ///< "HISTORY.nml", or "[SERVICE]" where it may be left out
    ValueKind operand_kind = ValueKind::none;
    QString summary;      ///< one line for the list of commands
    QString description;  ///< a paragraph for its own help and the man page
    QStringList options;  ///< the names of its own options, in order
};

/// Every option, in the order the help lists them. Any thread.
const QList<OptionSyntax>& option_syntaxes();

/// The option of this long name; it must exist. Any thread.
const OptionSyntax& option_syntax(const QString& name);

/// The help of the option of this long name in the language in use; it must exist. Any thread.
QString option_help(const QString& name);

/// The options every command takes besides its own, and that may also come before the
/// command: help, version and quiet. Any thread.
QStringList common_options();

/// Every command, in the order the help lists them. Any thread.
const QList<CommandSyntax>& command_syntaxes();

/// The command of this name; nothing when there is none. Any thread.
const CommandSyntax* command_syntax(const QString& name);

/// An environment variable the program reads, and what for.
struct EnvironmentSyntax {
    QString name;
    QString help;
};

/// Every environment variable the program reads, in the order the help lists them. Any
/// thread.
QList<EnvironmentSyntax> environment_syntaxes();

/// An exit status, and what it means.
struct ExitSyntax {
    QString status;  ///< "0", "128+N"
    QString help;
};

/// The exit statuses of the commands. Any thread.
QList<ExitSyntax> exit_syntaxes();

}  // namespace km::cli
