#include "ui/name_editor.h"

#include "ui/theme.h"

#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolTip>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {

namespace {

// The real names take this share of the width, and room for a few characters at least.
constexpr double COLUMN_SHARE = 0.42;
constexpr int COLUMN_LEAST = 80;
constexpr int GAP_AFTER_NAME = 12;

// Paints the rows that the editor gives it: each real name dimmed and cut short with "…"
// where it is too long, and a line between the column and the text.
class RealNameColumn : public QWidget {
public:
    explicit RealNameColumn(NameEditor* editor) : QWidget(editor), m_editor(editor)
    {
        setFont(editor->font());
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    // A real name cut short with "…" is shown whole under the pointer.
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip) {
            return QWidget::event(event);
        }
        const auto* help = static_cast<QHelpEvent*>(event);
        const QPoint at = help->pos() + QPoint(m_editor->horizontalScrollBar()->value(), 0);
        for (const NameEditor::Row& row : m_editor->visible_rows()) {
            if (row.rect.contains(at) &&
                fontMetrics().horizontalAdvance(row.real_name) > width() - GAP_AFTER_NAME) {
                QToolTip::showText(help->globalPos(), row.real_name, this);
                return true;
            }
        }
        QToolTip::hideText();
        return true;
    }

    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromString(BG2));
        painter.setPen(QColor::fromString(DIM));
        const int text_width = width() - GAP_AFTER_NAME;
        // A line scrolled sideways takes its real name along, so each pair stays a pair.
        painter.save();
        painter.setClipRect(QRect(0, 0, text_width, height()));
        painter.translate(-m_editor->horizontalScrollBar()->value(), 0);
        for (const NameEditor::Row& row : m_editor->visible_rows()) {
            const QString shown =
                fontMetrics().elidedText(row.real_name, Qt::ElideRight, text_width);
            painter.drawText(row.rect.adjusted(0, 0, -GAP_AFTER_NAME, 0),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        }
        painter.restore();
        painter.fillRect(QRect(width() - GAP_AFTER_NAME / 2, 0, 1, height()),
                         QColor::fromString(BG3));
    }

private:
    NameEditor* m_editor;
};

}  // namespace

NameEditor::NameEditor(QWidget* parent)
    : PaneText(parent, make_font(FONT_MONO, 11), ACCENT), m_column(new RealNameColumn(this))
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(true);  // a name never holds a tab
    // The column follows every scroll and every change of the text.
    connect(this, &QPlainTextEdit::updateRequest, m_column, [this] { m_column->update(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_column,
            [this] { m_column->update(); });
}

void NameEditor::set_real_names(const QStringList& names)
{
    m_real_names = names;
    m_column->update();
}

QList<NameEditor::Row> NameEditor::visible_rows() const
{
    QList<Row> rows;
    const int view_bottom = viewport()->height();
    // Generate skips blank lines: the n-th name is the n-th line that holds one, and the real
    // name beside it is the n-th too.
    qsizetype name_index = 0;
    const QTextBlock first_visible = firstVisibleBlock();
    for (QTextBlock block = document()->begin(); block.isValid() && block != first_visible;
         block = block.next()) {
        name_index += block.text().trimmed().isEmpty() ? 0 : 1;
    }
    for (QTextBlock block = first_visible; block.isValid(); block = block.next()) {
        const QRectF geometry = blockBoundingGeometry(block).translated(contentOffset());
        if (geometry.top() > view_bottom) {
            break;
        }
        if (!block.isVisible()) {
            continue;
        }
        const int line = block.blockNumber();
        QString real_name;
        if (!block.text().trimmed().isEmpty()) {
            real_name = m_real_names.value(name_index++);
        }
        rows.append({.line = line,
                     .rect = QRect(0, qRound(geometry.top()) + viewport()->y() - m_column->y(),
                                   m_column->width(), qRound(geometry.height())),
                     .real_name = real_name});
    }
    return rows;
}

void NameEditor::resizeEvent(QResizeEvent* event)
{
    PaneText::resizeEvent(event);
    const QRect inside = contentsRect();
    const int width = std::max(COLUMN_LEAST, int(inside.width() * COLUMN_SHARE));
    set_left_margin(width);
    m_column->setGeometry(inside.left(), inside.top(), width, inside.height());
}

}  // namespace km::ui
