#pragma once

#include <QString>
#include <QStringView>

namespace km::ui {

// The log line that a job leaves while it waits for an AI service, which the window counts
// up in place. Pure; any thread.

/// Whether a log line says that a job waits for a service ("asking Claude for fake
/// names...").
bool is_waiting_line(QStringView text);

/// The waiting line with the seconds waited so far: "asking Claude for fake names... 12 s";
/// the line alone before the first second.
QString counted_waiting_line(const QString& line, qint64 seconds);

}  // namespace km::ui
