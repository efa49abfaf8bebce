// One generate job in a process of its own, as the window or the terminal runs it, so that
// its time and its peak memory can be measured whole. Method "auto" (no network), every
// track of the history, a new date in the name.
//
// Usage: generate_once HISTORY.nml TRACKS

#include "jobs/generate_job.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char* argv[])
{
    const QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: generate_once HISTORY.nml TRACKS\n");
        return 2;
    }
    const km::jobs::GenerateArgs args{.nml_path = arguments[1], .method = u"auto"_s,
                                      .n_tracks = arguments[2].toInt(),
                                      .fake_prefix = u"history_2024y06m01d_01h02m03s"_s};
    km::LogQueue log_q;
    km::DoneQueue done_q;
    km::jobs::do_generate(args, log_q, done_q);
    const bool made = std::holds_alternative<QString>(*done_q.try_get());
    if (!made) {
        while (const std::optional<km::LogLine> line = log_q.try_get()) {
            std::fprintf(stderr, "%s\n", line->text.toUtf8().constData());
        }
    }
    return made ? 0 : 1;
}
