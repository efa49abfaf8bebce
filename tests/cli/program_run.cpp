#include "program_run.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km::test {

namespace {

QStringList lines_of(const QString& text)
{
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

}  // namespace

QString built_program()
{
    return QString::fromUtf8(KM_PROGRAM);
}

QProcessEnvironment program_environment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s,
                                u"NO_COLOR"_s, u"ANTHROPIC_API_KEY"_s, u"GEMINI_API_KEY"_s}) {
        environment.remove(name);
    }
    return environment;
}

void set_up_program(QProcess& process, const QString& program, const QStringList& arguments)
{
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(program_environment());
}

QStringList ProgramRun::out_lines() const
{
    return lines_of(out);
}

QStringList ProgramRun::err_lines() const
{
    return lines_of(err);
}

ProgramRun run_program(const QStringList& arguments, const QByteArray& input,
                       const QString& program)
{
    QProcess process;
    set_up_program(process, program, arguments);
    process.start();
    if (!process.waitForStarted()) {
        ADD_FAILURE() << "cannot start " << program.toStdString();
        return {};
    }
    process.write(input);
    process.closeWriteChannel();
    return ended(process);
}

ProgramRun ended(QProcess& process, int timeout_ms)
{
    if (!process.waitForFinished(timeout_ms)) {
        ADD_FAILURE() << "the program did not end";
        process.kill();
        process.waitForFinished();
    }
    ProgramRun run;
    if (process.exitStatus() == QProcess::NormalExit) {
        run.status = process.exitCode();
    } else {
        run.signal = process.exitCode();  // Qt gives the signal's number here
    }
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

}  // namespace km::test
