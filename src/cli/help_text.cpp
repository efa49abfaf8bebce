#include "cli/help_text.h"

#include <QCoreApplication>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace km::cli {

namespace {

// The help's layout: terms from column 2, their texts from column 24, lines of at most 79.
constexpr qsizetype TERM_INDENT = 2;
constexpr qsizetype TEXT_COLUMN = 24;
constexpr qsizetype WIDTH = 79;

// `text` broken into lines of at most `width` characters at blanks, each line after the
// first indented by `indent` blanks; a word longer than a line stands alone.
QString wrapped(const QString& text, qsizetype indent, qsizetype width)
{
    QString result;
    qsizetype column = indent;
    bool first = true;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (!first && column + 1 + word.size() > width) {
            result += u'\n' + QString(indent, u' ');
            column = indent;
        } else if (!first) {
            result += u' ';
            ++column;
        }
        result += word;
        column += word.size();
        first = false;
    }
    return result;
}

// A term and its text, as the help lists them: the text beside the term, or below it when
// the term is too long.
QString entry(const QString& term, const QString& text)
{
    QString line = QString(TERM_INDENT, u' ') + term;
    if (line.size() + 2 > TEXT_COLUMN) {
        line += u'\n' + QString(TEXT_COLUMN, u' ');
    } else {
        line += QString(TEXT_COLUMN - line.size(), u' ');
    }
    return line + wrapped(text, TEXT_COLUMN, WIDTH) + u'\n';
}

QString option_term(const OptionSyntax& option)
{
    QString term = option.short_name.isNull() ? u"    "_s : u"-%1, "_s.arg(option.short_name);
    term += u"--"_s + option.name;
    if (!option.value_name.isEmpty()) {
        term += u' ' + option.value_name;
    }
    return term;
}

QString options_section(const QStringList& names)
{
    QString text = QCoreApplication::translate("km::cli", "\nOptions:\n");
    for (const QString& name : names) {
        const OptionSyntax& option = option_syntax(name);
        text += entry(option_term(option), option_help(name));
    }
    return text;
}

}  // namespace

QString program_help()
{
    QString text = QCoreApplication::translate(
                       "km::cli",
                       "Usage: %1 [COMMAND HISTORY.nml [options]]\n"
                       "Mockup copies of Traktor history playlists with invented track names.\n"
                       "With no command, opens the window.\n"
                       "\n"
                       "Commands:\n")
                       .arg(PROGRAM_NAME);
    for (const CommandSyntax& command : command_syntaxes()) {
        text += entry(command.name + u' ' + command.operand, command.summary);
    }
    text += options_section(common_options());
    text += QCoreApplication::translate("km::cli", "\nEnvironment:\n");
    for (const EnvironmentSyntax& variable : environment_syntaxes()) {
        text += entry(variable.name, variable.help);
    }
    text += QCoreApplication::translate("km::cli", "\nExit status:\n");
    for (const ExitSyntax& status : exit_syntaxes()) {
        text += entry(status.status, status.help);
    }
    return text + QCoreApplication::translate(
                      "km::cli", "\n'%1 help COMMAND' shows the options of a command.\n")
                      .arg(PROGRAM_NAME);
}

QString command_help(const CommandSyntax& command)
{
    return QCoreApplication::translate("km::cli", "Usage: %1 %2 %3 [options]\n")
               .arg(PROGRAM_NAME, command.name, command.operand) +
           wrapped(command.description, 0, WIDTH) + u'\n' +
           options_section(command.options + common_options());
}

QString version_line()
{
    return u"%1 %2\n"_s.arg(PROGRAM_NAME, QStringLiteral(KESTRINE_MOCKUP_VERSION));
}

}  // namespace km::cli
