#pragma once

#include <QString>

#include <functional>

namespace km {

/// How a log line is coloured in the window's log view.
enum class LogTag { normal, ok, warn, path, section };

/// One line sent from a job to the window. A text may begin with a line feed, which shows
/// as an empty line before it.
struct LogLine {
    QString text;
    LogTag tag = LogTag::normal;

    friend bool operator==(const LogLine&, const LogLine&) = default;
};

/// Sends one log line. Jobs hand one of these to every step that reports progress.
using LogFn = std::function<void(const QString& text, LogTag tag)>;

}  // namespace km
