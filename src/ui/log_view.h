#pragma once

#include "base/log.h"
#include "ui/pane_text.h"

#include <QList>
#include <QTextCharFormat>

namespace km::ui {

/// The read-only log of the window: each line in the colour of its tag (ok green, warn
/// amber, path accent, section bold), wrapped at word boundaries, kept whole. Lines arrive in
/// batches, so that thousands of them cost one edit and one scroll. A log shown to its end
/// stays so when it is resized. Window thread only.
class LogView : public PaneText {
    Q_OBJECT
public:
    explicit LogView(QWidget* parent);

    /// Appends each line and a line break, in order, then shows the end.
    void append_lines(const QList<LogLine>& lines);
    /// Puts `text` in place of the last line's, in the same colour; nothing when the log is
    /// empty.
    void replace_last_line(const QString& text);
    /// Empties the log.
    void clear_lines();

    /// The character format of a tag's lines.
    const QTextCharFormat& format_for(LogTag tag) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool end_in_view() const;
    void show_end();

    QTextCharFormat m_formats[5];
};

}  // namespace km::ui
