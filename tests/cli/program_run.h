#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace km::test {

/// The program under test as built, or another one (an installed copy).
QString built_program();

/// The environment the program runs in: the tests' own (HOME and the volume root in
/// temporary folders, no API keys) without any display, so that a command that needed one
/// would fail.
QProcessEnvironment program_environment();

/// Prepares a process of `program` in program_environment().
void set_up_program(QProcess& process, const QString& program, const QStringList& arguments);

/// What a finished run of the program left.
struct ProgramRun {
    int status = -1;  ///< its exit status, -1 when a signal ended it
    int signal = 0;   ///< the signal that ended it, 0 when it exited
    QString out;
    QString err;

    QStringList out_lines() const;
    QStringList err_lines() const;
};

/// Runs the program with `arguments`, `input` on its standard input (then closed), and waits
/// at most 30 seconds for it to end.
ProgramRun run_program(const QStringList& arguments, const QByteArray& input = {},
                       const QString& program = built_program());

/// How a started process ended, with what it wrote, waiting at most `timeout_ms` for it.
ProgramRun ended(QProcess& process, int timeout_ms = 30000);

}  // namespace km::test
