#pragma once

#include "ui/pane_text.h"

#include <QList>
#include <QRect>
#include <QStringList>

namespace km::ui {

/// The name editor: the fake names, one per line, edited as plain text, and beside each line,
/// read-only and dimmed, the real name that it will replace. The real names stand in a column
/// at the editor's left, line by line with the text and scrolling with it both ways, as a code
/// editor's line numbers do. They pair with the lines that hold a name, as generate pairs
/// them: a blank line shows none and shifts nothing, and lines beyond the real names show
/// none. Window thread only.
class NameEditor : public PaneText {
    Q_OBJECT
public:
    explicit NameEditor(QWidget* parent);

    /// The real names, one for each line that holds a name, from the first.
    void set_real_names(const QStringList& names);
    const QStringList& real_names() const { return m_real_names; }

    /// A line of the column: the line's number from 0, where it lies in the column's
    /// coordinates, and the real name beside it (empty beyond the real names).
    struct Row {
        int line = 0;
        QRect rect;
        QString real_name;
    };
    /// The rows of the lines in view, top to bottom, as the column paints them.
    QList<Row> visible_rows() const;
    /// The column of real names.
    QWidget* real_name_column() const { return m_column; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_column = nullptr;
    QStringList m_real_names;
};

}  // namespace km::ui
